#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"
#include "app/comms/LinkGate.h"

// One configuration as a window got it: the image, the option cards' settings with the cards
// they go with, and the version the image was read or loaded with. A window that saves into a
// configuration file takes one as it is filled (its own Get, its Load, or the settings in memory
// it opened with) and keeps it: whatever another window, Control Options or a log-in reads or
// loads into memory afterwards, the window's file holds the window's values with this
// configuration and nothing of that.
struct HeldConfiguration {
    EEPromDatDefs::Image image{};
    OptionCardSettings options;
    bool partTurn = false;           // the part-turn module came with it
    QString optionSoftwareVersion;   // the Modbus-type card's ident that came with it
    std::int16_t settingsVersion = 0;
    QString imageSoftwareVersion;
    // Where the configuration came from: the stamp of the window's fill that took it.
    LinkGate::Origin origin;
    // The stamp the settings in memory have while memory still holds this configuration (a later
    // read or file gives them another).
    LinkGate::Origin inMemory;

    // The texts of its image as memory held them when it was taken: the identification texts, the
    // user notes and the manufacturing data, each with what it was made from, and their stamp
    // (LinkGate::Read::TextAreas). A text the user changed since it was read (the service notes)
    // is kept as changed.
    struct Texts {
        std::array<QString, 8> idCodes;
        QString userNotes;
        QString manufacturingData;
        std::array<GetAndSaveSettings::TextAreaRead, 8> idCodesRead;
        GetAndSaveSettings::TextAreaRead userNotesRead;
        GetAndSaveSettings::TextAreaRead manufacturingRead;
        LinkGate::Origin origin;

        static Texts FromMemory();
        void IntoMemory() const;
        // These texts, but for those the user had changed in `before` where the image still holds
        // the bytes they were read from: the change stays (nothing sent it).
        Texts WithChangesOf(const Texts& before) const;
    };
    Texts texts;

    // Memory held no configuration when it was taken (nothing read or loaded since the log-in):
    // its image is a blank or an earlier link's, and a window holding it has nothing to save.
    bool holdsNone = false;

    // Memory's image was of another source than the configuration's values when it was taken: the
    // EEPROM page had loaded a file beside settings read over this link, or read the actuator
    // beside a file's settings.
    bool imageOfAnother = false;
    // The image is another source's and nothing replaces it (what is known of the actuator does
    // for a configuration filled from an actuator, once its image was read whole over that link):
    // a Send or Save within it would join the window's values with another configuration's bytes.
    bool JoinsAnotherImage() const;
    // The gate of a window's Save (`sending` false) or Send within this configuration: when it
    // joins another image, one message naming the window's read commands, and false.
    bool PassNotJoined(const QString& readCommands, bool sending) const;

    // The configuration in memory now, taken by a fill stamped `origin`.
    static HeldConfiguration FromMemory(LinkGate::Origin origin);
    // Whether memory still holds it.
    bool InMemory() const { return LinkGate::OriginOf(LinkGate::Read::Settings) == inMemory; }

    // Runs `work` with this configuration in memory in place of what memory holds: the image, the
    // settings variables unpacked from it, the option cards' settings, the part-turn flag, the
    // versions (the generation codes being the configuration's) and the texts. The texts in memory
    // stay for the work while they are still this configuration's (their stamp is the one taken
    // with it: the user's changes to them since are its own, and so is an area written into the
    // actuator since, which the image then holds as written); else this configuration's go in.
    // Whatever `work` does to them, memory is as it was afterwards, stamps included. A
    // configuration filled from an actuator (its origin of the actuator connected over a link,
    // edited or not) has what is known of that actuator over that link put over its image and
    // cards first (ActuatorAsKnown): what a window does not show, it sends and saves as the
    // actuator holds it, whatever another window has sent since the fill; after a new link, as
    // the actuator held it when the earlier link ended.
    void Within(const std::function<void()>& work) const;

    // A Send the actuator took: this configuration takes what was sent. Within it `put` writes
    // what was sent (the settings variables, the option card settings sent), the variables are
    // packed into its image and its checksums updated. Memory takes what the actuator took through
    // SentIntoMemory, not here. False (with the field that does not fit) changing nothing when a
    // value does not fit the image.
    struct Taken {
        bool ok = true;
        QString field;
        explicit operator bool() const { return ok; }
    };
    Taken TakeSent(const std::function<void()>& put);
};

namespace HeldConfigurationSave {

enum class Outcome {
    Saved,
    DoesNotFit,  // a value does not fit its bytes of the image (`field` names it)
    NotWritten   // the file writer has said why
};

struct Result {
    Outcome outcome = Outcome::Saved;
    QString field;
    explicit operator bool() const { return outcome == Outcome::Saved; }
};

// The one message of a Save refused because the window holds no configuration (`holdsNone`),
// before any dialog: `readCommands` names the window's reads, as its buttons say.
QString NoConfigurationText(const QString& readCommands);

// The one message of a Send refused because the window's configuration joins another image
// (HeldConfiguration::PassNotJoined).
QString JoinedSendText(const QString& readCommands);

// The one message of a Save refused because a value does not fit its bytes of the image.
QString DoesNotFitText(const QString& field);

// Writes a configuration file of `held` with a window's values in it: within `held` (above),
// `put` writes the values into the settings variables or the image; then the variables are
// packed into the image, its checksums updated, and the file written at `path` (replaced only
// once written whole). Memory is left as it was, whatever the outcome.
Result Write(const HeldConfiguration& held, const std::function<void()>& put, const QString& path);

}  // namespace HeldConfigurationSave
