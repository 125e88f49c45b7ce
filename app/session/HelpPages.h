#pragma once
#include <QString>
#include <QUrl>

// The help pages: ".htm" files in the help folder (SessionState::HelpFolder), opened in the
// desktop's browser by each page's help image.

// What a page's load does: an unset help folder (fewer than 2 characters) becomes the program
// folder.
void SetDefaultHelpFolder();

// The help folder, or the program folder while the help folder holds fewer than 2 characters.
QString HelpFolderPath();

// The full path of a help page: the help folder, "/" and the page's file name.
QString HelpPagePath(const QString& fileName);

// Opens the help page in the desktop's browser; false when no browser could be started, which a
// message tells the user (as it does a page the browser could not open).
bool ShowHelpPage(const QString& fileName);

// Opens an address (or a local file) in the desktop's browser. When none can be started, now or
// when the desktop's opener gives up, a message says so: "Unable to load '<address>' : <why>".
bool OpenInBrowserOrSay(const QUrl& url);
