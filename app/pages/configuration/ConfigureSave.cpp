#include "app/pages/configuration/ConfigureSave.h"

#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"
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
    OptionCardSettings options = OptionDefs::Settings;
    LinkGate::Origin settingsOrigin = LinkGate::OriginOf(LinkGate::Read::Settings);
    LinkGate::Origin imageOrigin = LinkGate::OriginOf(LinkGate::Read::EepromImage);
    LinkGate::Origin partTurnOrigin = LinkGate::OriginOfCard(OptionCards::Kind::PartTurn);

    void restore() const {
        ConfigureCollect::commit(settings);
        EEPromDatDefs::EEPROMImage = image;
        GetAndSaveSettings::TurnsCount = turnsCount;
        OptionDefs::Settings = options;
        LinkGate::SetOrigin(LinkGate::Read::Settings, settingsOrigin);
        LinkGate::SetOrigin(LinkGate::Read::EepromImage, imageOrigin);
        LinkGate::NoteCardRead(OptionCards::Kind::PartTurn, partTurnOrigin);
    }
};

// The part-turn size or speed in `values` differs from what memory's card settings hold.
bool partTurnEdited(const ConfigureCollect::Values& values) {
    const OptionCardSettings& s = OptionDefs::Settings;
    return (values.ZRTType && *values.ZRTType != s.ZRTType) || (values.ZRTSpeed && *values.ZRTSpeed != s.ZRTSpeed);
}

}  // namespace

Result WriteConfigurationFile(const ConfigureCollect::Values& values, HeldConfiguration& held,
                              LinkGate::Origin settingsFrom, const QString& path) {
    const Result result = HeldConfigurationSave::Write(held, [&values] { putValues(values); }, path);
    // A page as it was filled or last sent holds no edit of the user's: memory already holds its
    // configuration, with every write the actuator took since, which the page may show older.
    if (!result || !held.InMemory() || !settingsFrom.IsEdited()) return result;
    // Memory holds the page's configuration: it takes the values as the file holds them, packed
    // into its image with the image taking the settings' stamp.
    const HeldBefore before{ConfigureCollect::currentValues(values.ZRTTurnsValue)};
    // A part-turn size or speed the page changed is an edit of the card's settings as well: still
    // of their source, no longer as read.
    const bool cardEdited = partTurnEdited(values);
    putValues(values);
    LinkGate::SetOrigin(LinkGate::Read::Settings, settingsFrom);
    if (cardEdited) {
        const LinkGate::Origin card = LinkGate::OriginOfCard(OptionCards::Kind::PartTurn);
        LinkGate::NoteCardRead(OptionCards::Kind::PartTurn, card.Edited());
    }
    if (ConfigControlSettings::PackEEPROMImage()) {
        EEPromDatDefs::UpdateImageChecksums();
        held.inMemory = settingsFrom;
    } else {
        before.restore();
    }
    return result;
}

}  // namespace ConfigureSave
