#include "platform/Browser.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {
BrowserHook& browserHook() {
    static BrowserHook h;
    return h;
}

const QString kNoBrowser = QStringLiteral("no web browser could be started");

// What xdg-open's exit code says went wrong.
QString xdgOpenFailure(int exitCode) {
    switch (exitCode) {
        case 2: return QStringLiteral("it is not there");
        case 3: return QStringLiteral("no web browser was found");
        case 4: return QStringLiteral("the web browser could not open it");
        default: return kNoBrowser + QStringLiteral(" (xdg-open ended with code %1)").arg(exitCode);
    }
}

void tell(const BrowserFailure& failed, const QString& reason) {
    if (failed) failed(reason);
}

// xdg-open finds the desktop's browser and says by its exit code when there is none. It is
// watched until it ends, and left running when the program ends first (the browser it started
// stays open).
void openWithXdgOpen(const QString& opener, const QUrl& url, const BrowserFailure& failed) {
    auto* process = new QProcess;
    QObject::connect(process, &QProcess::finished, process, [process, failed](int exitCode, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || exitCode != 0)
            tell(failed, xdgOpenFailure(status == QProcess::NormalExit ? exitCode : -1));
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        tell(failed, kNoBrowser + QStringLiteral(" (xdg-open did not start)"));
        process->deleteLater();
    });
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
}
}  // namespace

void setBrowserHook(BrowserHook h) { browserHook() = std::move(h); }

bool OpenInBrowser(const QUrl& url, BrowserFailure failed) {
    if (browserHook()) {
        const bool opened = browserHook()(url);
        if (!opened) tell(failed, kNoBrowser);
        return opened;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        openWithXdgOpen(opener, url, failed);
        return true;
    }
    if (QDesktopServices::openUrl(url)) return true;
    tell(failed, kNoBrowser + QStringLiteral(" (xdg-open is not installed)"));
    return false;
}

}  // namespace platform
