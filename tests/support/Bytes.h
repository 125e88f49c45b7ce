#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

// Small byte helpers the tests share.

// The bytes written as hex digits (blanks are skipped), e.g. hexBytes("c0 01 ff").
inline QByteArray hexBytes(const char* hexText) { return QByteArray::fromHex(hexText); }

// The bytes as the unsigned pointer the stack's C functions take.
inline const std::uint8_t* bytePointer(const QByteArray& b) {
    return reinterpret_cast<const std::uint8_t*>(b.constData());
}

// One byte of a frame, unsigned.
inline std::uint8_t byteAt(const QByteArray& b, int i) { return std::uint8_t(b[i]); }

// A file's whole contents, or nothing when it cannot be read.
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
