/*
 * Snapshots the configuration's globals as a list of undo actions, each holding its own copy of an
 * old value, and plays the list back to restore them. The constructor does all the capturing, so
 * it must run before the work that changes memory.
 */
#include "app/config/MemoryKept.h"

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/OptionCards.h"
#include "app/common/OptionDefs.h"
#include "app/comms/LinkGate.h"
#include "app/config/SettingsPacking.h"

MemoryKept::MemoryKept() {
    namespace C = ConfigControlSettings;
    namespace S = GetAndSaveSettings;
    // A global left out of these calls would keep whatever the work wrote to it, even after
    // Restore.
    keep(EEPromDatDefs::EEPROMImage);
    keep(OptionDefs::Settings);
    keep(OptionDefs::IsZRTActuator);
    keep(OptionDefs::OptionSoftwareVersion);
    keep(C::SettingsVersion);
    keep(GlobalsAndDefs::MainSoftwareType);
    keep(GlobalsAndDefs::MainSoftwareVersion);
    keep(GlobalsAndDefs::ImageSoftwareVersion);
    keep(GlobalsAndDefs::ActuatorSoftwareVersion);
    // Every settings variable the image is unpacked into.
    C::ForEachImageVariable([this](auto& variable) { keep(variable); });
    // What a report re-reads a file into.
    keep(S::ReportImage), keep(S::OptionCardType), keep(S::ReportHasZRTModule);
    // The texts of the image.
    keep(S::IdCodes), keep(S::UserNotes), keep(S::ManufacturingData);
    keep(S::IdCodesRead), keep(S::UserNotesRead), keep(S::ManufacturingRead);
    // Stamps are read and set through LinkGate's functions, so each gets its own action instead of
    // keep().
    for (const LinkGate::Read what : {LinkGate::Read::Settings, LinkGate::Read::EepromImage, LinkGate::Read::TextAreas}) {
        const LinkGate::Origin was = LinkGate::OriginOf(what);
        undo_.push_back([what, was] { LinkGate::SetOrigin(what, was); });
    }
    for (const OptionCards::Kind card : OptionCards::kKinds) {
        const LinkGate::Origin was = LinkGate::OriginOfCard(card);
        undo_.push_back([card, was] { LinkGate::NoteCardRead(card, was); });
    }
}

void MemoryKept::Restore() {
    // Last kept goes back first: the stamps, then the variables. Clearing the list makes the
    // destructor's later call do nothing.
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
    undo_.clear();
}
