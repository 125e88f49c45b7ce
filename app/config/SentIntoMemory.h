#pragma once
#include <functional>

#include "app/comms/LinkGate.h"
#include "app/config/HeldConfiguration.h"

// Memory after a write of configuration bytes that the actuator took (the torque calibration, the
// sensor replacement's new calibration, the EEPROM type byte, the service notes' text areas): a
// read of the actuator would now give those bytes, so the configuration memory holds takes them,
// while it is one of the link now up (read from the actuator connected, or a file chosen during
// the link). Memory holding no configuration, or an earlier link's, is left as it is: the bytes
// alone make no configuration, and another actuator's is not this one's.
namespace SentIntoMemory {

// The stamp of the configuration memory holds: its settings' while they are of the image's source
// (an edit saved into memory but never sent stays one), else the image's.
inline LinkGate::Origin Stamp() {
    const LinkGate::Origin image = LinkGate::OriginOf(LinkGate::Read::EepromImage);
    const LinkGate::Origin settings = LinkGate::OriginOf(LinkGate::Read::Settings);
    return settings.SameSource(image) ? settings : image;
}

// `put` writes the bytes taken into EEPROMImage; the settings variables and the texts are then
// unpacked from the image again and its checksums updated (HeldConfiguration::TakeSent), all
// keeping memory's stamp (above). False when memory was left as it was.
inline bool TakeBytes(const std::function<void()>& put) {
    if (!LinkGate::OriginOf(LinkGate::Read::EepromImage).OfThisLink()) return false;
    HeldConfiguration memory = HeldConfiguration::FromMemory(Stamp());
    return bool(memory.TakeSent(put));
}

}  // namespace SentIntoMemory
