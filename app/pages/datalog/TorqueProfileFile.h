#pragma once
#include <QByteArray>
#include <QString>

#include "app/pages/datalog/TorqueProfile.h"

// The torque profile file (".tpd"): the editable form of a profile as 22 bytes, eleven signed
// 16-bit little-endian values without a header: for each of quadratic, linear, constant, minimum
// level and stall area the opening value then the closing one, then the mode word. The
// profile-on bits travel in the mode word, not in the minimum levels.
namespace TorqueProfileFile {

inline constexpr int kFileSize = 22;

QByteArray ProfileFileBytes(const TorqueProfile::Profile& profile);

struct ReadResult {
    bool ok = false;
    TorqueProfile::Profile profile;
    QString message;  // why the file was refused
};
// Reads the 22 bytes. A file shorter than that, or one with a value outside its range, is
// refused as a whole; bytes after the 22nd are not read.
ReadResult ParseProfileFile(const QByteArray& bytes);

// Writes the file (replacing it only once written whole); false on any failure.
bool SaveProfileFile(const QString& path, const TorqueProfile::Profile& profile);
// Reads a file from disc; a file that cannot be read is refused like a bad one.
ReadResult LoadProfileFile(const QString& path);

}  // namespace TorqueProfileFile
