#include "platform/Browser.h"

#include <QDesktopServices>

namespace platform {
namespace {
BrowserHook& hook() {
    static BrowserHook h;
    return h;
}
}  // namespace

void setBrowserHook(BrowserHook h) { hook() = std::move(h); }

bool OpenInBrowser(const QUrl& url) {
    if (hook()) return hook()(url);
    return QDesktopServices::openUrl(url);
}

}  // namespace platform
