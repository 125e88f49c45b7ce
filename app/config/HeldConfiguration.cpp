#include "app/config/HeldConfiguration.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "app/common/ConfigControlSettings.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/config/ActuatorAsKnown.h"
#include "app/config/ConfigFetch.h"
#include "app/config/ConfigFile.h"
#include "app/config/MemoryKept.h"
#include "app/config/SettingsPacking.h"

namespace {

// The text areas memory's texts record other bytes of than `taken` did, the configuration's texts
// staying in memory: bytes written into the actuator since (the service notes' Send data), which
// the image then holds as the actuator does.
void putAreasWrittenSince(const HeldConfiguration::Texts& taken) {
    namespace S = GetAndSaveSettings;
    const auto put = [](const S::TextAreaRead& now, const S::TextAreaRead& then, std::string_view region) {
        if (now.bytes == then.bytes) return;
        for (const EEPromDatDefs::ImageRegion& r : EEPromDatDefs::EEPROMRegions) {
            if (r.name != region || now.bytes.size() > r.length) continue;
            std::copy(now.bytes.begin(), now.bytes.end(), EEPromDatDefs::EEPROMImage.begin() + r.start);
        }
    };
    static constexpr std::array<std::string_view, 8> kIdCodeRegions = {
        "ID_MAIN", "ID_LOCAL", "ID_RESOLVE", "ID_POWER", "ID_OPTION1", "ID_OPTION2", "ID_OPTION3", "ID_OPTION4"};
    for (std::size_t k = 0; k < kIdCodeRegions.size(); ++k)
        put(S::IdCodesRead[k], taken.idCodesRead[k], kIdCodeRegions[k]);
    put(S::UserNotesRead, taken.userNotesRead, "ID_MANU");       // the user notes' region
    put(S::ManufacturingRead, taken.manufacturingRead, "NOTES");  // the manufacturing data's
}

}  // namespace

HeldConfiguration::Texts HeldConfiguration::Texts::FromMemory() {
    namespace S = GetAndSaveSettings;
    return {S::IdCodes,       S::UserNotes,         S::ManufacturingData,
            S::IdCodesRead,   S::UserNotesRead,     S::ManufacturingRead,
            LinkGate::OriginOf(LinkGate::Read::TextAreas)};
}

void HeldConfiguration::Texts::IntoMemory() const {
    namespace S = GetAndSaveSettings;
    S::IdCodes = idCodes;
    S::UserNotes = userNotes;
    S::ManufacturingData = manufacturingData;
    S::IdCodesRead = idCodesRead;
    S::UserNotesRead = userNotesRead;
    S::ManufacturingRead = manufacturingRead;
    LinkGate::SetOrigin(LinkGate::Read::TextAreas, origin);
}

HeldConfiguration::Texts HeldConfiguration::Texts::WithChangesOf(const Texts& before) const {
    Texts kept = *this;
    const auto keep = [](QString& text, const GetAndSaveSettings::TextAreaRead& read, const QString& was,
                         const GetAndSaveSettings::TextAreaRead& wasRead) {
        if (was != wasRead.text && read.bytes == wasRead.bytes) text = was;
    };
    for (std::size_t k = 0; k < idCodes.size(); ++k)
        keep(kept.idCodes[k], idCodesRead[k], before.idCodes[k], before.idCodesRead[k]);
    keep(kept.userNotes, userNotesRead, before.userNotes, before.userNotesRead);
    keep(kept.manufacturingData, manufacturingRead, before.manufacturingData, before.manufacturingRead);
    return kept;
}

HeldConfiguration HeldConfiguration::FromMemory(LinkGate::Origin origin) {
    HeldConfiguration held;
    held.image = EEPromDatDefs::EEPROMImage;
    held.options = OptionDefs::Settings;
    held.partTurn = OptionDefs::IsZRTActuator;
    held.optionSoftwareVersion = OptionDefs::OptionSoftwareVersion;
    held.settingsVersion = ConfigControlSettings::SettingsVersion;
    held.imageSoftwareVersion = GlobalsAndDefs::ImageSoftwareVersion;
    held.origin = origin;
    held.inMemory = LinkGate::OriginOf(LinkGate::Read::Settings);
    held.texts = Texts::FromMemory();
    held.holdsNone = !GetAndSaveSettings::SettingsLoaded;
    // Values of no source (a window's defaults) join nothing.
    held.imageOfAnother = !origin.SameSource(LinkGate::Origin()) &&
                          !LinkGate::OriginOf(LinkGate::Read::EepromImage).SameSource(origin);
    return held;
}

bool HeldConfiguration::JoinsAnotherImage() const {
    if (!imageOfAnother) return false;
    return !ActuatorAsKnown::ImageKnownOf(origin);
}

bool HeldConfiguration::PassNotJoined(const QString& readCommands, bool sending) const {
    if (!JoinsAnotherImage()) return true;
    LinkGate::RefuseSend(sending ? HeldConfigurationSave::JoinedSendText(readCommands)
                                 : LinkGate::AnotherConfigurationText(readCommands));
    return false;
}

void HeldConfiguration::Within(const std::function<void()>& work) const {
    const MemoryKept kept;
    EEPromDatDefs::EEPROMImage = image;
    OptionDefs::Settings = options;
    // Filled from an actuator: what the window does not show is as that actuator holds it (as it
    // was when its link ended, for an earlier link's).
    ActuatorAsKnown::Into(origin, EEPromDatDefs::EEPROMImage, OptionDefs::Settings);
    OptionDefs::IsZRTActuator = partTurn;
    OptionDefs::OptionSoftwareVersion = optionSoftwareVersion;
    ConfigControlSettings::SettingsVersion = settingsVersion;
    GlobalsAndDefs::MainSoftwareType = settingsVersion;
    GlobalsAndDefs::ImageSoftwareVersion = imageSoftwareVersion;
    if (settingsVersion >= 4) GlobalsAndDefs::ActuatorSoftwareVersion = imageSoftwareVersion;
    LinkGate::SetOrigin(LinkGate::Read::Settings, origin);
    LinkGate::SetOrigin(LinkGate::Read::EepromImage, origin);
    // Texts another read or file has put in memory since are not this configuration's; the
    // configuration's own hold any area written into the actuator since.
    if (LinkGate::OriginOf(LinkGate::Read::TextAreas) != texts.origin)
        texts.IntoMemory();
    else
        putAreasWrittenSince(texts);
    ConfigControlSettings::UnpackEEPROMImage();
    work();
}

HeldConfiguration::Taken HeldConfiguration::TakeSent(const std::function<void()>& put) {
    Taken taken;
    HeldConfiguration sent = *this;
    Within([&] {
        put();
        const ConfigControlSettings::PackResult packed = ConfigControlSettings::PackEEPROMImage();
        if (!packed) {
            taken = {false, packed.field};
            return;
        }
        EEPromDatDefs::UpdateImageChecksums();
        sent.image = EEPromDatDefs::EEPROMImage;
        sent.options = OptionDefs::Settings;
        sent.texts = Texts::FromMemory();
    });
    // What is known of the actuator, laid over it, makes the image its own.
    sent.imageOfAnother = JoinsAnotherImage();
    if (taken) *this = sent;
    return taken;
}

namespace HeldConfigurationSave {

QString NoConfigurationText(const QString& readCommands) {
    return QStringLiteral("The file was not saved: this window holds no configuration to save its values with "
                          "(nothing was read or loaded when it was filled). Use ") +
           readCommands + QStringLiteral(" before saving.");
}

QString JoinedSendText(const QString& readCommands) {
    return QStringLiteral("Nothing was sent: what this window shows was not read or loaded with the configuration "
                          "image it would be sent with, so the actuator would get two configurations joined. Use ") +
           readCommands + QStringLiteral(" before sending.");
}

QString DoesNotFitText(const QString& field) {
    return QStringLiteral("The setting %1 is out of range - the file was not saved").arg(field);
}

Result Write(const HeldConfiguration& held, const std::function<void()>& put, const QString& path) {
    Result result;
    QStringList lines;
    held.Within([&] {
        put();
        // Packed with the generation of the configuration, which the file names.
        const ConfigControlSettings::PackResult packed = ConfigControlSettings::PackEEPROMImage();
        if (!packed) {
            result = {Outcome::DoesNotFit, packed.field};
            return;
        }
        EEPromDatDefs::UpdateImageChecksums();
        lines = ConfigFile::ConfigFileLines(QDateTime::currentDateTime());
    });
    // Written once memory is itself again: a failure's message box lets timers and other windows
    // run, and they must find the configuration memory really holds.
    if (result && !ConfigFile::SaveConfigFileLines(path, lines)) result.outcome = Outcome::NotWritten;
    return result;
}

}  // namespace HeldConfigurationSave
