#pragma once
#include <QString>

// The maker's web site, shown on the main menu and opened from it.
namespace MakerWebSite {

inline QString Address() { return QStringLiteral("https://www.tazmek.example/"); }
// Short enough to stand at the menu's upper right in bold Arial 12 within the window.
inline QString DisplayText() { return QStringLiteral("tazmek.example"); }

}  // namespace MakerWebSite
