#include "app/pages/configuration/ConfigureSave.h"

#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/config/SettingsPacking.h"

namespace ConfigureSave {

namespace {

// The page's values into the settings variables, with the user notes into the image. Notes as
// they were read are already in the image byte for byte; the shown text has dots for the area's
// unprintable bytes, which must not replace them.
void putValues(const ConfigureCollect::Values& values) {
    ConfigureCollect::commit(values);
    if (GetAndSaveSettings::UserNotes != GetAndSaveSettings::UserNotesRead.text)
        EEPromDatDefs::WriteImageString(GetAndSaveSettings::UserNotes, 140);
}

// What memory's taking the values changes, to put back when they do not fit its image.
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

Result WriteConfigurationFile(const ConfigureCollect::Values& values, HeldConfiguration& held,
                              LinkGate::Origin settingsFrom, const QString& path) {
    const Result result = HeldConfigurationSave::Write(held, [&values] { putValues(values); }, path);
    if (!result || !held.InMemory()) return result;
    // Memory holds the page's configuration: it takes the values as the file holds them, packed
    // into its image with the image taking the settings' stamp.
    const HeldBefore before{ConfigureCollect::currentValues(values.ZRTTurnsValue)};
    putValues(values);
    LinkGate::SetOrigin(LinkGate::Read::Settings, settingsFrom);
    if (ConfigControlSettings::PackEEPROMImage()) {
        EEPromDatDefs::UpdateImageChecksums();
        held.inMemory = settingsFrom;
    } else {
        before.restore();
    }
    return result;
}

}  // namespace ConfigureSave
