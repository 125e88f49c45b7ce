#pragma once
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/common/EEPromDatDefs.h"
#include "app/common/OptionCards.h"
#include "app/common/OptionDefs.h"
#include "app/comms/LinkGate.h"

// What a write the actuator took leaves in memory: the one rule for every Send, Set and button
// that writes configuration bytes or an option card's settings.
//
// A read of the actuator would now give what it took, so each shared holder that holds this
// actuator's data of the link now up (read over it, with the writes taken since and the user's
// saved, unsent edits) takes exactly that: the image its bytes (bits of a byte written alone keep
// the image's others), the settings variables those of them that changed, the texts the text
// areas written, the written card's settings their registers. Nothing else changes: not the other
// bytes, not the other cards, no stamp. A holder of a file or of an earlier link's actuator is
// left as it is: the bytes alone make no configuration, and another actuator's is not this one's.
// What is known of the actuator over this link (ActuatorAsKnown) takes it too.
//
// The sending window's own configuration takes what it sent itself (HeldConfiguration::TakeSent).
namespace SentIntoMemory {

struct Taken {
    // Writes the configuration bytes taken into an image; empty: none.
    std::function<void(EEPromDatDefs::Image&)> bytes;
    // The card whose settings were written, on the channel they are read from, and what was
    // written into them, as a read stores it.
    std::optional<OptionCards::Kind> card;
    std::function<void(OptionCardSettings&)> cardSettings;
};

// A write of configuration bytes alone, and of a card's registers alone.
inline Taken Bytes(std::function<void(EEPromDatDefs::Image&)> bytes) {
    Taken taken;
    taken.bytes = std::move(bytes);
    return taken;
}
inline Taken CardRegisters(OptionCards::Kind card, std::function<void(OptionCardSettings&)> settings) {
    Taken taken;
    taken.card = card;
    taken.cardSettings = std::move(settings);
    return taken;
}

// Memory's settings variables hold the configuration of the actuator connected over the link now
// up: read over it, with every write it took since (and any edit the user saved and did not send).
// They take its writes (Take), so a byte no window edits is as the actuator holds it. Memory
// holding a file the user loaded, or an earlier link's configuration, holds another's.
bool SettingsOfThisActuator();
// Memory's settings are this actuator's (above) and its whole image is known over this link: read,
// and no command since has had the actuator change its configuration itself (a defaults command).
// Only then is a byte of memory's what the actuator holds, without asking it.
bool SettingsAsTheActuatorHolds();
// Memory's password byte (GetAndSaveSettings::ActuatorPassword) while it is what the actuator holds
// as known over this link: memory's settings are as the actuator holds them (above) and the image
// known over this link holds that byte. An image read alone after a defaults command is known
// again while memory's variable was unpacked before it: then none, and the actuator is asked.
std::optional<std::uint8_t> PasswordAsTheActuatorHolds();

// Which of memory's holders took it.
struct TakenBy {
    bool variables = false, image = false, texts = false, card = false;
};
TakenBy Take(const Taken& taken);

// A window's own image (its configuration's, whose stamp is `own`) takes the bytes of a write the
// actuator took from one of its buttons, or from a window it opened, while that image is this
// actuator's (filled over the link now up, edited or not): its Save then files, and its Send
// writes, what the actuator holds. A file's image, or an earlier link's, is left as it is: the
// bytes of this actuator joined to it would make a configuration neither holds. True when taken.
bool IntoOwnImage(const LinkGate::Origin& own, EEPromDatDefs::Image& image,
                  const std::function<void(EEPromDatDefs::Image&)>& bytes);

// The bytes at `indexes` of `from`: what a Send of those bytes of a configuration wrote.
std::function<void(EEPromDatDefs::Image&)> BytesOf(const EEPromDatDefs::Image& from, std::vector<int> indexes);

// Configuration bytes written into actuator RAM from `address` on, one after another.
struct RamRun {
    int address;
    std::vector<std::uint8_t> bytes;
    bool operator==(const RamRun&) const = default;
};
// The runs' bytes at their image indexes (EEPromDatDefs::ImageIndexOfRam).
std::function<void(EEPromDatDefs::Image&)> BytesAtRam(std::vector<RamRun> runs);

}  // namespace SentIntoMemory
