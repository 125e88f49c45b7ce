#pragma once
#include <QString>

// The help pages: ".htm" files in the help folder (SessionState::HelpFolder), opened in the
// desktop's browser by each page's help image.

// What a page's load does: an unset help folder (fewer than 2 characters) becomes the program
// folder.
void SetDefaultHelpFolder();

// The help folder, or the program folder while the help folder holds fewer than 2 characters.
QString HelpFolderPath();

// The full path of a help page: the help folder, "/" and the page's file name.
QString HelpPagePath(const QString& fileName);

// Opens the help page in the desktop's browser; false when the desktop could not open it.
bool ShowHelpPage(const QString& fileName);
