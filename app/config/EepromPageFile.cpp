#include "app/config/EepromPageFile.h"

#include <QSaveFile>
#include <algorithm>
#include <vector>

#include "app/comms/LinkGate.h"
#include "app/config/ActuatorAsKnown.h"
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

using Source = EepromPageImage::Source;

const QLatin1String kLineEnd("\r\n");
const QLatin1String kDateKey("DATIM");
const QLatin1String kMainSoftwareKey("MAIN_SW");

QString keyed(const QString& key, const QString& value) { return key + QLatin1Char('\t') + value; }

QString dateLine(const QDateTime& t) { return keyed(kDateKey, platform::GeneralDateTimeText(t)); }

QStringList regionLines(const EEPromDatDefs::Image& image) {
    QStringList lines;
    for (const EEPromDatDefs::ImageRegion& region : EEPromDatDefs::EEPROMRegions)
        lines << keyed(QLatin1String(region.name), EEPromDatDefs::HexOfImageRange(image, region.start, region.length));
    return lines;
}

// A line beside the image, and the option channel it is of (0: the option software line).
struct BesideLine {
    int channel;
    QString line;
};

// The option lines beside an image the page read, as the configuration file writer forms them:
// each channel's card line, then the option module's ident ("OPT_SW_3"). Only a card of the
// actuator the image was read from gets one: found and read over the link the image was read
// over, as that link knows it (with the writes it took since; after a new link, as it was when
// that link ended). A card of memory's settings may be another actuator's, or a file's: its line
// would join two configurations in one file.
std::vector<BesideLine> linesOfRead(const EepromPageImage& held) {
    std::vector<BesideLine> lines;
    const std::optional<ActuatorAsKnown::KnownCards> known = ActuatorAsKnown::CardsOf(held.origin);
    if (!known) return lines;
    const OptionCardSettings& s = known->cards;
    for (const int channel : {3, 5}) {
        const std::int32_t word = channel == 3 ? s.FoundSlot3Types : s.FoundSlot5Types;
        // A card without settings came with the cards the probe found.
        const std::optional<OptionCards::Kind> kind = OptionCards::SettingsSlots(s).kindOn(channel);
        if (kind && std::find(known->known.begin(), known->known.end(), *kind) == known->known.end()) continue;
        if (const QString line = OptionCardLines::OptionLineForChannel(channel, word, s); !line.isNull())
            lines.push_back({channel, line});
    }
    if (!s.FoundOptionSoftwareVersion.isEmpty())
        lines.push_back({0, OptionCardLines::FormatOptionSoftwareLine(s.FoundOptionSoftwareVersion)});
    return lines;
}

// The option lines that go with the page's image, in the order the file gets them. A file's own
// lines go back as it held them: the cards it named are the cards of its image.
std::vector<BesideLine> optionLinesOf(const EepromPageImage& held) {
    if (held.source != Source::File) return linesOfRead(held);
    std::vector<BesideLine> lines;
    for (const QString& line : held.fileOptionLines)
        lines.push_back({OptionCardLines::ChannelOfOptionCardLine(line), line});
    return lines;
}

// The version of the page's image: what its Get data read or its file named; the page's blank
// image is named as the session's generation.
QString versionOf(const EepromPageImage& held) {
    return held.source == Source::None ? MainSoftwareText() : held.mainSoftware;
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

QStringList channel5Keys(const EepromPageImage& held) {
    QStringList keys;
    if (held.source == Source::File) {
        for (const BesideLine& l : optionLinesOf(held))
            if (l.channel == 5) keys << l.line.section(QLatin1Char('\t'), 0, 0);
        return keys;
    }
    for (const KeyOfBit& k : kViewChannel5Keys)
        if (OptionDefs::OptionSlot5Types & k.bit) keys << QLatin1String(k.key);
    return keys;
}

QString hexAddress(int i) {
    return UtilityFuncs::FormatHexByte(std::uint8_t(i >> 8)) + UtilityFuncs::FormatHexByte(std::uint8_t(i & 0xFF));
}

}  // namespace

QString MainSoftwareText() {
    switch (GlobalsAndDefs::MainSoftwareType) {
    case 0: return QStringLiteral("Unknown");
    case 1: return QStringLiteral("V101");
    case 2: return QStringLiteral("V102");
    case 3: return QStringLiteral("V103");
    case 4: return GlobalsAndDefs::MainSoftwareVersion;
    default: return QString();
    }
}

QStringList PageFileLines(const EepromPageImage& held, const QDateTime& written) {
    QStringList lines;
    lines << dateLine(written) << QString();
    for (const QString& region : regionLines(held.image)) lines << region << QString();
    for (const BesideLine& l : optionLinesOf(held)) {
        lines << l.line;
        if (l.channel == 3) lines << QString();
    }
    if (const QString version = versionOf(held); !version.isNull()) lines << keyed(kMainSoftwareKey, version);
    return lines;
}

bool SaveUcfImage(const QString& path, const EepromPageImage& held, const QDateTime& written) {
    QByteArray contents;
    for (const QString& line : PageFileLines(held, written)) contents += platform::toAnsi(line + kLineEnd);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
}

bool LoadUcfImage(const QString& path, EepromPageImage& target) {
    const ConfigFileText::ReadResult text = ConfigFileText::ReadConfiguration(path);
    if (!text.ok) return false;
    EepromPageImage loaded;
    loaded.source = Source::File;
    for (const QString& line : text.lines) {
        if (line.startsWith(kDateKey)) continue;
        if (const EEPromDatDefs::ImageRegion* region = ConfigFileText::RegionOfLine(line)) {
            ConfigFile::ParseImageHexLine(line, region->start, loaded.image);
        } else if (const auto version = ConfigFileText::MainSoftwareOfLine(line)) {
            loaded.mainSoftware = *version;
        } else if (OptionCardLines::IsOptionSoftwareLine(line) || OptionCardLines::ChannelOfOptionCardLine(line) != 0) {
            // Kept as they are, not read into the session's option settings: those are the
            // configuration page's; these go back into a file saved from this image.
            loaded.fileOptionLines << line;
        }
    }
    target = loaded;
    return true;
}

QString ViewText(const EepromPageImage& held, const QDateTime& now) {
    QString text = dateLine(now) + kLineEnd;
    for (const QString& region : regionLines(held.image)) text += region + kLineEnd;
    for (const BesideLine& l : optionLinesOf(held))
        if (l.channel == 3) text += l.line + kLineEnd;
    for (const QString& key : channel5Keys(held)) text += key + QLatin1Char('\t');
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

QString NoImageText(const QString& get, const QString& load) {
    return QStringLiteral("The file was not saved: this page has no image of its own until its %1 or %2 gives it one. "
                          "Use %1 (or %2) before saving.")
        .arg(get, load);
}

}  // namespace EepromPageFile
