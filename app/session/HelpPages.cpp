/*
 * Turns a help page's file name into a local file address and hands it to the desktop's browser.
 * ShowHelpPage ends in OpenInBrowserOrSay, as web addresses can, so a failure to open is reported
 * in one place.
 */
#include "app/session/HelpPages.h"

#include <QDir>
#include <QUrl>

#include "app/common/SessionState.h"
#include "platform/Browser.h"
#include "platform/MsgBox.h"
#include "platform/ProgramFolder.h"

namespace {
bool helpFolderUnset() { return SessionState::HelpFolder.size() < 2; }
}  // namespace

void SetDefaultHelpFolder() {
    if (helpFolderUnset()) SessionState::HelpFolder = platform::programFolder();
}

QString HelpFolderPath() { return helpFolderUnset() ? platform::programFolder() : SessionState::HelpFolder; }

// cleanPath folds a doubled separator: the folder "C:/Help/" with "a.htm" gives "C:/Help/a.htm".
QString HelpPagePath(const QString& fileName) { return QDir::cleanPath(HelpFolderPath() + '/' + fileName); }

namespace {
void sayNotOpened(const QString& address, const QString& reason) {
    platform::MsgBox(QStringLiteral("Unable to load '") + address + QStringLiteral("' : ") + reason,
                     platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix"));
}

QString shownAddress(const QUrl& url) { return url.isLocalFile() ? url.toLocalFile() : url.toString(); }
}  // namespace

bool OpenInBrowserOrSay(const QUrl& url) {
    const QString address = shownAddress(url);
    // The address is captured by value because the failure may be reported after this function has
    // returned.
    return platform::OpenInBrowser(url, [address](const QString& reason) { sayNotOpened(address, reason); });
}

bool ShowHelpPage(const QString& fileName) { return OpenInBrowserOrSay(QUrl::fromLocalFile(HelpPagePath(fileName))); }
