#pragma once
// The session types a link window's debug log is tried with, and whether each has the log: the
// service tools' types only, never "anything but the end user".
#include "app/common/UserDefs.h"

struct DebugRightsCase {
    const char* type;
    bool rights;
};

inline constexpr DebugRightsCase kDebugRightsCases[] = {
    {UserDefs::kEndUser, false},    {UserDefs::kCommissioning, false}, {"", false},
    {UserDefs::kServiceUser, true}, {UserDefs::kMakerUser, true},
};
