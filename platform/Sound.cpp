/*
 * Hands a sound's path to the hook when one is set, else to the first desktop player that starts.
 */
#include "platform/Sound.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {
SoundHook& soundHook() {
    static SoundHook h;
    return h;
}
}  // namespace

void setSoundHook(SoundHook h) { soundHook() = std::move(h); }

void PlaySoundFile(const QString& path) {
    // The hook comes before the file check, so it also receives paths that do not exist.
    if (soundHook()) {
        soundHook()(path);
        return;
    }
    if (!QFileInfo(path).isFile()) return;
    // The player gets the path as its one argument, never through a shell.
    for (const char* player : {"paplay", "aplay"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(player));
        if (program.isEmpty()) continue;
        const QStringList arguments = QString::fromLatin1(player) == QLatin1String("aplay")
                                          ? QStringList{QStringLiteral("-q"), path}
                                          : QStringList{path};
        // A player that is found but fails to start leaves the turn to the next.
        if (QProcess::startDetached(program, arguments)) return;
    }
}

}  // namespace platform
