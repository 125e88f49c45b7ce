/*
 * Converts a torque profile to and from its fixed 22-byte form and moves that form to and from
 * disc. Saving builds all the bytes before opening the file; loading passes what it read to
 * ParseProfileFile, which makes the length and range checks. The writer's order of values and the
 * reader's offsets must stay in step.
 */
#include "app/pages/datalog/TorqueProfileFile.h"

#include <QFile>
#include <QSaveFile>

using namespace TorqueProfile;

namespace TorqueProfileFile {

namespace {

void put16(QByteArray& out, int value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// The casts keep a byte of 0x80 or more from being sign-extended before the two are joined. FF FF
// gives 65535, hence -1. The caller makes sure that at + 1 is inside the array.
int get16(const QByteArray& bytes, int at) {
    const int raw = std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8);
    return raw >= 0x8000 ? raw - 0x10000 : raw;
}

}  // namespace

QByteArray ProfileFileBytes(const Profile& profile) {
    QByteArray out;
    for (int i = 0; i < kValues; ++i) {
        put16(out, profile.open[i]);
        put16(out, profile.close[i]);
    }
    put16(out, profile.modeBits);
    return out;
}

ReadResult ParseProfileFile(const QByteArray& bytes) {
    ReadResult r;
    if (bytes.size() < kFileSize) {
        r.message = QStringLiteral("The file holds %1 bytes; a torque profile file has %2.").arg(bytes.size()).arg(kFileSize);
        return r;
    }
    Profile p;
    for (int i = 0; i < kValues; ++i) {
        // Each index takes four bytes, opening first: the stall areas (index 4) are at 16 and 18,
        // and the mode word follows at 20.
        const int open = get16(bytes, 4 * i);
        const int close = get16(bytes, 4 * i + 2);
        for (const int value : {open, close}) {
            if (!InRange(i, value)) {
                const Range range = ValueRange(i);
                r.message = QStringLiteral("A value of %1 lies outside %2 to %3.").arg(value).arg(range.low).arg(range.high);
                return r;
            }
        }
        p.open[i] = open;
        p.close[i] = close;
    }
    p.modeBits = get16(bytes, 2 * 2 * kValues);
    r.profile = p;
    r.ok = true;
    return r;
}

bool SaveProfileFile(const QString& path, const Profile& profile) {
    const QByteArray bytes = ProfileFileBytes(profile);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

ReadResult LoadProfileFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReadResult r;
        r.message = file.errorString();
        return r;
    }
    // Reading no more than 22 bytes bounds the work for a file of any size; a short read is
    // refused by the parser's length check.
    return ParseProfileFile(file.read(kFileSize));
}

}  // namespace TorqueProfileFile
