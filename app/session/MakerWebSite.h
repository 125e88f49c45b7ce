#pragma once
#include <QString>

// The maker's web site, shown on the main menu and opened from it.
namespace MakerWebSite {

inline QString Address() { return QStringLiteral("https://www.tazmek.example/"); }
inline QString DisplayText() { return QStringLiteral("www.tazmek.example"); }

}  // namespace MakerWebSite
