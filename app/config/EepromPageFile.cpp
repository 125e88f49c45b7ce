#include "app/config/EepromPageFile.h"

#include <QSaveFile>

#include "app/comms/LinkGate.h"
#include "app/config/ConfigFile.h"
#include "app/config/ConfigFileText.h"
#include "app/config/OptionCardLines.h"
#include "app/common/OptionDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/UtilityFuncs.h"
#include "platform/AnsiText.h"
#include "platform/DateText.h"

namespace EepromPageFile {
namespace {

const QLatin1String kLineEnd("\r\n");
const QLatin1String kDateKey("DATIM");
const QLatin1String kMainSoftwareKey("MAIN_SW");

QString keyed(const QString& key, const QString& value) { return key + QLatin1Char('\t') + value; }

QString dateLine(const QDateTime& t) { return keyed(kDateKey, platform::GeneralDateTimeText(t)); }

QStringList regionLines() {
    QStringList lines;
    for (const EEPromDatDefs::ImageRegion& region : EEPromDatDefs::EEPROMRegions)
        lines << keyed(QLatin1String(region.name), EEPromDatDefs::HexOfImageRange(region.start, region.length));
    return lines;
}

// The option line of a channel as the configuration file writer forms it, or a null text. Only a
// card that came with the image gets one: read from the actuator over the link now up as the
// image was, or loaded with it from one file. A card read over an earlier link, or from another
// source than the image, may be another actuator's: its line would join two actuators in one
// file, so the channel gets none.
QString optionLine(int channel) {
    const OptionCardSettings& s = OptionDefs::Settings;
    const std::int32_t word = channel == 3 ? s.FoundSlot3Types : s.FoundSlot5Types;
    // A card without settings came with the cards the settings were read with.
    const std::optional<OptionCards::Kind> kind = OptionCards::KindIn(word, s.ModbusSettingsType);
    const LinkGate::Origin card = kind ? LinkGate::OriginOfCard(*kind) : LinkGate::OriginOf(LinkGate::Read::Settings);
    const LinkGate::Origin image = LinkGate::OriginOf(LinkGate::Read::EepromImage);
    if (!image.IsThisLink() || card != image) return {};
    return OptionCardLines::OptionLineForChannel(channel, word, s);
}

// The "MAIN_SW" value by MainSoftwareType; null for a code outside 0-4 (then no line).
QString mainSoftwareText() {
    switch (GlobalsAndDefs::MainSoftwareType) {
    case 0: return QStringLiteral("Unknown");
    case 1: return QStringLiteral("V101");
    case 2: return QStringLiteral("V102");
    case 3: return QStringLiteral("V103");
    case 4: return GlobalsAndDefs::MainSoftwareVersion;
    default: return QString();
    }
}

// The channel-5 keys the view lists, by type bit, in the view's order.
struct KeyOfBit {
    std::int32_t bit;
    const char* key;
};
constexpr std::array<KeyOfBit, 7> kViewChannel5Keys = {{
    {OptionTypeBits::Trevolant, "TREVOLANT_5"},
    {OptionTypeBits::ModbusType, "MODBUS_5"},
    {OptionTypeBits::Profibus, "PROFIBUS_5"},
    {OptionTypeBits::CorvascDigital, "CORVASC_DIG_5"},
    {OptionTypeBits::CorvascAnalog, "CORVASC_AN_5"},
    {OptionTypeBits::ZRT, "ZRT_5"},
    {OptionTypeBits::Unrecognised, "OPTION_5"},
}};

QString hexAddress(int i) {
    return UtilityFuncs::FormatHexByte(std::uint8_t(i >> 8)) + UtilityFuncs::FormatHexByte(std::uint8_t(i & 0xFF));
}

}  // namespace

QStringList PageFileLines(const QDateTime& written) {
    QStringList lines;
    lines << dateLine(written) << QString();
    for (const QString& region : regionLines()) lines << region << QString();
    if (const QString line3 = optionLine(3); !line3.isNull()) lines << line3 << QString();
    if (const QString line5 = optionLine(5); !line5.isNull()) lines << line5;
    if (const QString version = mainSoftwareText(); !version.isNull()) lines << keyed(kMainSoftwareKey, version);
    return lines;
}

bool SaveUcfImage(const QString& path, const QDateTime& written) {
    QByteArray contents;
    for (const QString& line : PageFileLines(written)) contents += platform::toAnsi(line + kLineEnd);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
}

bool LoadUcfImage(const QString& path, EEPromDatDefs::Image& target) {
    const ConfigFileText::ReadResult text = ConfigFileText::ReadConfiguration(path);
    if (!text.ok) return false;
    EEPromDatDefs::Image image{};
    for (const QString& line : text.lines) {
        if (line.startsWith(kDateKey)) continue;
        // Only region lines count here; option lines and versions are the configuration page's.
        if (const EEPromDatDefs::ImageRegion* region = ConfigFileText::RegionOfLine(line))
            ConfigFile::ParseImageHexLine(line, region->start, image);
    }
    target = image;
    return true;
}

QString ViewText(const QDateTime& now) {
    QString text = dateLine(now) + kLineEnd;
    for (const QString& region : regionLines()) text += region + kLineEnd;
    if (const QString line3 = optionLine(3); !line3.isNull()) text += line3 + kLineEnd;
    for (const KeyOfBit& k : kViewChannel5Keys)
        if (OptionDefs::OptionSlot5Types & k.bit) text += QLatin1String(k.key) + QLatin1Char('\t');
    return text + kLineEnd;
}

QString CompareReport(const QString& path, const EEPromDatDefs::Image& fileImage,
                      const EEPromDatDefs::Image& actuatorImage, const QString& operatorName,
                      const QDateTime& now) {
    using UtilityFuncs::FormatHexByte;
    QString text = QStringLiteral("  ZO2 EEProm Comparison Report Generated: ") + platform::GeneralDateTimeText(now) +
                   QStringLiteral("   Operator:") + operatorName + kLineEnd + kLineEnd;
    text += QStringLiteral("Comparing File:") + path + QStringLiteral(" with ZO2 EEPROM Data") + kLineEnd + kLineEnd;
    int differences = 0;
    for (int i = 0; i < EEPromDatDefs::kImageSize; ++i) {
        const std::uint8_t inFile = fileImage[std::size_t(i)];
        const std::uint8_t inImage = actuatorImage[std::size_t(i)];
        if (inFile == inImage) continue;
        ++differences;
        text += QStringLiteral("  Non-Match at Byte:") + hexAddress(i) + QStringLiteral("    File:") +
                FormatHexByte(inFile) + QStringLiteral("    ZO2:") + FormatHexByte(inImage) + kLineEnd;
    }
    if (differences == 0)
        text += QStringLiteral("Data is Identical");
    else
        text += kLineEnd + QStringLiteral("  (") + QString::number(differences) + QStringLiteral(" bytes did not match)");
    return text + kLineEnd + kLineEnd + kLineEnd + QStringLiteral("<REPORT END>");
}

}  // namespace EepromPageFile
