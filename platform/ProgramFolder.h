#pragma once
#include <QString>

namespace platform {

// The folder of the running executable: the language file, the user file and the help pages
// are read from here. Tests point it at a temporary folder.
QString programFolder();
void setProgramFolder(const QString& folder);  // empty: back to the executable's folder

// Joins the program folder and a file name the way every reader of the program folder does.
QString programFile(const QString& fileName);

}  // namespace platform
