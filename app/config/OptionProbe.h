#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// The option-module probe: asks the actuator which module sits on option channel 3 and which on
// channel 5, and records the answers in OptionDefs (OptionSlot3Types, OptionSlot5Types, the Modbus
// card version of each channel, the idents and the part-turn module's ident): the record of the actuator now
// connected. The settings held are left alone; a configuration read takes the cards into them.
// A probe that asked both channels over a link still up notes the words as found over this link
// (LinkGate::NoteCardsFound), which the option cards' Sends ask. The probe dialog (dlgDialog)
// shows its progress; the steps themselves are here.
namespace OptionProbe {

// Where the probe shows how far it has got: the dialog's progress bar and message label.
class ProbeView {
public:
    virtual ~ProbeView() = default;
    virtual void setProgress(int percent) = 0;
    virtual void setMessage(const QString& text) = 0;
};

// The probe's waits. The defaults are those the probe always uses; tests shorten them so that a
// channel without a module does not cost seconds.
struct Timing {
    int startDelayMs = 500;                // from showing the dialog to the first request
    std::int16_t versionTimeoutSteps = 180;  // reply wait of the version request: 3.6 s
    std::int16_t optionTimeoutSteps = 100;   // reply wait of each channel's request: 2 s
    int pauseBetweenMs = 500;              // between channel 3 and channel 5
    int pauseAtEndMs = 400;                // before the dialog closes
};
const Timing& timing();
void setTiming(const Timing& timing);

// The comms settings that the probe replaces while it runs.
struct SavedCommsSettings {
    std::int16_t CommsTimeout = 0;
    std::int16_t CommsRetries = 0;
};
// Saves CommsTimeout and CommsRetries and sets the probe's own: one attempt per request and the
// version request's wait.
SavedCommsSettings EnterProbeCommsSettings();
void RestoreCommsSettings(const SavedCommsSettings& saved);

// The probe's requests and their evaluation: the version request (0x0B), then channel 3 (0x3B)
// and channel 5 (0x5B). Both slot words start at 0; without an answer to the version request
// both become 128 (no answer) and no channel is asked. A channel without an answer keeps 0.
// Sends with the comms settings in force, except that each channel's request waits
// optionTimeoutSteps.
void RunProbe(ProbeView& view);

// The module that answered on channel 3 or 5 with its ident (reply bytes 7-10: the letter and
// three version characters): ORs the module's bit into the channel's slot word, keeps the ident
// data that goes with the letter and shows its status text. An unrecognised letter is also
// reported in a message box naming the letter and the channel.
void EvaluateLetter(int channel, const std::array<std::uint8_t, 4>& ident, ProbeView& view);

// The version of a Modbus-type card ("M" answer) from ident characters 1 and 3 ("M105": '1' and
// '5'): ModbusCardVersion First, Second or Vesk.
std::int16_t ModbusCardVersionOf(std::uint8_t c1, std::uint8_t c3);

// Timing back to the defaults.
void reset();

}  // namespace OptionProbe

// Runs the probe in its modal dialog and returns when the dialog has closed; the results are in
// OptionDefs. The comms settings are as before afterwards. The dialog is a window of the session
// (dlgDialog), which installs it with OptionProbe::setProbeDialog; until then the probe runs
// here without showing its progress.
void CheckOptions();

namespace OptionProbe {
using ProbeDialog = std::function<void()>;
void setProbeDialog(ProbeDialog dialog);
}  // namespace OptionProbe
