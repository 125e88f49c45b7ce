#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

#include "sim/PeerSim.h"
#include "sim/SettingToolStore.h"

namespace sim {

// A simulated hand-held setting tool: takes "PC2ST" requests and answers with "ST2PC" replies,
// sends the "FILE" and "LOGG" streams, and takes configuration records and programs.
//
// Functions answered (anything else gets status '*'; a request with a wrong checksum gets '#';
// reply byte 7 echoes request byte 6 unless it carries data as said here):
//   0x01 configuration of slot 1-10 (byte 6): bytes 7-10 = the stored version characters, then
//        one 534-byte "FILE" message: "FILE", 0, the slot, the 4 version characters, then the
//        image as four blocks numbered 0-3: the blocks of the record it came in, as they came,
//        for a configuration the program sent (their CRC covers the 128 image bytes alone), else
//        data blocks (CRC over block number and data). An empty or unknown slot gets '?'.
//   0x03 datalog file 1-4 (byte 6), block n (byte 7): no reply frame; the tool answers with one
//        "LOGG" chunk ("LOGG", the file number, the sequence number, the data), whose header
//        raises the program's reply flag. The sequence number is the block number, so a transfer
//        runs 1, 2, 3, ... and block 1 starts it afresh. 30 ms after the chunk of the file's last
//        block the tool sends one more chunk of the same length repeating that number: the end of the
//        transfer, which stores nothing and lowers the reply flag its header raised. Blocks
//        follow the program's lengths: block 1 = the first 528 bytes (version and
//        configuration), then 512 bytes a block, the last one shorter (341 in the small format,
//        402 in the big one), unless a fixed chunk length is set. An empty file or a block
//        beyond the last gets a '?' reply.
//   0x05 upload into slot 1-10 (byte 6): byte 7 = the slot; the tool then takes the 535-byte
//        configuration record ("CONF", 0, slot, "D", 4 version characters, four blocks of block
//        number, 128 image bytes and the CRC of those 128 bytes). A record whose slot or CRCs are
//        wrong is dropped and sets the error bit of the status; a good one is stored with its
//        blocks and clears it. Bytes that do not start with "CONF" end the wait and are read as
//        requests again.
//   0x06 program load of N bytes (bytes 7-9, low byte first): bytes 7-9 = 0 when 1 <= N <= 126976,
//        else 0xFF 0xFF 0xFF and nothing starts. The old program is erased when a load starts.
//        Then each "PROG" frame (offset from 1, low byte first) is followed by the chunk: 512
//        bytes, or what remains for the last. Each chunk is answered "P-OK ", the last "P-END"
//        (the program is then stored). "P-ERR" answers a "PROG" frame whose offset is not the
//        next one expected or that comes without a load, and ends the load.
//   0x0B version: bytes 7-10. 0x70 format: byte 8 = format, byte 9 = status.
//   0x71 slot table: byte 7 = slots 1-8, byte 8 = slots 9-10, byte 10 = datalog files 1-4.
//   0x72 program: bytes 7-9 = the stored program's length, low byte first (0 when none).
//   0x80 format command, the new format in byte 7 (see SettingToolStore::setFormat); clears the
//        error bit; reply byte 8 = format, byte 9 = status.
// Requests that name files (0x01, 0x03, 0x05) are refused with '?' in the program partition.
class SettingToolSim : public PeerSim {
public:
    SettingToolSim();

    SettingToolStore& store() { return store_; }
    const SettingToolStore& store() const { return store_; }

    // Data bytes of every "LOGG" chunk; 0 (the default) chooses them by block as above.
    void setLogChunkLength(int length) { logChunkLength_ = length; }
    // The chunk with this index (0 = the first of a load) is answered "P-ERR", once.
    void failProgramChunk(int index) { failChunk_ = index; }
    // The program chunks are taken but never answered (a tool that stops answering).
    void setProgramAnswersSilent(bool silent) { silentProgram_ = silent; }
    // The next `times` chunks of datalog block `block` go out cut short after their header and
    // a few data bytes (a chunk lost on the line).
    void cutLogBlock(int block, int times) {
        cutBlock_ = block;
        cutTimes_ = times;
    }
    // The next chunk of datalog block `block` goes out `delay` late (a tool that answers late).
    void delayLogBlock(int block, std::chrono::milliseconds delay) {
        delayBlock_ = block;
        delay_ = delay;
    }

    std::optional<Clock::time_point> timerDue() const override;
    void timerFired(Clock::time_point now) override;
    bool programLoadActive() const { return load_.active; }

protected:
    void handleFrame(const QByteArray& frame) override;
    void handleRaw(const QByteArray& unit) override;
    void rawRefused() override { rawUse_ = RawUse::None; }

private:
    struct Request;
    enum class RawUse { None, ConfigRecord, ProgramChunk };
    struct ProgramLoad {
        bool active = false;
        int length = 0;
        QByteArray data;
        int chunks = 0;
    };

    void answer(const Request& r, std::uint8_t status, std::uint8_t b7, std::uint8_t b8 = 0, std::uint8_t b9 = 0,
                std::uint8_t b10 = 0);
    void refuse(const Request& r, std::uint8_t status);
    void extractConfiguration(const Request& r);
    QByteArray recordBlock(std::uint8_t number, QByteArrayView block);
    void extractDatalog(const Request& r);
    void upload(const Request& r);
    void startProgramLoad(const Request& r);
    void programHeader(const QByteArray& frame);
    void storeRecord(const QByteArray& record);
    void programChunk(const QByteArray& chunk);
    void endProgramLoad(const char* answer);
    bool filesPartition() const { return !(store_.format & SettingToolStore::kProgramPartition); }
    int logBlockCount(const QByteArray& file) const;
    QByteArray logBlock(const QByteArray& file, int block) const;
    void sendLogChunk(QByteArray chunk);

    SettingToolStore store_;
    int logChunkLength_ = 0;
    int cutBlock_ = 0;
    int cutTimes_ = 0;
    int delayBlock_ = 0;
    std::chrono::milliseconds delay_{0};
    bool silentProgram_ = false;
    // Chunks held back by a delay, with the time each goes out.
    std::deque<std::pair<Clock::time_point, QByteArray>> late_;
    RawUse rawUse_ = RawUse::None;
    int uploadSlot_ = 0;
    ProgramLoad load_;
    std::optional<int> failChunk_;
};

}  // namespace sim
