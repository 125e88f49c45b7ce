#pragma once
#include <QString>

#include "platform/FileDialogs.h"

// The open or save dialog for a configuration file (.ucf), starting at the file last loaded or
// saved by any page; "" when cancelled.
QString ChooseUcfFile(platform::FileDialogKind kind, const QString& title);
