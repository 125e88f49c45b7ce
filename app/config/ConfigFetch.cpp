#include "app/config/ConfigFetch.h"

#include <algorithm>
#include <optional>

#include "app/comms/BlockFuncs.h"
#include "app/common/CommDef.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkState.h"
#include "app/config/ActuatorAsKnown.h"
#include "app/config/MemoryKept.h"
#include "app/comms/LinkTransport.h"
#include "app/config/SettingsPacking.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/config/OptionCardReads.h"
#include "app/config/OptionProbe.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/OptionDefs.h"
#include "app/common/SessionState.h"
#include "app/common/UtilityFuncs.h"
#include "platform/MsgBox.h"

namespace {

constexpr int kEEBlocks = 4;
constexpr int kEEBlockData = 128;

// Image regions of the texts.
constexpr std::int16_t kIdCodesStart = 12;  // eight regions of 16 bytes
constexpr std::uint8_t kIdCodeLength = 16;
constexpr std::int16_t kUserNotesStart = 140;
constexpr std::uint8_t kUserNotesLength = 48;
constexpr std::int16_t kManufacturingStart = 188;
constexpr std::uint8_t kManufacturingLength = 66;
constexpr std::uint8_t kManufacturingEnd = 0xFF;  // an erased byte ends the nameplate text

// Clears CommsBusy however the fetch returns.
struct BusyForTheFetch {
    BusyForTheFetch() { CommDef::CommsBusy = true; }
    ~BusyForTheFetch() { CommDef::CommsBusy = false; }
    BusyForTheFetch(const BusyForTheFetch&) = delete;
    BusyForTheFetch& operator=(const BusyForTheFetch&) = delete;
};

// The four EEPROM blocks, in order; none when one of them does not arrive whole.
std::optional<EEPromDatDefs::Image> fetchImageBlocks() {
    EEPromDatDefs::Image image{};
    for (int j = 0; j < kEEBlocks; ++j) {
        if (!BlockDefsAndFuncs::FetchEEBlock(std::uint8_t(j))) return std::nullopt;
        const auto& block = EEPromDatDefs::BlockBuffer;
        std::copy_n(block.begin() + 1, kEEBlockData, image.begin() + kEEBlockData * j);
    }
    return image;
}

// A text of the image as it shows: the bytes the actuator holds, each one the text cannot show as
// ".", without the terminating NUL that ReadImageString appends (no byte of the image).
QString imageText(std::int16_t start, std::uint8_t n, bool stopAtByte, std::uint8_t stopByte) {
    QString s = EEPromDatDefs::ReadImageString(start, n, stopAtByte, stopByte);
    if (s.endsWith(QChar(0))) s.chop(1);
    return UtilityFuncs::Printable(s);
}

// The identification texts and the user notes.
void readIdAndNotes() {
    using namespace GetAndSaveSettings;
    for (int k = 0; k < int(IdCodes.size()); ++k) {
        const auto start = std::int16_t(kIdCodesStart + kIdCodeLength * k);
        IdCodes[std::size_t(k)] = imageText(start, kIdCodeLength, false, 0);
    }
    UserNotes = imageText(kUserNotesStart, kUserNotesLength, false, 0);
}

// The nameplate text, or `whenEmpty` when the image holds none.
void readManufacturingData(const QString& whenEmpty) {
    const QString s = imageText(kManufacturingStart, kManufacturingLength, true, kManufacturingEnd);
    GetAndSaveSettings::ManufacturingData = s.isEmpty() ? whenEmpty : s;
}

QByteArray imageBytes(std::int16_t start, std::uint8_t n) {
    return QByteArray(reinterpret_cast<const char*>(EEPromDatDefs::EEPROMImage.data()) + start, n);
}

// Each text beside the bytes it was made from, so that an unchanged text can be written back
// exactly as it was read.
void keepTextAreas() {
    using namespace GetAndSaveSettings;
    for (int k = 0; k < int(IdCodes.size()); ++k) {
        const auto start = std::int16_t(kIdCodesStart + kIdCodeLength * k);
        IdCodesRead[std::size_t(k)] = {IdCodes[std::size_t(k)], imageBytes(start, kIdCodeLength)};
    }
    UserNotesRead = {UserNotes, imageBytes(kUserNotesStart, kUserNotesLength)};
    ManufacturingRead = {ManufacturingData, imageBytes(kManufacturingStart, kManufacturingLength)};
}

// Unread input is dropped before the first request, so nothing left on the line from before is
// taken for an answer. Only the link in use is asked: on the IrDA link the serial link window is
// not loaded (that would open its port) just to empty it.
void dropUnreadInput() {
    if (LinkTransport* link = CommsLinks::activeLink()) link->discardInput();
}

// The option settings read next are those of the cards the probe has just found: the cards, the
// Modbus-type card's version and ident and the part-turn module's ident go with them, also into a
// file saved after a later log-in to another actuator, and into the record of what this link's
// actuator holds (a file the EEPROM page saves files its card lines from it).
void keepCardsWithTheSettings() {
    OptionCardSettings& s = OptionDefs::Settings;
    const OptionCards::Slots found = OptionCards::FoundSlots();
    s.FoundSlot3Types = found.types3;
    s.FoundSlot5Types = found.types5;
    // The cards' settings are read next: none of them stays marked as not loaded from a file.
    s.UnreadSlot3Line.clear();
    s.UnreadSlot5Line.clear();
    const auto versionOf = [&found](int channel) -> std::int16_t {
        return found.typesOn(channel) & OptionTypeBits::ModbusType ? found.versionOn(channel) : 0;
    };
    s.FoundSlot3CardVersion = versionOf(3);
    s.FoundSlot5CardVersion = versionOf(5);
    // The Modbus settings held are of the Modbus card where one is fitted, also beside a Vesk
    // module; else of the Modbus-type card found.
    if ((s.FoundSlot3Types | s.FoundSlot5Types) & OptionTypeBits::ModbusType) {
        const std::vector<int> modbus = found.channelsOf(OptionCards::Kind::Modbus);
        s.ModbusSettingsType = modbus.empty() ? OptionDefs::ModbusInstalledType : found.versionOn(modbus.front());
    }
    s.FoundOptionSoftwareVersion =
        s.FoundSlot3Types & OptionTypeBits::ModbusType ? OptionDefs::OptionSoftwareVersion : QString();
    // The configuration read is of a part-turn actuator exactly when the module answered.
    OptionDefs::IsZRTActuator = (s.FoundSlot5Types & OptionTypeBits::ZRT) != 0;
    if (OptionDefs::IsZRTActuator) {
        s.ZRTModuleVersion = OptionDefs::ZRTModuleIdent;
        s.ZRTBoardVersion = CommFuncs::detail::charsOf(s.ZRTModuleVersion);
    }
    ActuatorAsKnown::CardsFound(s);
}

// A fetch that ends before the whole configuration is read puts memory back as it was before it
// began (`before`), and only then says so: a message box lets timers and other windows run, and
// they must find the configuration memory really holds.
std::int16_t optionFailure(MemoryKept& before) {
    before.Restore();
    SessionState::SuppressChangeNotice = false;
    return ConfigFetchResult::OptionNotAnswered;
}

// Without the version nothing else is asked: the link is not answering, and the option probe and
// the blocks would only run out their time-outs one after another.
std::int16_t versionFailure(MemoryKept& before) {
    before.Restore();
    platform::MsgBox(QStringLiteral("Failed fetching configuration from actuator - no answer to the software version request"));
    SessionState::SuppressChangeNotice = false;
    return ConfigFetchResult::BlockFailed;
}

std::int16_t blockFailure(MemoryKept& before) {
    before.Restore();
    // No run-time error is pending when a block fails, so the number shown is always 0.
    platform::MsgBox(QStringLiteral("Failed fetching configuration from actuator - Error: 0"));
    SessionState::SuppressChangeNotice = false;
    return ConfigFetchResult::BlockFailed;
}

}  // namespace

std::int16_t FetchActuatorConfig() {
    const BusyForTheFetch busy;
    // The configuration is taken into memory only once it is read whole: the version, the cards
    // found and their settings (the stamps of those read whole among them) go in as they are
    // read, and a fetch that ends before the last block puts all of it back.
    MemoryKept before;
    dropUnreadInput();

    // The version decides which fields the image has.
    if (!CommFuncs::GetSoftwareVersion()) return versionFailure(before);
    // The image read next goes with this version: a file saved from it names it, whatever
    // actuator is connected when it is saved.
    ConfigControlSettings::SettingsVersion = GlobalsAndDefs::MainSoftwareType;
    GlobalsAndDefs::ImageSoftwareVersion = GlobalsAndDefs::ActuatorSoftwareVersion;

    CheckOptions();
    // The probe stops at a lost link; so does the fetch, before the option cards are asked.
    if (LinkState::Lost()) return optionFailure(before);
    keepCardsWithTheSettings();
    if (!OptionCardReads::ReadOptionCards()) return optionFailure(before);

    const std::optional<EEPromDatDefs::Image> image = fetchImageBlocks();
    if (!image) return blockFailure(before);
    EEPromDatDefs::EEPROMImage = *image;
    before.Release();

    ReadImageTexts(QStringLiteral("..."), LinkGate::Origin::ThisLink());
    ConfigControlSettings::UnpackEEPROMImage();

    GetAndSaveSettings::SettingsLoaded = true;
    LinkGate::NoteRead(LinkGate::Read::Settings);
    LinkGate::NoteRead(LinkGate::Read::EepromImage);
    ActuatorAsKnown::ImageRead(EEPromDatDefs::EEPROMImage);
    return ConfigFetchResult::Success;
}

std::int16_t FetchEEPROMStrings() {
    // A read that stops part of the way leaves memory's image as it was.
    const std::optional<EEPromDatDefs::Image> image = fetchImageBlocks();
    if (!image) return ConfigFetchResult::BlockFailed;
    EEPromDatDefs::EEPROMImage = *image;
    // Memory's image is now this actuator's, beside whatever settings memory holds: a file's are
    // of another source, which a window holding them sees as a join (HeldConfiguration).
    LinkGate::NoteRead(LinkGate::Read::EepromImage);
    ActuatorAsKnown::ImageRead(EEPromDatDefs::EEPROMImage);
    ReadImageTexts(QStringLiteral("[NO DATA FOUND]"), LinkGate::Origin::ThisLink());
    return ConfigFetchResult::Success;
}

void ReadImageTexts(const QString& whenEmpty, LinkGate::Origin from) {
    readIdAndNotes();
    readManufacturingData(whenEmpty);
    keepTextAreas();
    LinkGate::SetOrigin(LinkGate::Read::TextAreas, from);
}
