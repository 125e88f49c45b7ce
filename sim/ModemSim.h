#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

#include "sim/PeerSim.h"

namespace sim {

// A simulated Hayes-style telephone modem with, at the far end of the simulated telephone line,
// another peer (an ActuatorSim) that answers once a call is connected.
//
// Command mode: characters collect into a line that CR ends (LF is ignored); a line is acted on
// from its first "AT" (either case) on, and a line without one is ignored, as modems ignore
// noise between commands. The commands understood: A (answer), D (dial: T or P, then the
// number), E0/E1 (echo), H/H0 (hang up), I, L, M, Q, S<n>=<v> (S0 is the number of rings after
// which an incoming call is answered), V0/V1 (numeric or verbose results), X, Z, and & followed by
// a letter. Any other character after "AT" gives ERROR. Results go out as CR LF word CR LF
// (verbose) or digit CR (numeric). Echo is on at power-up, as on real modems. A number in a
// command above 999999 (far above any register or value) counts as 999999.
//
// Dialling gives CONNECT 9600 and data mode, or NO DIALTONE, BUSY, NO ANSWER or NO CARRIER by the
// faults.
// In data mode every byte passes to the far peer and every byte of the far peer comes back.
//
// Escape: "+++" in data mode, when its first "+" follows at least guardTimeMs of silence on the
// line, returns to command mode with the call kept up (OK); ATO goes back to data mode, ATH hangs
// up. (A real modem also wants a guard time after the "+++" before it answers; this one answers
// at once, which the program's hang-up string, a pause and then ATH, does not notice.)
//
// Every byte the program writes is also kept in the peer's request log, one entry per byte; the
// command lines are in commands().
class ModemSim : public PeerSim {
public:
    struct Faults {
        bool noDialtone = false;  // a dial gives NO DIALTONE
        bool busy = false;        // a dial gives BUSY
        bool noAnswer = false;    // a dial gives NO ANSWER
        bool silent = false;      // no modem there: nothing is answered or echoed
        // So many of the next dials give NO CARRIER: the far modem answered and no carrier was
        // agreed (each such dial counts one off).
        int noCarrierDials = 0;
        // A hang-up (H) of a call that is up reports NO CARRIER before its OK, as many modems do
        // once the line has dropped.
        bool noCarrierAtHangUp = false;
    };

    // The dial fault a name chooses, as `zrsim modem --fault` takes it: "busy", "no-answer" or
    // "no-dialtone"; nothing for any other name.
    static std::optional<Faults> DialFaultNamed(std::string_view name);

    // `remote` is the peer behind the far modem; it must outlive this modem.
    explicit ModemSim(PeerSim& remote);
    ~ModemSim() override;

    Faults& modemFaults() { return faults_; }
    void setGuardTimeMs(int ms) { guardTimeMs_ = ms; }

    bool carrier() const { return carrier_; }   // a call is up
    bool dataMode() const { return dataMode_; } // bytes pass through to the far peer
    bool echo() const { return echo_; }
    QString dialled() const { return dialled_; }  // the number of the last dial
    const QStringList& commands() const { return commands_; }

    // The line drops during a call: NO CARRIER, back to command mode.
    void dropLine();
    // An incoming call rings once: RING; answered after S0 rings when S0 is not 0.
    void ring();

    std::optional<Clock::time_point> timerDue() const override;
    void timerFired(Clock::time_point now) override;

protected:
    void handleFrame(const QByteArray& /*frame*/) override {}
    void handleRaw(const QByteArray& unit) override;

private:
    enum class Result { Ok = 0, Connect = 1, Ring = 2, NoCarrier = 3, Error = 4, NoDialtone = 6, Busy = 7, NoAnswer = 8 };

    void commandByte(char c);
    void dataByte(char c);
    void execute(const QString& line);
    // Runs the commands after "AT"; the result to send, or none when a dial or answer sent its own.
    std::optional<Result> run(const QString& commands);
    Result dial(const QString& number);
    void connectCall();
    void sendResult(Result r);
    void toRemote(const QByteArray& bytes);

    PeerSim& remote_;
    Faults faults_;
    int guardTimeMs_ = 1000;
    bool echo_ = true;
    bool verbose_ = true;
    bool carrier_ = false;
    bool dataMode_ = false;
    int autoAnswerRings_ = 0;
    int rings_ = 0;
    QByteArray line_;
    QString dialled_;
    QStringList commands_;
    int heldPlus_ = 0;  // "+" bytes held back while an escape may be starting
    Clock::time_point lastDataByte_{};
};

}  // namespace sim
