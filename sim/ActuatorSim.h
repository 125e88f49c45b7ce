#pragma once
#include <cstdint>

#include "sim/ActuatorModel.h"
#include "sim/ActuatorStatusStream.h"
#include "sim/PeerSim.h"

namespace sim {

// A simulated actuator: takes "HHC02" requests and answers with "ZR201" replies, and sends the
// "BLOCK", "EPROM" and "SPOOL" streams. Reply byte 6 echoes the function and byte 7 the
// request's byte 6, except in the four-byte replies (0x0B, 0x20) whose bytes 7-10 are data.
//
// Functions answered (anything else gets status '*'; a request with a wrong checksum gets '#'):
//   0x01 control register peek: bytes 8, 9 = the word, low byte first.
//   0x03, 0x05, 0x06 control register poke, OR-poke, AND-poke with the word in bytes 7, 8: the
//        reply carries the operand (bytes 8-10 = low, high, 0), as the program checks it; the
//        register's new value is read back with 0x01.
//   0x0B version: bytes 7-10 = the four version characters.
//   0x0C EEPROM block 0-3: the reply, then one "EPROM" message; other blocks get '?'.
//   0x10, 0x11 unprotect and protect the EEPROM.
//   0x20 clock: bytes 7-10 = the clock count, low byte first. The clock runs at four counts a
//        second from the count last set.
//   0x29 live status: sub-code (byte 6) 0x01 or 0x02 starts "SPOOL" messages, 0x00 stops them;
//        other sub-codes get '*'. The messages count from 1 in each run; with time-out (0x02)
//        the run ends after the count in bytes 7 (low) and 8 (ActuatorStatusStream.h).
//   0x2A data-logger blocks: byte 6 the first block, byte 7 the number of further blocks; the
//        reply, then one "BLOCK" message per block, back to back (block numbers wrap past 0xFF).
//        Byte 8 (0 or 0xFF by the program's software generation) changes nothing here.
//   0x0E display symbols (byte 6 = 1, bytes 7-8) or lamps (byte 6 = 2, byte 7), 0x0F display
//        digits (bytes 6-9), 0x17 battery test (reply byte 8 = the battery flags): ActuatorTestPanel.h.
//   0x2B clears the data logger (ActuatorDatalog.h); 0x2F fills data-logger blocks byte 6 to
//        byte 7 - 1 with the value in byte 8.
//   0x31/0x51 option register peek (byte 8), 0x32/0x52 three registers (bytes 8-10, the
//        register numbers wrap past 0xFF), 0x33/0x53 option register poke (byte 8 = the value;
//        a register the model marks fixed keeps its value and the reply carries it).
//   0x37/0x57 option EEPROM word peek, 0x38/0x58 poke: bytes 8, 9 = the word, low byte first.
//        The option card's EEPROM has no protection of its own.
//        Peeks at a register or word that the model marks silent get no reply.
//   0x3B/0x5B option probe: bytes 7-10 = the fitted module's ident (letter and three version
//        characters); no reply at all when no module is fitted on that channel.
//   0x3C option parameter read: bytes 6, 7 the parameter number (high byte first); reply bytes
//        9, 10 = its value, low byte first. The value bytes of the request are not used.
//        A parameter the model marks silent gets no reply. With the demo cards live, a read of
//        the status word (0x200) first moves the two-wire network card's position one step, and
//        a three-register read at 14 first moves the Profibus card's (OptionCardDemo.h).
//   0x59 part-turn monitor: bytes 8-10 = speed, current, temperature. 0x5A part-turn status:
//        bytes 8, 9 = status bits 0-7, 8-15.
//   0x80-0x81 EEPROM two-byte poke at (address bit 8 in the code, byte 6), reply bytes 8, 9 =
//        the two bytes read back. Refused with 'E' while protected, and for a pair that does not
//        lie within the 512 bytes (codes 0x82-0x8F, or address 0x1FF).
//   0xA0-0xAF three-byte RAM peek, 0xB0-0xBF three-byte RAM poke (bytes 8-10 read back),
//        0xC0-0xCF one-byte RAM poke (byte 8 read back): address bits 8-11 in the code's low
//        nibble, bits 0-7 in byte 6; three-byte accesses wrap past the end of RAM.
//   0xEA modem mode 0-2 in byte 6; other modes get '*'.
//   0xF0-0xFF setting-tool key codes: byte 8 = the pressed keys; the display RAM follows
//        (ActuatorDisplay.h).
class ActuatorSim : public PeerSim {
public:
    static constexpr int kSpoolIntervalMs = 250;

    ActuatorSim();

    ActuatorModel& model() { return model_; }
    const ActuatorModel& model() const { return model_; }

    void setClockCount(std::uint32_t count);
    std::uint32_t clockCount() const;

    bool spooling() const { return spooling_; }
    // The live status stream: its run, and whether the status moves and the valve alarm is on.
    ActuatorStatusStream& statusStream() { return statusStream_; }
    // Sends the next "SPOOL" message now (tests call it instead of waiting for the timer).
    void spoolTick();

    // While spooling, a runner calls timerFired every 250 ms; also when a paused output resumes.
    std::optional<Clock::time_point> timerDue() const override;
    void timerFired(Clock::time_point now) override;

protected:
    void handleFrame(const QByteArray& frame) override;

private:
    struct Request;
    void answer(const Request& r, std::uint8_t status, std::uint8_t b7, std::uint8_t b8 = 0, std::uint8_t b9 = 0,
                std::uint8_t b10 = 0);
    void good(const Request& r, std::uint8_t b8 = 0, std::uint8_t b9 = 0, std::uint8_t b10 = 0);
    void refuse(const Request& r, std::uint8_t status);
    bool handleAddressed(const Request& r);
    void handleOption(const Request& r, OptionChannel& channel);
    void controlPoke(const Request& r);
    void eepromPoke(const Request& r);
    void eepromBlock(const Request& r);
    void blockStream(const Request& r);
    void spool(const Request& r);
    QByteArray spoolMessage(std::uint16_t counter) const;

    ActuatorModel model_;
    std::uint32_t clockBase_ = 0;
    Clock::time_point clockSetAt_;
    bool spooling_ = false;
    ActuatorStatusStream statusStream_;
    Clock::time_point nextSpool_;
};

}  // namespace sim
