#pragma once
// Files a reader must refuse, made from a good file's bytes: none at all, an empty file, bytes
// of no format, and the good file cut off part-way through a line.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>
#include <random>
#include <vector>

struct DamagedFile {
    const char* name;
    std::optional<QByteArray> bytes;  // none: no such file
};

// Seeded, so that every run meets the same bytes.
inline QByteArray RandomBytes(int size, unsigned seed) {
    QByteArray bytes(size, '\0');
    std::mt19937 rng(seed);
    for (char& b : bytes) b = char(rng());
    return bytes;
}

inline std::vector<DamagedFile> DamagedFilesFrom(const QByteArray& good) {
    return {{"missing", std::nullopt},
            {"empty", QByteArray()},
            {"random", RandomBytes(3000, 7)},
            {"cut", good.left(good.size() / 2)}};
}

// Writes the file at path, or leaves no file there; false when it cannot be written.
inline bool PlaceDamagedFile(const DamagedFile& file, const QString& path) {
    QFile::remove(path);
    if (!file.bytes) return true;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(*file.bytes) == file.bytes->size();
}
