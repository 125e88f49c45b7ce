#include "app/session/HelpPages.h"

#include <QDir>
#include <QUrl>

#include "app/common/SessionState.h"
#include "platform/Browser.h"
#include "platform/ProgramFolder.h"

namespace {
bool helpFolderUnset() { return SessionState::HelpFolder.size() < 2; }
}  // namespace

void SetDefaultHelpFolder() {
    if (helpFolderUnset()) SessionState::HelpFolder = platform::programFolder();
}

QString HelpFolderPath() { return helpFolderUnset() ? platform::programFolder() : SessionState::HelpFolder; }

QString HelpPagePath(const QString& fileName) { return QDir::cleanPath(HelpFolderPath() + '/' + fileName); }

bool ShowHelpPage(const QString& fileName) { return platform::OpenInBrowser(QUrl::fromLocalFile(HelpPagePath(fileName))); }
