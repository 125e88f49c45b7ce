/*
 * Reads a file up to the caller's limit and reports the outcome as a status. Each check returns as
 * soon as it fails, and the bytes are handed over only with the status Read.
 */
#include "platform/FileRead.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

FileBytes ReadFileBytes(const QString& path, qint64 limit) {
    FileBytes out;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return out;
    // Tested before the open, which could wait on a named pipe that has no writer.
    if (!info.isFile()) {
        out.status = FileBytes::Status::NotAFile;
        return out;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.status = FileBytes::Status::NotReadable;
        return out;
    }
    // One byte past the limit tells a file that is too large, also one that grows while read.
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        out.status = FileBytes::Status::ReadError;
        return out;
    }
    // With a limit of 10 the read asks for 11 bytes: 10 pass, 11 are refused.
    if (bytes.size() > limit) {
        out.status = FileBytes::Status::TooLarge;
        return out;
    }
    out.status = FileBytes::Status::Read;
    out.bytes = std::move(bytes);
    return out;
}

QString TooLargeText(const QString& path, qint64 limit) {
    return QStringLiteral("It is too large (%1 bytes; at most %2).").arg(QFileInfo(path).size()).arg(limit);
}

}  // namespace platform
