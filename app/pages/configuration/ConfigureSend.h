#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/config/SentIntoMemory.h"
#include "app/pages/configuration/ConfigureCollect.h"

// What "Send Settings" writes into the running actuator: the page's collected values, field by
// field, at their actuator addresses, between the unprotect and protect requests.
namespace ConfigureSend {

// A write of one or three bytes from `address` on.
using RamWrite = SentIntoMemory::RamRun;

// The writes in sending order, of `values`. The second-generation fields come only for settings
// of generation 4 or later.
std::vector<RamWrite> SendPlan(const ConfigureCollect::Values& values, int settingsVersion);

// Sends the plan between 0x10 and 0x11 (the protect request also after a failed write). A
// three-byte write is done when the actuator echoes its bytes, a one-byte write when it answers;
// the first write not done ends the writes. True when every write was done.
bool SendSettings(const ConfigureCollect::Values& values, int settingsVersion);

// What the actuator took of a Send of `values` that it took whole: the plan's bytes at their image
// indexes, and the part-turn module's type and speed when they were collected.
SentIntoMemory::Taken Taken(const ConfigureCollect::Values& values, int settingsVersion);

// The option channel the part-turn module sits in.
inline constexpr int kPartTurnChannel = 5;

// The part-turn module's type (register 55) and then, when that was echoed, its speed
// (register 54), on option channel 5.
bool SendPartTurnOptions(std::uint8_t zrtType, std::uint8_t zrtSpeed);

// The question asked when the actuator's generation differs from that of the settings.
struct Question {
    QString text;
    QString title;
};
Question FirmwareQuestion(int mainSoftwareType, const QString& mainSoftwareVersion);

}  // namespace ConfigureSend
