#pragma once
#include <QByteArray>
#include <QString>

// Reading a whole file of a kind that has a known largest size. A file beyond it is not read
// at all: a reader never holds more than the limit, whatever the file (a huge file given the
// right extension, a device that never ends).
namespace platform {

struct FileBytes {
    enum class Status { Read, Missing, NotAFile, NotReadable, TooLarge, ReadError };
    Status status = Status::Missing;
    QByteArray bytes;  // the whole file when Read
};

FileBytes ReadFileBytes(const QString& path, qint64 limit);

// "It is too large (N bytes; at most L)." for a refusal message.
QString TooLargeText(const QString& path, qint64 limit);

}  // namespace platform
