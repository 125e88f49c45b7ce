#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The control-to-value rules of the configuration page: what its controls show, turned back into
// the settings variables bit by bit. The page reads its controls into a PageState and the rules
// work on a copy of the variables, which the page commits only when every step succeeded, so a
// failed collection leaves the variables as they were.
namespace ConfigureCollect {

// The state of the page's controls that the settings are read from. A list index of -1 is a
// list without a selected entry.
struct PageState {
    std::array<int, 8> tripOn{};          // cboTrigger
    std::array<bool, 8> normallyClosed{}; // optNC
    std::array<int, 8> level{};           // hsbLevel

    bool boost = false;                   // chkBoost
    bool boostStall = false;              // optBoostMode(0)
    int openTorque = 40;                  // hsbOpenTorque
    QString openTorqueLabel;              // lblOpenT
    int closeTorque = 40;                 // hsbCloseTorque
    QString closeTorqueLabel;             // lblCloseT
    int boostInhibit = 0;                 // hsbBoostInhibit

    bool powerLoss = false;               // chkPowerloss
    bool cptMode0 = false;                // optCPTMode(0)
    bool openStopOnLimit = false;
    bool closeStopOnLimit = false;
    int closeLed = 2;                     // LedState(0): 1 red, 2 green
    int closeDirectionImage = 1;          // 1 clockwise, 2 anticlockwise

    bool esdStationary = false, esdOpen = false, esdClose = false;
    bool thermostatBypass = false;        // chkTB
    bool normallyClosedEsd = false;       // optNCESD
    bool interlockBypass = false;         // chkILO
    std::array<bool, 4> remoteSource{};   // optRemoteSource
    bool localStopInhibit = false;
    bool interlockFeature = false;
    bool safeMode = false;
    bool boost5pc = false;
    bool pushToRun = false;               // optPTR
    bool twoWireOpen = false, twoWireClose = false;
    bool toolLocalOnly = false, toolRemoteOnly = false;
    bool threePhase = false, singlePhase = false, directCurrent = false;
    bool slowMode = false;
    bool interruptTimerOn = false;
    bool startMode0 = false;              // optStartMode(0)
    bool esdInterruptTimerBypass = false;

    int closing = 0, opening = 0, onTime = 0, offTime = 0, precision = 0;  // interrupter bars

    bool partTurn = false;                // IsZRTActuator
    int zrtType = 0;                      // the drive size chosen in cbType
    int zrtSpeed = 0;                     // hsbZRTSpeed
    QString zrtTurnsText;                 // txtZRTTurns
    bool zrtDegrees = false;              // OptDeg chosen (else the text holds turns)
    // The part-turn span as read (in turns of the output, unrounded) while txtZRTTurns still shows
    // the text it was shown with (in either unit): the user has not changed it.
    std::optional<double> zrtSpanRead;
    QString turnsText;                    // txtTurns
    bool turnsShown = false;              // txtTurns holds what the page showed, not what was typed

    int mainSoftwareType = 0;
    int midTravelLed = 2;                 // LedState(1): 1 on, 2 off
    bool canBus = false, internalModbus = false, absoluteEncoder = false;
    int language = 0;                     // cmbLanguage

    bool noSpecial = false, fetterolf = false, velan = false, velanResetEsd = false;
    int velanError = 0, psEndPosition = 0, psFaultTimeout = 0;
    bool psDisabled = false, psStartOpen = false;

    QString softwareVersion;              // lblSoftwareVer

    bool operator==(const PageState&) const = default;
};

// The variables the collection writes: the 32 kept in the page's store and the others.
struct Values {
    std::array<std::uint8_t, 8> AFUNDat{};
    std::array<std::uint8_t, 8> RelPos{};
    std::uint8_t OPTor = 0, CLTor = 0, Konfig = 0, Konfig2 = 0, Konfig3 = 0, BoostInhib = 0;
    std::int32_t CtrlConfig = 0, Clcntrl2 = 0;
    std::uint8_t InClosePos = 0, InOpenPos = 0, InOnTime = 0, InOffTime = 0, InPreScale = 0;
    double Turns = 0;
    double ZRTTurnsValue = 0;
    std::uint8_t VeskConfig = 0, DisplayLanguage = 0, SpecialConfig = 0, PSEndPosition = 0;
    std::int32_t VelanErrorComp = 0, PSTimeout = 0;
    QString ImageSoftwareVersion;
    // The part-turn drive's size and speed (OptionDefs::Settings), collected on a part-turn
    // actuator only: none leaves the option card settings as they are.
    std::optional<std::uint8_t> ZRTType, ZRTSpeed;
    bool operator==(const Values&) const = default;
};

// The variables as they stand now (the part-turn size and speed left out), and writing a
// collected copy back (with the part-turn size and speed when it holds them).
Values currentValues(double zrtTurnsValue);
void commit(const Values& values);

enum class Outcome {
    Collected,  // every step done
    NotFilled,  // the first trip-on list has no selection: nothing collected
    Failed      // a value did not fit its variable; the copy is incomplete
};

// The error number of a value that does not fit its variable (and of a list that names no entry).
inline constexpr int kOverflow = 6;

struct Result {
    Outcome outcome = Outcome::Collected;
    int errorNumber = 0;  // 6 (overflow) when Failed
    // The refusal of the travel box's text, which was then not collected; empty when it was.
    QString refusal;
};

// Applies every step to values in order, stopping at the first value that does not fit.
Result collect(const PageState& page, Values& values);

// The torque profile's on bits (128 in the close and open torque bytes) are the torque profile
// page's to set. This page shows them as it was filled ("Prof."), and a torque moved on it is a
// torque limit of its own, the profile off. While a torque is as the page was filled or last sent
// (`filled`), its bit goes as `configuration` (the values collected on, before the page's)
// holds it: another window may have turned the profile on or off since.
void KeepProfileBits(const PageState& page, const PageState& filled, const Values& configuration, Values& values);

// The message for a failed collection: "Error 6 in ReadLocalControls - Config".
QString failureText(int errorNumber);

}  // namespace ConfigureCollect
