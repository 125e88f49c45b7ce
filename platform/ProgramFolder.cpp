/*
 * Answers where the program's files lie: in the folder last set, or the executable's own while
 * none is. A change affects later calls, not paths already handed out.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {
namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}
}  // namespace

QString programFolder() {
    if (!overrideFolder().isEmpty()) return overrideFolder();
    // Qt needs the application object to exist before this call.
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder) { overrideFolder() = folder; }

QString programFile(const QString& fileName) { return programFolder() + QDir::separator() + fileName; }

}  // namespace platform
