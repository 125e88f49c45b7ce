#include "app/pages/configuration/ConfigureSave.h"

#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/config/ConfigFile.h"
#include "app/config/SettingsPacking.h"

namespace ConfigureSave {

namespace {

// What a Save changes in memory, to put back when it writes no file.
struct HeldBefore {
    ConfigureCollect::Values settings;
    EEPromDatDefs::Image image = EEPromDatDefs::EEPROMImage;
    double turnsCount = GetAndSaveSettings::TurnsCount;
    LinkGate::Origin settingsOrigin = LinkGate::OriginOf(LinkGate::Read::Settings);
    LinkGate::Origin imageOrigin = LinkGate::OriginOf(LinkGate::Read::EepromImage);

    void restore() const {
        ConfigureCollect::commit(settings);
        EEPromDatDefs::EEPROMImage = image;
        GetAndSaveSettings::TurnsCount = turnsCount;
        LinkGate::SetOrigin(LinkGate::Read::Settings, settingsOrigin);
        LinkGate::SetOrigin(LinkGate::Read::EepromImage, imageOrigin);
    }
};

}  // namespace

Result WriteConfigurationFile(const ConfigureCollect::Values& values, LinkGate::Origin settingsFrom, const QString& path) {
    const HeldBefore before{ConfigureCollect::currentValues(values.ZRTTurnsValue)};
    ConfigureCollect::commit(values);
    LinkGate::SetOrigin(LinkGate::Read::Settings, settingsFrom);
    // Notes as they were read are already in the image byte for byte; the shown text has dots
    // for the area's unprintable bytes, which must not replace them in the file.
    if (GetAndSaveSettings::UserNotes != GetAndSaveSettings::UserNotesRead.text)
        EEPromDatDefs::WriteImageString(GetAndSaveSettings::UserNotes, 140);
    // Packed with the generation of the read or file they came from, which the file names; the
    // image takes the settings' origin.
    const ConfigControlSettings::PackResult packed = ConfigControlSettings::PackEEPROMImage();
    Result result;
    if (!packed) {
        result = {Outcome::DoesNotFit, packed.field};
    } else {
        EEPromDatDefs::UpdateImageChecksums();
        if (!ConfigFile::SaveConfigFile(path)) result.outcome = Outcome::NotWritten;
    }
    if (result.outcome != Outcome::Saved) before.restore();
    return result;
}

}  // namespace ConfigureSave
