#pragma once
#include <QString>
#include <QUrl>
#include <functional>

// Opens an address in the desktop's web browser (or mail program, for a mailto address).
// Tests install a hook that records the address, so no browser starts.
namespace platform {

// Receives the address instead of the desktop; returns whether it was opened.
using BrowserHook = std::function<bool(const QUrl&)>;
void setBrowserHook(BrowserHook hook);  // empty: the desktop opens the address

// Told, with a sentence saying why, when an address could not be opened. It may be called after
// OpenInBrowser has returned: the desktop's opener (xdg-open) reports a missing browser only
// when it ends.
using BrowserFailure = std::function<void(const QString& reason)>;

// False when the address could not be handed to a browser at all (no xdg-open, the desktop
// refused, or the hook said no); then `failed` has been told why. The caller decides which
// addresses are safe to open: this function opens whatever it is given.
bool OpenInBrowser(const QUrl& url, BrowserFailure failed = {});

}  // namespace platform
