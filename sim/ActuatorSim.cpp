/*
 * Turns each request frame into a change or a reading of the ActuatorModel and sends the reply.
 * handleFrame checks the checksum, offers the request to handleAddressed, whose codes carry
 * address bits, and then switches on the other function codes. Replies go out through answer, with
 * good and refuse as its usual forms; block reads send data messages after the reply. A status run
 * outlives its request: spool starts it, and timerDue and timerFired keep it going through the
 * shared spooling_, nextSpool_ and statusStream_.
 */
#include "sim/ActuatorSim.h"

#include "sim/ActuatorDisplay.h"

#include "sim/ActuatorDatalog.h"
#include "sim/DataBlock.h"
#include "sim/OptionCardDemo.h"
#include "sim/ActuatorTestPanel.h"

#include <algorithm>

namespace sim {

namespace {
constexpr char kRequestHeader[] = "HHC02";
constexpr char kReplyHeader[] = "ZR201";
constexpr int kRequestLength = 11;
constexpr int kClockCountsPerSecond = 4;
// Whole blocks only; eepromBlock refuses block numbers from this value on.
constexpr int kEepromBlocks = ActuatorModel::kEepromSize / kBlockDataSize;
}  // namespace

// Bytes 0-4 of the frame are the header, so the function code is byte 5 and the four parameters
// are bytes 6-9.
struct ActuatorSim::Request {
    std::uint8_t function, p6, p7, p8, p9;
    explicit Request(const QByteArray& f)
        : function(u8(f, 5)), p6(u8(f, 6)), p7(u8(f, 7)), p8(u8(f, 8)), p9(u8(f, 9)) {}
    // Address bits 8-11 in the low nibble of the code, bits 0-7 in byte 6.
    int address() const { return ((function & 0x0F) << 8) | p6; }
};

ActuatorSim::ActuatorSim() : PeerSim({{kRequestHeader, kRequestLength}}), clockSetAt_(now()) {}

// Base and start time change together; with the old start time, clockCount would add the time
// already elapsed to the new count.
void ActuatorSim::setClockCount(std::uint32_t count) {
    clockBase_ = count;
    clockSetAt_ = now();
}

// Multiplying before dividing keeps the quarter seconds: 1500 ms give 1500 * 4 / 1000 = 6 counts.
// A negative elapsed time counts as 0.
std::uint32_t ActuatorSim::clockCount() const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now() - clockSetAt_).count();
    // Unsigned arithmetic: the count wraps like the actuator's 32-bit counter.
    return clockBase_ + std::uint32_t(std::max<long long>(ms, 0) * kClockCountsPerSecond / 1000);
}

// Sends b7-b10 as given, for replies that need all four data bytes; good and refuse put p6 in the
// first of them.
void ActuatorSim::answer(const Request& r, std::uint8_t status, std::uint8_t b7, std::uint8_t b8, std::uint8_t b9,
                         std::uint8_t b10) {
    sendReply(makeReply(kReplyHeader, status, r.function, b7, b8, b9, b10));
}

// Byte 7 repeats p6, which leaves three bytes for data.
void ActuatorSim::good(const Request& r, std::uint8_t b8, std::uint8_t b9, std::uint8_t b10) {
    answer(r, status::kGood, r.p6, b8, b9, b10);
}

void ActuatorSim::refuse(const Request& r, std::uint8_t status) { answer(r, status, r.p6); }

void ActuatorSim::handleFrame(const QByteArray& frame) {
    const Request r(frame);
    // Checked before anything else, so a frame with a bad checksum leaves the model unchanged.
    if (!requestChecksumGood(frame)) return refuse(r, status::kChecksum);
    // Has to come before the switch: in these families the low nibble is part of the address, so
    // one operation covers many codes.
    if (handleAddressed(r)) return;
    switch (r.function) {
    case 0x01: {
        const std::uint16_t word = model_.controlRegisters[r.p6];
        return good(r, byteOf(word, 0), byteOf(word, 1));
    }
    case 0x03:
    case 0x05:
    case 0x06:
        return controlPoke(r);
    case 0x0B: {
        const auto& v = model_.version;
        return answer(r, status::kGood, std::uint8_t(v[0]), std::uint8_t(v[1]), std::uint8_t(v[2]), std::uint8_t(v[3]));
    }
    case 0x0C:
        return eepromBlock(r);
    case 0x0D:
        if (!model_.applyDefaults(r.p6)) return refuse(r, status::kInvalid);
        return good(r);
    case 0x10:
    case 0x11:
        model_.eepromProtected = r.function == 0x11;
        return good(r);
    case 0x20: {
        const std::uint32_t c = clockCount();
        return answer(r, status::kGood, byteOf(c, 0), byteOf(c, 1), byteOf(c, 2), byteOf(c, 3));
    }
    case 0x29:
        return spool(r);
    case 0x2A:
        return blockStream(r);
    case 0x2B:  // with zero parameters: clears the data logger
        ClearDatalog(model_);
        return good(r);
    case 0x0E:  // display symbols (sub-code 1) or lamps (2)
    case 0x0F:  // display digits
    case 0x17:  // battery test: byte 8 = the battery flags
        // All three codes share the refusal, but only the battery test returns data in byte 8.
        if (!ApplyTestPanelRequest(model_, r.function, r.p6, r.p7, r.p8, r.p9)) return refuse(r, status::kInvalid);
        return good(r, r.function == 0x17 ? model_.batteryFlags : std::uint8_t(0));
    case 0x2F:  // SRAM fill: blocks p6 .. p7 - 1 with the value p8
        FillSram(model_, r.p6, r.p7, r.p8);
        return good(r);
    // Channel 3 and channel 5 codes differ only in the high nibble, so handleOption looks at the
    // low one.
    case 0x31: case 0x32: case 0x33: case 0x37: case 0x38: case 0x3B:
        return handleOption(r, model_.channel3);
    case 0x51: case 0x52: case 0x53: case 0x57: case 0x58: case 0x5B:
        return handleOption(r, model_.channel5);
    case 0x3C: {
        // The parameter number comes high byte first, while its value is returned low byte first:
        // p6 = 0x01 and p7 = 0x2C ask for parameter 300.
        const std::uint16_t parameter = std::uint16_t((r.p6 << 8) | r.p7);
        if (model_.silentParameters.count(parameter) != 0) return;
        // Stepped before the value is looked up, so this reply already carries the moved value.
        if (model_.liveOptionCards && parameter == kCorvascStatusParameter) StepCorvascMonitor(model_);
        const std::uint16_t value = model_.optionParameters.value(std::uint16_t((r.p6 << 8) | r.p7), 0);
        return good(r, r.p7, byteOf(value, 0), byteOf(value, 1));
    }
    case 0x59:
        return good(r, model_.zrtSpeed, model_.zrtCurrent, model_.zrtTemperature);
    case 0x5A:
        return good(r, byteOf(model_.zrtStatus, 0), byteOf(model_.zrtStatus, 1));
    case 0xEA:
        if (r.p6 > 2) return refuse(r, status::kInvalid);
        model_.modemMode = r.p6;
        return good(r);
    default:
        return refuse(r, status::kInvalid);
    }
}

// The families whose code carries address bits: EEPROM pokes and the RAM peeks and pokes.
bool ActuatorSim::handleAddressed(const Request& r) {
    auto& ram = model_.ram;
    // Addresses wrap at the end of RAM: a three-byte peek at 0xFFF reads 0xFFF, 0x000 and 0x001.
    const auto at = [&](int address) -> std::uint8_t& { return ram[std::size_t(address % ActuatorModel::kRamSize)]; };
    // For example, code 0xA1 with p6 = 0x05 addresses 0x105.
    const int a = r.address();
    switch (r.function & 0xF0) {
    case 0x80:
        eepromPoke(r);
        return true;
    case 0xA0:
        good(r, at(a), at(a + 1), at(a + 2));
        return true;
    case 0xB0:
        at(a) = r.p7;
        at(a + 1) = r.p8;
        at(a + 2) = r.p9;
        // Runs after all three bytes are stored, so a calibration update sees the complete write
        // and not a half-changed value.
        for (int i = 0; i < 3; ++i) model_.ramWritten(a + i);
        good(r, at(a), at(a + 1), at(a + 2));
        return true;
    case 0xC0:
        at(a) = r.p7;
        model_.ramWritten(a);
        good(r, at(a));
        return true;
    case 0xF0:
        // A setting-tool key code: byte 8 holds the pressed keys.
        ApplyToolKeys(model_, r.p8);
        good(r);
        return true;
    default:
        return false;
    }
}

void ActuatorSim::handleOption(const Request& r, OptionChannel& channel) {
    auto& regs = channel.registers;
    // The cast wraps the register number at 256, so a read of three from 0xFF goes on with 0x00
    // and 0x01.
    const auto reg = [&](int offset) -> std::uint8_t& { return regs[std::uint8_t(r.p6 + offset)]; };
    // A module that does not answer: no reply at all, as on the line.
    const bool silentRegister = channel.silentRegisters.count(r.p6) != 0;
    switch (r.function & 0x0F) {
    case 0x01:
        if (silentRegister) return;
        if (model_.liveOptionCards && r.p6 == kTrevolantStatusRegister) StepTrevolantMonitor(channel);
        return good(r, reg(0));
    case 0x02:
        // Only the first register decides: with 0x10 silent, a read from 0x0F still answers and
        // includes 0x10.
        if (silentRegister) return;
        if (model_.liveOptionCards && r.p6 == kProfibusErrorRegister) StepProfibusMonitor(channel);
        return good(r, reg(0), reg(1), reg(2));
    case 0x03:
        if (channel.fixedRegisters.count(r.p6) == 0) reg(0) = r.p7;
        return good(r, reg(0));
    case 0x0B: {
        // The probe: the ident's four bytes in reply bytes 7-10; no module, no reply.
        if (!channel.ident) return;
        const auto& id = *channel.ident;
        return answer(r, status::kGood, id[0], id[1], id[2], id[3]);
    }
    case 0x07: {
        if (channel.silentWords.count(r.p6) != 0) return;
        const std::uint16_t word = channel.eepromWords[r.p6];
        return good(r, byteOf(word, 0), byteOf(word, 1));
    }
    // handleFrame passes on six codes per channel and five have a case above. A code added there
    // without its own case here would write an EEPROM word.
    default: {  // 0x08
        channel.eepromWords[r.p6] = std::uint16_t(r.p7 | (r.p8 << 8));
        const std::uint16_t word = channel.eepromWords[r.p6];
        return good(r, byteOf(word, 0), byteOf(word, 1));
    }
    }
}

void ActuatorSim::controlPoke(const Request& r) {
    const auto operand = std::uint16_t(r.p7 | (r.p8 << 8));
    std::uint16_t& word = model_.controlRegisters[r.p6];
    if (r.function == 0x03) word = operand;
    if (r.function == 0x05) word |= operand;
    if (r.function == 0x06) word &= operand;
    // The reply repeats the operand, not the resulting register. With 0x0003 stored, function 0x05
    // and operand 0x0004 leave 0x0007 but return 0x04, 0x00; function 0x01 reads the result.
    good(r, r.p7, r.p8, 0);
}

void ActuatorSim::eepromPoke(const Request& r) {
    const int a = r.address();
    // 512 bytes need nine address bits, hence only codes 0x80 and 0x81. Two bytes are written, so
    // the last valid start is 510.
    if (r.function > 0x81 || a + 1 >= ActuatorModel::kEepromSize || model_.eepromProtected)
        return refuse(r, status::kEeprom);
    model_.eeprom[std::size_t(a)] = r.p7;
    model_.eeprom[std::size_t(a + 1)] = r.p8;
    good(r, model_.eeprom[std::size_t(a)], model_.eeprom[std::size_t(a + 1)]);
}

void ActuatorSim::eepromBlock(const Request& r) {
    // Keeps the slice below inside the EEPROM array.
    if (r.p6 >= kEepromBlocks) return refuse(r, status::kRefused);
    if (!sendReply(makeReply(kReplyHeader, status::kGood, r.function, r.p6))) return;
    const auto data = QByteArrayView(model_.eeprom).sliced(r.p6 * kBlockDataSize, kBlockDataSize);
    sendMessage(QByteArray("EPROM") + dataBlock(r.p6, data));
}

void ActuatorSim::blockStream(const Request& r) {
    if (!sendReply(makeReply(kReplyHeader, status::kGood, r.function, r.p6))) return;
    const int count = blockStreamLength(r.p7 + 1);
    for (int i = 0; i < count; ++i) {
        // The block number wraps after 0xFF, so it stays a valid index into the 256 log blocks.
        const auto number = std::uint8_t(r.p6 + i);
        sendMessage(QByteArray("BLOCK") + dataBlock(number, QByteArrayView(model_.logBlocks[number])));
    }
}

void ActuatorSim::spool(const Request& r) {
    // 0 stops the run; 1 and 2 start one.
    if (r.p6 > 2) return refuse(r, status::kInvalid);
    spooling_ = r.p6 != 0;
    if (spooling_) statusStream_.start(r.p6, std::uint16_t(r.p7 | r.p8 << 8));
    nextSpool_ = now() + std::chrono::milliseconds(kSpoolIntervalMs);
    const bool firstNow = spooling_ && statusStream_.firstWithReply;
    // Must be set before good sends the reply it applies to; the first status message then follows
    // that reply.
    if (firstNow) faults().mergeNextReply = true;
    good(r);
    if (firstNow) spoolTick();
}

// "SPOOL", the run's message counter (low byte first), the five status bytes, position %, torque %, temperature,
// display digits 4 to 1, icons, annunciators, lamps, then the sum of bytes 0-21.
QByteArray ActuatorSim::spoolMessage(std::uint16_t counter) const {
    const LiveStatus& s = model_.live;
    QByteArray m("SPOOL");
    for (const std::uint8_t b : {byteOf(counter, 0), byteOf(counter, 1), s.status[0], s.status[1], s.status[2],
                                 s.status[3], s.status[4], s.positionPercent, s.torquePercent, s.temperature,
                                 s.lcdDigits[3], s.lcdDigits[2], s.lcdDigits[1], s.lcdDigits[0], s.lcdIcons,
                                 s.lcdAnnunciators, s.ledFlags})
        m.append(char(b));
    unsigned sum = 0;
    // The cast keeps bytes from 0x80 up positive where char is signed. The sum is cut to eight
    // bits: "SPOOL" alone adds up to 397, giving 0x8D.
    for (const char c : m) sum += std::uint8_t(c);
    m.append(char(std::uint8_t(sum)));
    return m;
}

void ActuatorSim::spoolTick() {
    // next runs before spoolMessage reads the live status.
    sendMessage(spoolMessage(statusStream_.next(model_.live)));
    if (!statusStream_.running()) spooling_ = false;  // a run with a time-out has sent its last
}

// The earlier of the base class's deadline and the next status message, or just the former when no
// run is active.
std::optional<PeerSim::Clock::time_point> ActuatorSim::timerDue() const {
    const std::optional<Clock::time_point> pause = PeerSim::timerDue();
    if (!spooling_) return pause;
    return pause ? std::min(*pause, nextSpool_) : nextSpool_;
}

void ActuatorSim::timerFired(Clock::time_point now) {
    PeerSim::timerFired(now);
    // The timer may have fired for the base class's deadline, before a status message is due.
    if (!spooling_ || now < nextSpool_) return;
    spoolTick();
    // The next message keeps to the 250 ms grid unless the runner fell more than a period behind.
    nextSpool_ += std::chrono::milliseconds(kSpoolIntervalMs);
    // With a message due at 1000 ms, firing at 1100 keeps the next at 1250; firing at 1300 moves
    // it to 1550. Missed messages are not sent in a burst.
    if (nextSpool_ <= now) nextSpool_ = now + std::chrono::milliseconds(kSpoolIntervalMs);
}

}  // namespace sim
