/*
 * Serves configurations, datalogs and one program from a store, and takes uploads into it. Whole
 * frames come in through handleFrame and announced raw data through handleRaw; rawUse_, with
 * uploadSlot_ or load_, carries what the earlier frame said over to that data. Log chunks that
 * must go out later wait in late_ until timerFired releases them. A program load has to alternate
 * a header frame and its chunk, and the store gets the new program only after the last chunk.
 */
#include "sim/SettingToolSim.h"

#include "sim/Crc16.h"
#include "sim/DataBlock.h"

#include <algorithm>

namespace sim {

namespace {
constexpr char kRequestHeader[] = "PC2ST";
constexpr char kReplyHeader[] = "ST2PC";
constexpr char kProgHeader[] = "PROG";
constexpr int kRequestLength = 11;
constexpr int kProgFrameLength = 7;
// The 11 bytes before the blocks plus four blocks of 131 (number, 128 data bytes, two CRC bytes):
// 11 + 4 * 131 = 535.
constexpr int kConfigRecordLength = 535;
constexpr int kRecordBlocksAt = 11;  // "CONF", 0, slot, "D", 4 version characters
constexpr int kProgramChunk = 512;
constexpr int kFirstLogBlock = 528;  // version characters and the four configuration blocks
constexpr int kLogBlock = 512;
constexpr std::chrono::milliseconds kEndGap{30};
}  // namespace

struct SettingToolSim::Request {
    std::uint8_t function, p6, p7, p8, p9;
    explicit Request(const QByteArray& f)
        : function(u8(f, 5)), p6(u8(f, 6)), p7(u8(f, 7)), p8(u8(f, 8)), p9(u8(f, 9)) {}
};

SettingToolSim::SettingToolSim()
    : PeerSim({{kRequestHeader, kRequestLength}, {kProgHeader, kProgFrameLength}}) {}

void SettingToolSim::answer(const Request& r, std::uint8_t status, std::uint8_t b7, std::uint8_t b8, std::uint8_t b9,
                            std::uint8_t b10) {
    sendReply(makeReply(kReplyHeader, status, r.function, b7, b8, b9, b10));
}

void SettingToolSim::refuse(const Request& r, std::uint8_t status) { answer(r, status, r.p6); }

void SettingToolSim::handleFrame(const QByteArray& frame) {
    // Split off before a Request is built: this frame is 7 bytes long and holds an offset where a
    // request has its function and parameters.
    if (frame.startsWith(kProgHeader)) return programHeader(frame);
    const Request r(frame);
    if (!requestChecksumGood(frame)) return refuse(r, status::kChecksum);
    const auto& v = store_.version;
    switch (r.function) {
    case 0x01:
        return extractConfiguration(r);
    case 0x03:
        return extractDatalog(r);
    case 0x05:
        return upload(r);
    case 0x06:
        return startProgramLoad(r);
    case 0x0B:
        return answer(r, status::kGood, std::uint8_t(v[0]), std::uint8_t(v[1]), std::uint8_t(v[2]), std::uint8_t(v[3]));
    case 0x70:
        return answer(r, status::kGood, r.p6, store_.format, store_.status);
    case 0x71:
        return answer(r, status::kGood, store_.configBitmapLow(), store_.configBitmapHigh(), 0, store_.datalogBitmap());
    case 0x72: {
        const auto n = std::uint32_t(store_.program.size());
        return answer(r, status::kGood, byteOf(n, 0), byteOf(n, 1), byteOf(n, 2));
    }
    case 0x80:
        // The format changes before the reply is built, so the reply carries the new one.
        store_.setFormat(r.p7);
        store_.status &= std::uint8_t(~SettingToolStore::kStatusError);
        return answer(r, status::kGood, r.p6, store_.format, store_.status);
    default:
        return refuse(r, status::kInvalid);
    }
}

void SettingToolSim::handleRaw(const QByteArray& unit) {
    const RawUse use = rawUse_;
    // Cleared before the unit is handled, so one announcement covers one unit; the next chunk
    // needs a new header frame.
    rawUse_ = RawUse::None;
    if (use == RawUse::ConfigRecord) storeRecord(unit);
    if (use == RawUse::ProgramChunk) programChunk(unit);
}

void SettingToolSim::extractConfiguration(const Request& r) {
    const auto* slot = store_.configuration(r.p6);
    // Two different misses: a null pointer is a slot that does not exist, an empty optional is a
    // slot with nothing stored.
    if (!filesPartition() || !slot || !*slot) return refuse(r, status::kRefused);
    const ToolConfiguration& c = **slot;
    const auto& v = c.version;
    if (!sendReply(makeReply(kReplyHeader, status::kGood, r.function, std::uint8_t(v[0]), std::uint8_t(v[1]),
                             std::uint8_t(v[2]), std::uint8_t(v[3]))))
        return;
    QByteArray message("FILE");
    message.append(char(0)).append(char(r.p6)).append(v.data(), 4);
    const QByteArrayView image(c.image);
    for (int k = 0; k < 4; ++k) {
        message += c.recordBlocks.isEmpty()
                       ? dataBlock(std::uint8_t(k), image.sliced(k * kBlockDataSize, kBlockDataSize))
                       : recordBlock(std::uint8_t(k), QByteArrayView(c.recordBlocks).sliced(k * kDataBlockSize, kDataBlockSize));
    }
    sendMessage(message);
}

// A block of a stored record as it came, with the block faults applied as to a data block: a
// misnumbered block (its CRC, over the data alone, still matching) or a spoiled CRC.
QByteArray SettingToolSim::recordBlock(std::uint8_t number, QByteArrayView block) {
    QByteArray out = block.toByteArray();
    PeerFaults& f = faults();
    // Each misnumbering happens once: block 2 goes out as 3, and the CRC fault is not tried on
    // that block.
    if (f.misnumberedBlock == number) {
        f.misnumberedBlock.reset();
        out[0] = char(number + 1);
    } else {
        spoilCrcIfDue(out, number);
    }
    return out;
}

int SettingToolSim::logBlockCount(const QByteArray& file) const {
    // Rounds up. A 1100-byte file in chunks of 512 gives (1100 + 511) / 512 = 3. With the default
    // lengths, 572 bytes follow block 1 and fill two more, again 3; there even an empty file
    // counts as one block.
    if (logChunkLength_ > 0) return int((file.size() + logChunkLength_ - 1) / logChunkLength_);
    const qsizetype rest = std::max<qsizetype>(file.size() - kFirstLogBlock, 0);
    return 1 + int((rest + kLogBlock - 1) / kLogBlock);
}

// Block n (from 1) of a datalog file; with a fixed chunk length the last one is zero-padded.
QByteArray SettingToolSim::logBlock(const QByteArray& file, int block) const {
    if (logChunkLength_ > 0) {
        QByteArray bytes = file.mid(qsizetype(block - 1) * logChunkLength_, logChunkLength_);
        return bytes.leftJustified(logChunkLength_, '\0');
    }
    if (block == 1) return file.left(kFirstLogBlock).leftJustified(kFirstLogBlock, '\0');
    // Block 2 starts at 528 and block 3 at 1040, so a 1100-byte file ends with a block of 60
    // bytes, which is not padded.
    return file.mid(kFirstLogBlock + qsizetype(block - 2) * kLogBlock, kLogBlock);
}

void SettingToolSim::extractDatalog(const Request& r) {
    const auto* file = store_.datalog(r.p6);
    if (!filesPartition() || !file || !*file) return refuse(r, status::kRefused);
    const QByteArray bytes = SettingToolStore::datalogBytes(**file);
    const int last = logBlockCount(bytes);
    if (r.p7 < 1 || r.p7 > last) return refuse(r, status::kRefused);
    const QByteArray data = logBlock(bytes, r.p7);
    QByteArray header("LOGG");
    header.append(char(r.p6)).append(char(r.p7));
    if (cutTimes_ > 0 && cutBlock_ == r.p7) {
        --cutTimes_;
        // Returns before the end of the transfer is queued, so a cut last block is not followed by
        // the closing chunk.
        return sendLogChunk(header + data.left(10));
    }
    sendLogChunk(header + data);
    // The end of the transfer follows the last block after a short gap.
    if (r.p7 == last) late_.emplace_back(now() + kEndGap, header + QByteArray(data.size(), '\0'));
}

void SettingToolSim::sendLogChunk(QByteArray chunk) {
    const int block = u8(chunk, 5);
    if (delayBlock_ == block && delay_.count() > 0) {
        late_.emplace_back(now() + delay_, std::move(chunk));
        // Blocks count from 1, so 0 matches none.
        delayBlock_ = 0;  // once
        return;
    }
    sendMessage(chunk);
}

std::optional<LinePeer::Clock::time_point> SettingToolSim::timerDue() const {
    if (late_.empty()) return std::nullopt;
    return late_.front().first;
}

void SettingToolSim::timerFired(Clock::time_point now) {
    while (!late_.empty() && late_.front().first <= now) {
        sendMessage(late_.front().second);
        late_.pop_front();
    }
}

void SettingToolSim::upload(const Request& r) {
    // An empty slot is accepted here, unlike in extraction, because the record is about to fill
    // it.
    if (!filesPartition() || !store_.configuration(r.p6)) return refuse(r, status::kRefused);
    if (!sendReply(makeReply(kReplyHeader, status::kGood, r.function, r.p6))) return;
    uploadSlot_ = r.p6;
    rawUse_ = RawUse::ConfigRecord;
    expectRaw(kConfigRecordLength, "CONF");
}

// Takes the record when its slot and the CRCs of its four blocks are right.
void SettingToolSim::storeRecord(const QByteArray& record) {
    // The record is built in a local copy and assigned only when every check has passed, so a bad
    // one leaves the slot as it was.
    bool good = u8(record, 5) == uploadSlot_;
    ToolConfiguration c;
    for (int i = 0; i < 4; ++i) c.version[std::size_t(i)] = record.at(7 + i);
    for (int k = 0; k < 4 && good; ++k) {
        // Blocks start at 11, 142, 273 and 404. In each, the number is at 0, the data at 1 to 128
        // and the CRC at 129 and 130, low byte first.
        const qsizetype at = kRecordBlocksAt + qsizetype(k) * kDataBlockSize;
        const QByteArrayView data = QByteArrayView(record).sliced(at + 1, kBlockDataSize);
        const std::uint16_t crc = crc16(data);
        good = u8(record, at) == k && u8(record, at + 129) == byteOf(crc, 0) && u8(record, at + 130) == byteOf(crc, 1);
        std::copy(data.begin(), data.end(), c.image.begin() + k * kBlockDataSize);
    }
    if (good) {
        // Kept beside the image so that a later extraction can send the blocks back with their own
        // CRCs.
        c.recordBlocks = record.mid(kRecordBlocksAt, 4 * kDataBlockSize);
        *store_.configuration(uploadSlot_) = c;
        store_.status &= std::uint8_t(~SettingToolStore::kStatusError);
    } else {
        store_.status |= SettingToolStore::kStatusError;
    }
}

void SettingToolSim::startProgramLoad(const Request& r) {
    const int length = r.p7 | (r.p8 << 8) | (r.p9 << 16);
    // A bad length is reported in the data bytes under a good status, and a load already active
    // stays as it is.
    if (length < 1 || length > SettingToolStore::kProgramCapacity) return answer(r, status::kGood, 0xFF, 0xFF, 0xFF);
    if (!sendReply(makeReply(kReplyHeader, status::kGood, r.function, 0, 0, 0))) return;
    // From here until the last chunk the store holds no program, so a load that fails leaves it
    // empty.
    store_.program.clear();
    load_ = ProgramLoad{true, length, {}, 0};
}

void SettingToolSim::programHeader(const QByteArray& frame) {
    const int offset = u8(frame, 4) | (u8(frame, 5) << 8) | (u8(frame, 6) << 16);
    // Offsets count from 1: the first header must say 1, and the one after 512 bytes 513. A
    // repeated or skipped offset ends the load.
    if (!load_.active || offset != load_.data.size() + 1) return endProgramLoad("P-ERR");
    rawUse_ = RawUse::ProgramChunk;
    // A program of 1000 bytes comes as 512 and then 488.
    expectRaw(std::min<int>(kProgramChunk, load_.length - int(load_.data.size())));
}

void SettingToolSim::programChunk(const QByteArray& chunk) {
    load_.data += chunk;
    // The count goes up on every chunk, whether or not a failure is set; an empty failChunk_
    // equals no index.
    if (failChunk_ == load_.chunks++) {
        failChunk_.reset();
        return endProgramLoad("P-ERR");
    }
    // Leaves before the length check, so a silent load stays active and its program is not stored
    // even when complete.
    if (silentProgram_) return;
    if (load_.data.size() < load_.length) return sendMessage("P-OK ");
    store_.program = load_.data;
    endProgramLoad("P-END");
}

void SettingToolSim::endProgramLoad(const char* answer) {
    // Success and failure both end here, and a further header is refused until a new load starts.
    load_ = ProgramLoad{};
    sendMessage(answer);
}

}  // namespace sim
