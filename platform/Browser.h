#pragma once
#include <QUrl>
#include <functional>

// Opens an address in the desktop's web browser (or mail program, for a mailto address).
// Tests install a hook that records the address, so no browser starts.
namespace platform {

// Receives the address instead of the desktop; returns whether it was opened.
using BrowserHook = std::function<bool(const QUrl&)>;
void setBrowserHook(BrowserHook hook);  // empty: the desktop opens the address

// True when the desktop (or the hook) accepted the address. The caller decides which addresses
// are safe to open: this function opens whatever it is given.
bool OpenInBrowser(const QUrl& url);

}  // namespace platform
