#include "app/config/OptionProbe.h"

#include "app/common/CommDef.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkState.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/Frames.h"
#include "app/common/OptionDefs.h"
#include "app/common/UtilityFuncs.h"
#include "platform/MsgBox.h"

namespace OptionProbe {

namespace {

constexpr std::uint8_t kGetSoftwareVer = 0x0B;
constexpr std::uint8_t kOptReq3B = 0x3B;  // which module is on channel 3
constexpr std::uint8_t kOptReq5B = 0x5B;  // which module is on channel 5

Timing& currentTiming() {
    static Timing t;
    return t;
}

// A module letter, what it stands for and what the dialog says about it. "Q" (the part-turn
// module) is known on channel 5 only.
struct KnownModule {
    char letter;
    std::int32_t bit;
    const char* status;
};
constexpr KnownModule kModules[] = {
    {'F', OptionTypeBits::Trevolant, "Trevolant Option Found..."},
    {'D', OptionTypeBits::Datalogger, "Datalogger Option Found..."},
    {'M', OptionTypeBits::ModbusType, "Modbus Option Found..."},  // or "Vesk Option Found..."
    {'N', OptionTypeBits::Profibus, "Profibus Option Found..."},
    {'P', OptionTypeBits::CorvascDigital, "Corvasc Option Found..."},
    {'A', OptionTypeBits::CorvascAnalog, "Corvasc Analog Option Found..."},
    {'K', OptionTypeBits::DeviceNet, "Devicenet Option Found..."},
    {'Q', OptionTypeBits::ZRT, "ZRT Option Found..."},
};

const KnownModule* knownModule(QChar letter, int channel) {
    for (const KnownModule& m : kModules) {
        if (letter != QLatin1Char(m.letter)) continue;
        if (m.bit == OptionTypeBits::ZRT && channel != 5) return nullptr;
        return &m;
    }
    return nullptr;
}

std::int32_t& slotWord(int channel) {
    return channel == 5 ? OptionDefs::OptionSlot5Types : OptionDefs::OptionSlot3Types;
}

// The letter as a character; a control code counts as a blank.
QChar letterOf(std::uint8_t byte) {
    const QString text = CommFuncs::detail::charsOf(std::span(&byte, 1));
    if (byte < 32 || text.isEmpty()) return QLatin1Char(' ');
    return text.at(0);
}

bool send(std::uint8_t function) {
    FuncRequest request = MakeRequest(function);
    return ZRfunc(request);
}

// The ident that came with the last reply: reply bytes 7-10.
std::array<std::uint8_t, 4> replyIdent() {
    const auto& b = CommDef::ReplyBytes;
    return {b[1], b[2], b[3], b[4]};
}

void probeChannel(int channel, std::uint8_t function, const char* noModuleText, ProbeView& view) {
    if (send(function))
        EvaluateLetter(channel, replyIdent(), view);
    else
        view.setMessage(QString::fromLatin1(noModuleText));
}

}  // namespace

const Timing& timing() { return currentTiming(); }
void setTiming(const Timing& timing) { currentTiming() = timing; }

SavedCommsSettings EnterProbeCommsSettings() {
    const SavedCommsSettings saved{CommDef::CommsTimeout, CommDef::CommsRetries};
    CommDef::CommsRetries = 1;
    CommDef::CommsTimeout = timing().versionTimeoutSteps;
    return saved;
}

void RestoreCommsSettings(const SavedCommsSettings& saved) {
    CommDef::CommsTimeout = saved.CommsTimeout;
    CommDef::CommsRetries = saved.CommsRetries;
}

std::int16_t ModbusCardVersionOf(std::uint8_t c1, std::uint8_t c3) {
    if (c1 == '1') return ModbusCardVersion::First;
    if (c3 == '3' || (c1 == '2' && c3 == '2')) return ModbusCardVersion::Second;
    return ModbusCardVersion::Vesk;
}

void EvaluateLetter(int channel, const std::array<std::uint8_t, 4>& ident, ProbeView& view) {
    const QChar letter = letterOf(ident[0]);
    const QString identText = CommFuncs::detail::charsOf(ident);
    const KnownModule* module = knownModule(letter, channel);

    if (!module) {
        slotWord(channel) |= OptionTypeBits::Unrecognised;
        view.setMessage(QStringLiteral("Unrecognised Option Found..."));
        platform::MsgBox(QStringLiteral("ZR Indicated unrecognised option '") + letter +
                         QStringLiteral("' installed on channel ") + QString::number(channel));
        return;
    }

    slotWord(channel) |= module->bit;
    QString status = QString::fromLatin1(module->status);
    switch (module->bit) {
    case OptionTypeBits::Trevolant:
        if (channel == 3) OptionDefs::TrevolantCardIdent = identText;
        break;
    case OptionTypeBits::ModbusType: {
        const std::int16_t version = ModbusCardVersionOf(ident[1], ident[3]);
        OptionDefs::ModbusInstalledType = version;
        // Each channel keeps its own card's version and ident: a Modbus card and a Vesk module
        // may sit side by side, and the one probed last is not the other's.
        (channel == 5 ? OptionDefs::OptionSlot5CardVersion : OptionDefs::OptionSlot3CardVersion) = version;
        if (version == ModbusCardVersion::Vesk) status = QStringLiteral("Vesk Option Found...");
        if (channel == 3)
            OptionDefs::OptionSoftwareVersion = identText;
        else
            OptionDefs::OptionSlot5SoftwareVersion = identText;
        break;
    }
    case OptionTypeBits::ZRT:
        OptionDefs::ZRTModuleIdent = ident;
        OptionDefs::IsZRTActuator = true;
        break;
    default:
        break;
    }
    view.setMessage(status);
}

void RunProbe(ProbeView& view) {
    OptionDefs::OptionSlot3Types = 0;
    OptionDefs::OptionSlot5Types = 0;
    OptionDefs::OptionSlot3CardVersion = 0;
    OptionDefs::OptionSlot5CardVersion = 0;
    OptionDefs::OptionSlot5SoftwareVersion.clear();
    // The words are the probe record of the actuator now connected only once both channels have
    // answered or stayed silent.
    LinkGate::ForgetCardsFound();

    view.setProgress(1);
    if (!send(kGetSoftwareVer)) {
        // No actuator: both words say so and no channel is asked.
        OptionDefs::OptionSlot3Types = OptionTypeBits::NoAnswer;
        OptionDefs::OptionSlot5Types = OptionTypeBits::NoAnswer;
        view.setProgress(100);
        return;
    }

    view.setProgress(20);
    view.setMessage(QStringLiteral("Testing for Option 1..."));
    view.setProgress(25);
    // A module answers at once or not at all: a shorter wait for each channel.
    const std::int16_t versionTimeout = CommDef::CommsTimeout;
    CommDef::CommsTimeout = timing().optionTimeoutSteps;
    probeChannel(3, kOptReq3B, "No Option 1 Found", view);
    // A channel without a module simply does not answer; a lost link answers nothing more, so
    // the probe ends there instead of asking the second channel.
    if (LinkState::Lost()) {
        CommDef::CommsTimeout = versionTimeout;
        view.setProgress(100);
        return;
    }

    view.setProgress(50);
    UtilityFuncs::WaitMs(timing().pauseBetweenMs);
    view.setMessage(QStringLiteral("Testing for Option 2..."));
    view.setProgress(60);
    probeChannel(5, kOptReq5B, "No Option 2 Found", view);

    CommDef::CommsTimeout = versionTimeout;
    if (!LinkState::Lost()) LinkGate::NoteCardsFound();
    view.setProgress(95);
    UtilityFuncs::WaitMs(timing().pauseAtEndMs);
    view.setProgress(100);
}

void reset() { currentTiming() = Timing{}; }

}  // namespace OptionProbe

namespace OptionProbe {
namespace {
ProbeDialog& probeDialog() {
    static ProbeDialog dialog;
    return dialog;
}

// The probe's progress when no dialog shows it.
class UnseenView : public ProbeView {
public:
    void setProgress(int) override {}
    void setMessage(const QString&) override {}
};
}  // namespace

void setProbeDialog(ProbeDialog dialog) { probeDialog() = std::move(dialog); }
}  // namespace OptionProbe

void CheckOptions() {
    if (OptionProbe::probeDialog()) {
        OptionProbe::probeDialog()();
        return;
    }
    const OptionProbe::SavedCommsSettings saved = OptionProbe::EnterProbeCommsSettings();
    OptionProbe::UnseenView view;
    UtilityFuncs::WaitMs(OptionProbe::timing().startDelayMs);
    OptionProbe::RunProbe(view);
    OptionProbe::RestoreCommsSettings(saved);
}
