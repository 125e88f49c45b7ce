/*
 * Packs a configuration image, cut into four 128-byte quarters, into one flat record, and draws
 * decisions about datalog files from the version text. The packing takes its version through
 * RecordVersion, while BigDatalogOf and SoftwareTypeOf share one prefix list and so agree on which
 * versions are big. Nothing here keeps state between calls.
 */
#include "app/pages/settingtool/ToolConfigRecord.h"

#include <QFileInfo>
#include <span>

#include "app/comms/BlockFuncs.h"

namespace ToolConfigRecord {

namespace {
constexpr int kQuarter = 128;
const QStringList kBigPrefixes{QStringLiteral("VU"), QStringLiteral("V2"), QStringLiteral("VM"),
                               QStringLiteral("V3"), QStringLiteral("V4"), QStringLiteral("V5")};
}  // namespace

QString RecordVersion(const QString& imageSoftwareVersion) {
    return imageSoftwareVersion.isEmpty() ? QStringLiteral("NONE") : imageSoftwareVersion;
}

QByteArray FormatEEpromForST(int slot, const QString& version, const EEPromDatDefs::Image& image) {
    const QString v = RecordVersion(version);
    // An empty version has become "NONE" by now and passes, while "V10" gives an empty record. A
    // longer text is cut to four characters, which keeps the first block at byte 11.
    if (v.size() < 4) return {};
    QByteArray record("CONF");
    record.append(char(0)).append(char(slot)).append('D');
    for (int i = 0; i < 4; ++i) record.append(char(v.at(i).unicode() & 0xFF));
    for (int k = 0; k < 4; ++k) {
        const std::span<const std::uint8_t> quarter(image.data() + k * kQuarter, kQuarter);
        const auto crc = std::uint16_t(BlockDefsAndFuncs::CalcCrc(quarter, kQuarter));
        record.append(char(k));
        record.append(reinterpret_cast<const char*>(quarter.data()), kQuarter);
        record.append(char(crc & 0xFF)).append(char(crc >> 8));
    }
    return record;
}

std::optional<bool> BigDatalogOf(const QString& version) {
    if (version == QLatin1String("V101") || version == QLatin1String("V102") || version == QLatin1String("V103"))
        return false;
    // Two characters are enough here, unlike the exact matches above: "V250" is big, but "V104"
    // matches neither test.
    if (kBigPrefixes.contains(version.left(2))) return true;
    return std::nullopt;
}

int SoftwareTypeOf(const QString& version) {
    if (version == QLatin1String("V101")) return 1;
    if (version == QLatin1String("V102")) return 2;
    if (version == QLatin1String("V103")) return 3;
    return kBigPrefixes.contains(version.left(2)) ? 4 : 0;
}

QString UcfPathBeside(const QString& path) {
    const QFileInfo info(path);
    // Only the file name is searched for a suffix, so "a.b/log" gives "a.b/log.ucf".
    const QString suffix = info.suffix();
    if (suffix.isEmpty()) return path + QStringLiteral(".ucf");
    return path.left(path.size() - suffix.size()) + QStringLiteral("ucf");
}

}  // namespace ToolConfigRecord
