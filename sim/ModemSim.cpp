/*
 * Plays a modem between the program and a remote peer, one byte at a time. handleRaw sends each
 * byte to commandByte, which collects a line for execute and run, or to dataByte, which forwards
 * it to the remote peer. dataMode_ makes that choice and also gates the remote's output and
 * timers. carrier_ is separate: after an escape the call is still up while bytes are read as
 * commands, and ATO can resume it.
 */
#include "sim/ModemSim.h"

#include <chrono>

namespace sim {

namespace {
constexpr int kNumberLimit = 999'999;  // far above any register number or value a modem takes
}  // namespace

std::optional<ModemSim::Faults> ModemSim::DialFaultNamed(std::string_view name) {
    Faults f;
    if (name == "busy")
        f.busy = true;
    else if (name == "no-answer")
        f.noAnswer = true;
    else if (name == "no-dialtone")
        f.noDialtone = true;
    else
        return std::nullopt;
    return f;
}

ModemSim::ModemSim(PeerSim& remote) : PeerSim({}), remote_(remote) {
    // Every byte comes in as a raw unit of its own: a modem has no frames.
    expectRaw(1);
    remote_.setOutput([this](const QByteArray& bytes) {
        // Remote bytes that arrive in command mode are dropped, not kept for a later ATO.
        if (dataMode_) sendMessage(bytes);
    });
}

// The callback captures this, so it is replaced before the modem goes away; this is also why the
// remote must still exist here.
ModemSim::~ModemSim() { remote_.setOutput({}); }

void ModemSim::handleRaw(const QByteArray& unit) {
    expectRaw(1);
    if (faults_.silent || unit.isEmpty()) return;
    if (dataMode_)
        dataByte(unit[0]);
    else
        commandByte(unit[0]);
}

void ModemSim::commandByte(char c) {
    // Echo comes before execution, so the CR is echoed ahead of the result and an ATE0 line is
    // itself still echoed in full.
    if (echo_) sendMessage(QByteArray(1, c));
    if (c == '\n') return;
    if (c != '\r') {
        line_.append(c);
        return;
    }
    const QString line = QString::fromLatin1(line_);
    line_.clear();
    execute(line);
}

void ModemSim::dataByte(char c) {
    const Clock::time_point t = now();
    // The silence is measured from the previous data byte, or from the connect if there was none.
    // Only the first "+" needs it; the second and third count through heldPlus_ however quickly
    // they follow.
    const bool guarded = t - lastDataByte_ >= std::chrono::milliseconds(guardTimeMs_);
    lastDataByte_ = t;
    if (c == '+' && (heldPlus_ > 0 || guarded)) {
        if (++heldPlus_ < 3) return;
        heldPlus_ = 0;
        dataMode_ = false;  // the call stays up
        sendResult(Result::Ok);
        return;
    }
    // The escape did not complete, so the held bytes go out first to keep the order: a guarded
    // "++a" reaches the remote as "++" and then "a". A completed "+++" is never forwarded.
    if (heldPlus_ > 0) {
        toRemote(QByteArray(heldPlus_, '+'));
        heldPlus_ = 0;
    }
    toRemote(QByteArray(1, c));
}

void ModemSim::toRemote(const QByteArray& bytes) { remote_.receive(bytes); }

void ModemSim::execute(const QString& line) {
    const qsizetype at = line.indexOf(QLatin1String("AT"), 0, Qt::CaseInsensitive);
    if (at < 0) return;
    const QString commands = line.mid(at + 2);
    commands_.append(line.mid(at));
    if (const std::optional<Result> r = run(commands)) sendResult(*r);
}

std::optional<ModemSim::Result> ModemSim::run(const QString& commands) {
    const QString c = commands.toUpper();
    qsizetype i = 0;
    // A number's digits are all taken, however many there are; a value past kNumberLimit stays
    // there, so an over-long number can neither overflow nor wrap round to a small one.
    const auto number = [&c, &i] {
        int n = 0;
        while (i < c.size() && c[i].isDigit()) {
            const int digit = c[i++].unicode() - '0';
            // Tested before multiplying, so n cannot overflow: 99999 followed by 9 gives 999999,
            // and any further digit leaves it there.
            n = n > (kNumberLimit - digit) / 10 ? kNumberLimit : n * 10 + digit;
        }
        return n;
    };
    while (i < c.size()) {
        const QChar letter = c[i++];
        if (letter == QLatin1Char(' ')) continue;
        switch (letter.unicode()) {
        // Dialling takes the rest of the line as the number, in its original case, so no command
        // can follow D.
        case 'D': return dial(commands.mid(i));
        case 'A':
            if (rings_ == 0) return Result::NoCarrier;
            connectCall();
            // No result is returned because connectCall has already sent CONNECT; returning one
            // would make execute send a second. The rest of the line is skipped.
            return std::nullopt;
        case 'E': echo_ = number() != 0; break;
        case 'V': verbose_ = number() != 0; break;
        case 'H':
            number();
            // Sent directly, so it precedes the OK that execute sends once the whole line has run.
            // carrier_ must still hold its old value here.
            if (carrier_ && faults_.noCarrierAtHangUp) sendResult(Result::NoCarrier);
            carrier_ = false;
            dataMode_ = false;
            break;
        case 'O':
            number();
            if (!carrier_) return Result::NoCarrier;
            connectCall();
            return std::nullopt;
        case 'Z':
            number();
            echo_ = true;
            verbose_ = true;
            autoAnswerRings_ = 0;
            break;
        case 'S': {
            const int reg = number();
            if (i < c.size() && c[i] == QLatin1Char('=')) {
                ++i;
                const int value = number();
                // Only S0 has an effect; for other registers the value is parsed and discarded,
                // and the line goes on.
                if (reg == 0) autoAnswerRings_ = value;
            } else if (i < c.size() && c[i] == QLatin1Char('?')) {
                ++i;
            }
            break;
        }
        case 'I': case 'L': case 'M': case 'Q': case 'X': number(); break;
        case '&':
            if (i >= c.size() || !c[i].isLetter()) return Result::Error;
            ++i;
            number();
            break;
        default: return Result::Error;
        }
    }
    return Result::Ok;
}

ModemSim::Result ModemSim::dial(const QString& rest) {
    QString number = rest.trimmed();
    if (number.startsWith(QLatin1Char('T'), Qt::CaseInsensitive) || number.startsWith(QLatin1Char('P'), Qt::CaseInsensitive))
        number.remove(0, 1);
    dialled_ = number;
    // With several faults set, the first in this order wins, and noCarrierDials is used up only by
    // dials that get past the other three.
    if (faults_.noDialtone) return Result::NoDialtone;
    if (faults_.busy) return Result::Busy;
    if (faults_.noAnswer) return Result::NoAnswer;
    if (faults_.noCarrierDials > 0) {
        --faults_.noCarrierDials;
        return Result::NoCarrier;
    }
    carrier_ = true;
    dataMode_ = true;
    // Starts the guard time at the connect, so a "+" sent right after it is plain data.
    lastDataByte_ = now();
    return Result::Connect;
}

void ModemSim::connectCall() {
    carrier_ = true;
    dataMode_ = true;
    // A later ATA then needs a new ring, and the S0 count starts afresh.
    rings_ = 0;
    lastDataByte_ = now();
    sendResult(Result::Connect);
}

void ModemSim::sendResult(Result r) {
    if (!verbose_) {
        // The enumerator values are the digits sent, so NoDialtone goes out as "6" and CR;
        // renumbering Result changes the protocol.
        sendMessage(QByteArray::number(int(r)) + '\r');
        return;
    }
    const char* word = "OK";
    switch (r) {
    case Result::Ok: word = "OK"; break;
    case Result::Connect: word = "CONNECT 9600"; break;
    case Result::Ring: word = "RING"; break;
    case Result::NoCarrier: word = "NO CARRIER"; break;
    case Result::Error: word = "ERROR"; break;
    case Result::NoDialtone: word = "NO DIALTONE"; break;
    case Result::Busy: word = "BUSY"; break;
    case Result::NoAnswer: word = "NO ANSWER"; break;
    }
    sendMessage(QByteArray("\r\n") + word + "\r\n");
}

void ModemSim::dropLine() {
    if (!carrier_) return;
    carrier_ = false;
    dataMode_ = false;
    // Without this, a "+" held in the dropped call would count towards an escape in the next one.
    heldPlus_ = 0;
    sendResult(Result::NoCarrier);
}

void ModemSim::ring() {
    if (carrier_ || faults_.silent) return;
    ++rings_;
    sendResult(Result::Ring);
    // With S0=2 the first ring only reports RING; the second reports RING and then CONNECT.
    if (autoAnswerRings_ > 0 && rings_ >= autoAnswerRings_) connectCall();
}

std::optional<PeerSim::Clock::time_point> ModemSim::timerDue() const {
    // In command mode the remote's timer is hidden, so a due time waits until data mode returns.
    return dataMode_ ? remote_.timerDue() : std::nullopt;
}

void ModemSim::timerFired(Clock::time_point t) {
    if (dataMode_) remote_.timerFired(t);
}

}  // namespace sim
