#include "app/config/ConfigFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/common/SoftwareVersion.h"
#include "app/comms/LinkGate.h"
#include "app/common/ConfigControlSettings.h"
#include "app/config/ConfigFetch.h"
#include "app/config/ConfigFileText.h"
#include "app/config/ImageHexLine.h"
#include "app/config/OptionCardLines.h"
#include "app/common/OptionDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "platform/AnsiText.h"
#include "platform/DateText.h"
#include "platform/MsgBox.h"

namespace ConfigFile {
namespace {

const QLatin1String kDateKey("DATIM");
const QLatin1String kMainSoftwareKey("MAIN_SW");
const QLatin1String kLineEnd("\r\n");

// "MAIN_SW" value: the version the image was read or loaded with, by the generation the settings
// were packed with (SettingsVersion: the generation of that read or file, not of the actuator
// connected now); generation 4 writes the version text of the image itself.
QString mainSoftwareText() {
    switch (ConfigControlSettings::SettingsVersion) {
    case 1: return QStringLiteral("V101");
    case 2: return QStringLiteral("V102");
    case 3: return QStringLiteral("V103");
    case 4: return GlobalsAndDefs::ImageSoftwareVersion;
    default: return QStringLiteral("Unknown");
    }
}

QString keyed(const QString& key, const QString& value) { return key + QLatin1Char('\t') + value; }

// The card an option line names (OptionTypeBits). The lines of the cards without settings name
// theirs too, though the reader sets no slot word for them.
std::int32_t cardOfLine(const OptionCardLines::OptionLineResult& option) {
    switch (option.card) {
    case OptionCardLines::OptionCard::CorvascAnalog: return OptionTypeBits::CorvascAnalog;
    case OptionCardLines::OptionCard::Unrecognised: return OptionTypeBits::Unrecognised;
    default: return option.slotBit;
    }
}

// Everything a load changes, gathered first and put in place only when the whole file was read.
struct StagedLoad {
    EEPromDatDefs::Image image{};
    OptionCardSettings options = OptionDefs::Settings;
    std::int32_t slot3Types = OptionDefs::OptionSlot3Types;
    std::int32_t slot5Types = OptionDefs::OptionSlot5Types;
    std::int16_t slot3CardVersion = OptionDefs::OptionSlot3CardVersion;
    std::int16_t slot5CardVersion = OptionDefs::OptionSlot5CardVersion;
    std::optional<std::int16_t> modbusLineVersion;  // the version a Modbus line gave
    bool isZRTActuator = OptionDefs::IsZRTActuator;
    std::optional<QString> optionSoftwareVersion;
    std::optional<QString> mainSoftwareVersion;  // the last "MAIN_SW" value
    std::vector<OptionCards::Kind> cardsLoaded;  // the cards whose settings a line gave
    std::vector<OptionCards::Kind> cardsUnread;  // the cards whose line could not be read
    QStringList rejections;                      // the box's texts of those lines
    bool cardNamed3 = false, cardNamed5 = false;  // a line named a card on channel 3, 5

    StagedLoad() {
        // Which lines could not be read is this file's alone.
        options.UnreadSlot3Line.clear();
        options.UnreadSlot5Line.clear();
    }

    // Takes one line into the staged load.
    void readLine(const QString& line) {
        if (line.startsWith(kDateKey)) return;
        if (const EEPromDatDefs::ImageRegion* region = ConfigFileText::RegionOfLine(line)) {
            ParseImageHexLine(line, region->start, image);
            return;
        }
        if (OptionCardLines::IsOptionSoftwareLine(line)) {
            optionSoftwareVersion = OptionCardLines::ParseOptionSoftwareLine(line);
            options.FoundOptionSoftwareVersion = *optionSoftwareVersion;
            return;
        }
        if (const auto version = ConfigFileText::MainSoftwareOfLine(line)) {
            mainSoftwareVersion = version;
            return;
        }
        const OptionCardLines::OptionLineResult option = OptionCardLines::ParseOptionCardLine(line, options);
        if (!option.isOptionLine()) return;  // any other text is skipped
        const bool unread = !option.rejection.isEmpty();
        // A line whose value could not be read still names its card, but the settings variables
        // keep what they held: they are not this file's. The line is kept as it stood, so that the
        // configuration saved again holds it again, and that card's settings are marked as not
        // loaded (no window shows, sends or files them as the file's).
        if (unread) rejections << option.rejection;
        (option.channel == 3 ? options.UnreadSlot3Line : options.UnreadSlot5Line) = unread ? line : QString();
        // A Modbus line and a Vesk line may stand side by side, one for each channel: each
        // channel keeps the version of its own line, and the Modbus settings the version of the
        // Modbus line. A Modbus line that could not be read gives no version: the channel is taken to
        // hold a Modbus card of a version the file does not tell, and neither the Modbus card's
        // nor the Vesk module's settings are given (OptionCardLines::UnreadLineOf).
        std::int16_t version = 0;
        if (option.card == OptionCardLines::OptionCard::Modbus && unread)
            version = ModbusCardVersion::Second;
        else if (option.card == OptionCardLines::OptionCard::Modbus)
            version = *(modbusLineVersion = options.ModbusSettingsType);
        if (option.card == OptionCardLines::OptionCard::Vesk) version = ModbusCardVersion::Vesk;
        if (option.card == OptionCardLines::OptionCard::Vesk && modbusLineVersion)
            options.ModbusSettingsType = *modbusLineVersion;
        if (option.slotBit != 0) {
            (option.channel == 3 ? slot3Types : slot5Types) = option.slotBit;
            (option.channel == 3 ? slot3CardVersion : slot5CardVersion) = version;
        }
        // The settings go with the file's card, the value-less ones included, so that the file
        // saved again names the same cards.
        (option.channel == 3 ? options.FoundSlot3Types : options.FoundSlot5Types) = cardOfLine(option);
        (option.channel == 3 ? options.FoundSlot3CardVersion : options.FoundSlot5CardVersion) = version;
        (option.channel == 3 ? cardNamed3 : cardNamed5) = true;
        if (option.card == OptionCardLines::OptionCard::ZRT) isZRTActuator = true;
        if (const auto kind = OptionCardLines::KindOfCard(option.card)) (unread ? cardsUnread : cardsLoaded).push_back(*kind);
        // Nor are the Vesk module's settings given by a Modbus line that tells no card version.
        if (option.card == OptionCardLines::OptionCard::Modbus && unread) cardsUnread.push_back(OptionCards::Kind::Vesk);
    }

    void commit(bool toCompareImage) const {
        (toCompareImage ? EEPromDatDefs::EEPROMCompareImage : EEPromDatDefs::EEPROMImage) = image;
        // A file loaded for comparison is not the configuration in memory: which of memory's card
        // lines could not be read stays as it was.
        const QString unread3 = toCompareImage ? OptionDefs::Settings.UnreadSlot3Line : options.UnreadSlot3Line;
        const QString unread5 = toCompareImage ? OptionDefs::Settings.UnreadSlot5Line : options.UnreadSlot5Line;
        OptionDefs::Settings = options;
        OptionDefs::Settings.UnreadSlot3Line = unread3;
        OptionDefs::Settings.UnreadSlot5Line = unread5;
        // A configuration loaded comes with the cards its file names, and with none (nor an option
        // module text) where it names none: saved again, it holds the lines it held, never the
        // cards an earlier read or file left in memory. Each card keeps its settings.
        if (!toCompareImage) {
            if (!cardNamed3) OptionDefs::Settings.FoundSlot3Types = OptionDefs::Settings.FoundSlot3CardVersion = 0;
            if (!cardNamed5) OptionDefs::Settings.FoundSlot5Types = OptionDefs::Settings.FoundSlot5CardVersion = 0;
            if (!optionSoftwareVersion) OptionDefs::Settings.FoundOptionSoftwareVersion.clear();
        }
        // While the slot words are what the probe found on the actuator now connected, they stay
        // so: a file's cards go with its settings (FoundSlot3Types/5Types), and never count as
        // fitted in an actuator that holds others.
        if (!LinkGate::CardsFoundOverThisLink()) {
            OptionDefs::OptionSlot3Types = slot3Types;
            OptionDefs::OptionSlot5Types = slot5Types;
            OptionDefs::OptionSlot3CardVersion = slot3CardVersion;
            OptionDefs::OptionSlot5CardVersion = slot5CardVersion;
            // A file names no ident of a channel-5 module: an earlier probe's is not its card's.
            OptionDefs::OptionSlot5SoftwareVersion.clear();
        }
        OptionDefs::IsZRTActuator = isZRTActuator;
        if (optionSoftwareVersion) OptionDefs::OptionSoftwareVersion = *optionSoftwareVersion;
        if (!toCompareImage) commitVersion();
    }

    // The version goes with the image it was saved with: the image now loaded is of the generation
    // its "MAIN_SW" value names, and of none (0) when it names none ("Unknown", an empty value, no
    // such line), whatever generation the session had before. A file without the line keeps the
    // version texts.
    void commitVersion() const {
        if (mainSoftwareVersion) {
            GlobalsAndDefs::ImageSoftwareVersion = *mainSoftwareVersion;
            GlobalsAndDefs::ActuatorSoftwareVersion = *mainSoftwareVersion;
        }
        const std::int16_t generation = mainSoftwareVersion ? SoftwareGeneration(*mainSoftwareVersion) : 0;
        GlobalsAndDefs::MainSoftwareType = generation;
        ConfigControlSettings::SettingsVersion = generation;
    }
};

}  // namespace

namespace {
// "DATIM" and the 22 region lines: the part both writers share.
QStringList dateAndRegionLines(const QDateTime& written) {
    QStringList lines;
    lines << keyed(kDateKey, platform::GeneralDateTimeText(written));
    for (const EEPromDatDefs::ImageRegion& region : EEPromDatDefs::EEPROMRegions)
        lines << keyed(QLatin1String(region.name), EEPromDatDefs::HexOfImageRange(region.start, region.length));
    return lines;
}

bool writeLines(const QString& path, const QStringList& lines) {
    QByteArray contents;
    for (const QString& line : lines) contents += platform::toAnsi(line + kLineEnd);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
}
}  // namespace

QStringList ToolConfigFileLines(const QDateTime& written, const QString& mainSoftwareVersion) {
    QStringList lines = dateAndRegionLines(written);
    lines << keyed(kMainSoftwareKey, mainSoftwareVersion);
    return lines;
}

bool SaveToolConfigFile(const QString& path, const QString& mainSoftwareVersion, const QDateTime& written) {
    return writeLines(path, ToolConfigFileLines(written, mainSoftwareVersion));
}

QStringList ConfigFileLines(const QDateTime& written) {
    QStringList lines = dateAndRegionLines(written);
    const OptionCardSettings& options = OptionDefs::Settings;
    OptionCardLines::AppendOptionCardLines(lines, options.FoundSlot3Types, options.FoundSlot5Types, options);
    if (!options.FoundOptionSoftwareVersion.isEmpty())
        lines << OptionCardLines::FormatOptionSoftwareLine(options.FoundOptionSoftwareVersion);
    lines << keyed(kMainSoftwareKey, mainSoftwareText());
    return lines;
}

bool SaveConfigFile(const QString& path, const QDateTime& written) {
    // The cards written are those the settings came with. The actuator now connected is not
    // asked: its cards, written beside settings read from another actuator or a file, would make
    // a file that describes no actuator.
    return SaveConfigFileLines(path, ConfigFileLines(written));
}

bool SaveConfigFileLines(const QString& path, const QStringList& lines) {
    const bool saved = writeLines(path, lines);
    if (!saved) platform::MsgBox(QStringLiteral("Error attempting to save UCF data to file"));
    return saved;
}

namespace {
LoadedFile& lastLoaded() {
    static LoadedFile loaded;
    return loaded;
}
}  // namespace

const LoadedFile& LastLoaded() { return lastLoaded(); }

bool LoadConfigFile(bool toCompareImage, const QString& path) {
    const ConfigFileText::ReadResult text = ConfigFileText::ReadConfiguration(path);
    if (!text.ok) return false;
    StagedLoad staged;
    for (const QString& line : text.lines) staged.readLine(line);
    // The option lines that could not be read are told in one box; the rest of the file loads.
    OptionCardLines::ShowOptionLineRejections(staged.rejections);
    staged.commit(toCompareImage);
    // Settings and image from a file are the user's choice, whichever actuator is connected.
    // The file's text areas replace the texts read before, so that the service notes show and
    // send what the configuration in memory holds, not what an earlier read left.
    // The settings, the image, the texts and the cards whose lines the file held have one
    // source: this load.
    if (!toCompareImage) {
        const LinkGate::Origin file = LinkGate::Origin::FileThisLink();
        LinkGate::SetOrigin(LinkGate::Read::Settings, file);
        lastLoaded() = {QFileInfo(path).fileName(), file};
        LinkGate::SetOrigin(LinkGate::Read::EepromImage, file);
        ReadImageTexts(QStringLiteral("..."), file);
        for (const OptionCards::Kind card : staged.cardsLoaded) LinkGate::NoteCardRead(card, file);
        // A card whose line could not be read has settings of no source now: what the variables
        // hold was read or loaded before this file, and goes with no configuration in memory.
        for (const OptionCards::Kind card : staged.cardsUnread)
            if (std::find(staged.cardsLoaded.begin(), staged.cardsLoaded.end(), card) == staged.cardsLoaded.end())
                LinkGate::NoteCardRead(card, LinkGate::Origin());
    }
    return true;
}

void ParseImageHexLine(const QString& line, int start, bool toCompareImage) {
    ParseImageHexLine(line, start, toCompareImage ? EEPromDatDefs::EEPROMCompareImage : EEPromDatDefs::EEPROMImage);
}

void ParseImageHexLine(const QString& line, int start, EEPromDatDefs::Image& target) {
    ImageHexLine::StoreHexLine(line, start, target, ImageHexLine::MissingValue::Report);
}

}  // namespace ConfigFile
