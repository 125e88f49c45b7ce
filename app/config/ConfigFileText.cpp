#include "app/config/ConfigFileText.h"

#include <QFile>
#include <QFileInfo>

#include "platform/AnsiText.h"

namespace ConfigFileText {
namespace {

// The error numbers that the load messages carry, the ones the program has always shown for a
// file that is missing, refused, not a file, or fails while being read.
constexpr int kFileNotFound = 53;
constexpr int kDeviceIOError = 57;
constexpr int kPermissionDenied = 70;
constexpr int kPathFileAccessError = 75;

int openErrorNumber(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return kFileNotFound;
    if (!info.isFile()) return kPathFileAccessError;
    return kPermissionDenied;
}

}  // namespace

ReadResult ReadLines(const QString& path) {
    ReadResult result;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        result.errorNumber = path.isEmpty() ? kFileNotFound : openErrorNumber(path);
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.errorNumber = kDeviceIOError;
        return result;
    }
    result.ok = true;
    result.lines = platform::splitAnsiLines(bytes);
    return result;
}

const EEPromDatDefs::ImageRegion* RegionOfLine(const QString& line) {
    for (const EEPromDatDefs::ImageRegion& region : EEPromDatDefs::EEPROMRegions)
        if (line.startsWith(QLatin1String(region.name))) return &region;
    return nullptr;
}

}  // namespace ConfigFileText
