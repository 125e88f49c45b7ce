#include "app/pages/datalog/DfgFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "app/pages/datalog/DatalogDecode.h"
#include "platform/AnsiText.h"

namespace DfgFile {

namespace {

constexpr char kTab = 0x09;
constexpr char kCr = 0x0D;
constexpr char kEof = 0x1A;
constexpr int kDateChars = 24;
constexpr int kFillSpaces = 37;
constexpr int kPointerBlock = 0xE0;
constexpr int kLastEventLogBlock = 0x7F;  // the event log: 128 blocks of eight records
// No data-log file comes near this; anything larger is not one.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;

bool isDecodedBlock(int n) { return (n >= 0xC0 && n <= 0xC7) || (n >= 0xD0 && n <= 0xDF) || n == 0xF0; }

QByteArray digits12(long long value) {
    if (value < 0) return '-' + QByteArray::number(-value).rightJustified(11, '0');
    return QByteArray::number(value).rightJustified(12, '0');
}

QByteArray fitted(const QByteArray& bytes, int width) { return bytes.leftJustified(width, ' ', true); }

QString withFile(const QString& text, const QString& path) {
    return text + QStringLiteral("\nFile: ") + path;
}

// A Sync or rtc field as the writers make it: 12 digits, or a "-" and 11 digits. Every data-log
// header starts with two of them; other files' first bytes almost never look like that.
bool isClockField(const QByteArray& field) {
    if (field.size() != 12) return false;
    const qsizetype first = field.startsWith('-') ? 1 : 0;
    return std::all_of(field.begin() + first, field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The leading number of a field, as the fields are written: optional blanks and sign, digits.
double leadingNumber(const QByteArray& field) {
    int i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
    double value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10 + (field[i] - '0');
    return negative ? -value : value;
}

// Reads the header fields in order; every unexpected separator is noted, reading goes on.
class HeaderReader {
public:
    HeaderReader(const QByteArray& bytes, DfgVariant variant) : bytes_(bytes), variant_(variant) {}

    bool truncated = false;
    QStringList mismatches;

    QByteArray take(int n) {
        if (pos_ + n > bytes_.size()) {
            truncated = true;
            pos_ = int(bytes_.size());
            return QByteArray(n, '\0');
        }
        const QByteArray out = bytes_.mid(pos_, n);
        pos_ += n;
        return out;
    }
    void expect(char wanted, const char* after) {
        const std::uint8_t got = std::uint8_t(take(1)[0]);
        if (!truncated && got != std::uint8_t(wanted))
            mismatches << QStringLiteral(" Unexpected Byte in header%1: %2").arg(QLatin1String(after)).arg(got);
    }
    // The date text: the data-logger page reads up to the next TAB (at most 30 bytes), the event
    // monitor a fixed field and its TAB.
    QByteArray dateField() {
        if (variant_ == DfgVariant::EventMonitor) {
            QByteArray field = take(kDateChars);
            expect(kTab, " after Datstr");
            return field;
        }
        QByteArray field;
        while (field.size() < 30 && !truncated) {
            const char c = take(1)[0];
            if (truncated) break;
            if (c == kTab) return field;
            field += c;
        }
        return field;
    }
    int position() const { return pos_; }

private:
    const QByteArray& bytes_;
    DfgVariant variant_;
    int pos_ = 0;
};

// What a data log cut short holds, kind by kind, beside what a whole one holds: the event blocks
// (how many a whole log has is known from its pointer block, when the file holds it), the pointer,
// the starts, the torque and the statistics blocks. Each kind is counted over the blocks its
// whole-log figure counts: the event log is blocks 0x00-0x7F, whose last written block the pointer
// names (the further blocks 0x80-0xBF that a later generation's log may carry are no part of it).
// Each block counts once, however often its record comes.
QString PartLogNotice(const DfgContents& c) {
    const auto held = [&c](int first, int last) {
        int n = 0;
        for (int b = first; b <= last; ++b) n += c.present.test(std::size_t(b)) ? 1 : 0;
        return n;
    };
    QString events = QStringLiteral("Event Blocks:%1").arg(held(0x00, kLastEventLogBlock));
    if (c.pointerPresent) {
        const std::vector<int> whole = BlocksToWrite(c.pointer, DfgVariant::DatalogPage);
        const auto wholeEvents =
            std::count_if(whole.begin(), whole.end(), [](int b) { return b <= kLastEventLogBlock; });
        events += QStringLiteral(" (a whole log has %1)").arg(wholeEvents);
    }
    const auto kind = [&held](const char* name, int first, int last) {
        return QStringLiteral("%1:%2 (a whole log has %3)").arg(QLatin1String(name)).arg(held(first, last)).arg(last - first + 1);
    };
    return QStringLiteral("File loaded, but not a whole data log.  ") +
           QStringList{events, kind("Pointer Blocks", kPointerBlock, kPointerBlock), kind("Starts Blocks", 0xC0, 0xC7),
                       kind("Torque Blocks", 0xD0, 0xDF), kind("Statistics Blocks", 0xF0, 0xF0)}
               .join(QStringLiteral("  "));
}

bool holdsEveryDecodedBlock(const DfgContents& c) {
    for (int b = 0xC0; b <= 0xFF; ++b)
        if (isDecodedBlock(b) && !c.present.test(std::size_t(b))) return false;
    return true;
}

// Whether the event monitor takes a record of block n (it stops at the first it does not):
// event blocks, the decoded blocks and the pointer block, and blocks 0x81-0xBF from generation 4.
bool AcceptDatalogRecord(int n, int softwareType) {
    if (n <= 0x80 || isDecodedBlock(n) || n == kPointerBlock) return true;
    return n <= 0xBF && softwareType > 3;
}

}  // namespace

QString FileNameField(const QString& path) {
    QString name = path.left(std::max<qsizetype>(0, path.size() - 4)).right(12);
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    if (cut >= 0) name = name.mid(cut + 1);
    return name.rightJustified(12);
}

QString SoftwareText(int softwareType, const QString& mainSoftwareVersion) {
    switch (softwareType) {
    case 1: return QStringLiteral("V101");
    case 2: return QStringLiteral("V102");
    case 3: return QStringLiteral("V103");
    case 4: return mainSoftwareVersion.leftJustified(4, QLatin1Char(' '), true);
    default: return QStringLiteral("V???");
    }
}

int SoftwareTypeOf(const QByteArray& text, DfgVariant variant) {
    const QByteArray t = fitted(text, 4);
    const QByteArray generation3 = variant == DfgVariant::EventMonitor ? "345" : "3456";
    if (t.startsWith("V10") && generation3.contains(t[3])) return 3;
    if (t == "V102" || t == "JNPA") return 2;
    if (t[0] == 'V' && QByteArray("MU2345").contains(t[1])) return 4;
    return 1;
}

SyncFields ComputeSync(double clockCount, const QDateTime& pcTime, int softwareType) {
    // Wall-clock seconds, as the PC's calendar shows them (no daylight-saving step).
    double d = double(QDate(1989, 1, 1).daysTo(pcTime.date())) * 86400.0 + QTime(0, 0).secsTo(pcTime.time());
    if (softwareType <= 3) d = std::nearbyint(d * 32768.0 / 32000.0);
    const long long r = static_cast<long long>(std::nearbyint(clockCount)) / 4;
    return {static_cast<long long>(d) - r, r};
}

QString DateFieldToText(const QByteArray& field) { return QLatin1Char(' ') + platform::fromAnsi(field.left(kDateChars)); }

double SyncFieldToSeconds(const QByteArray& field, bool scaled) {
    const double value = leadingNumber(field);
    return std::nearbyint(scaled ? value * 32000.0 / 32768.0 : value);
}

QByteArray HeaderBytes(const QString& path, const DfgHeader& h) {
    const SyncFields sync = h.givenSync ? *h.givenSync : ComputeSync(h.clockCount, h.pcTime, h.softwareType);
    QByteArray out;
    out += digits12(sync.sync) + kTab;
    out += digits12(sync.rtc) + kTab;
    out += fitted(platform::toAnsi(FileNameField(path)), 12) + kTab;
    out += fitted(platform::toAnsi(DatalogDecode::DatalogDateText(h.writtenAt)), kDateChars) + kTab;
    const QString software = h.givenSoftwareText ? *h.givenSoftwareText : SoftwareText(h.softwareType, h.mainSoftwareVersion);
    out += fitted(platform::toAnsi(software), 4) + kTab;
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < 4; ++i) out += char(h.relaySettings[std::size_t(4 * half + i)]);
        for (int i = 0; i < 4; ++i) out += char(h.relayPositions[std::size_t(4 * half + i)]);
    }
    out += kTab;
    out += char(h.controlConfiguration & 0xFF);
    out += char(h.controlConfiguration >> 8);
    out += kTab;
    out += char(h.strokeTimeConstant);
    for (const std::uint8_t b : h.positionData) out += char(b);
    out += QByteArray(kFillSpaces, ' ');
    out += kEof;
    out += kCr;
    return out;
}

std::vector<int> BlocksToWrite(const std::array<std::uint8_t, 3>& pointer, DfgVariant variant) {
    const int offset = pointer[0], current = pointer[1];
    const bool wrapped = pointer[2] == 1;
    if (pointer[0] == 0 && pointer[1] == 0 && pointer[2] == 0) return {};
    int lastEvent = 127;
    if (!wrapped) {
        if (variant == DfgVariant::EventMonitor)
            lastEvent = current + 1;
        else
            lastEvent = offset == 0 ? current - 1 : current;  // the current block holds no event yet
    }
    std::vector<int> blocks;
    for (int b = 0; b <= lastEvent; ++b) blocks.push_back(b);
    for (int b = 0xC0; b <= 0xC7; ++b) blocks.push_back(b);
    for (int b = 0xD0; b <= 0xDF; ++b) blocks.push_back(b);
    blocks.push_back(kPointerBlock);
    blocks.push_back(0xF0);
    return blocks;
}

WriteResult WriteDfgFile(const QString& path, const DfgHeader& header, const BlockStore& store, DfgVariant variant) {
    const std::vector<int> blocks = BlocksToWrite(store.DatalogPointer, variant);
    if (blocks.empty())
        return {WriteResult::Status::NoRecords, QStringLiteral("No Datalog Records found - file not saved")};

    const QString failure = variant == DfgVariant::EventMonitor
                                ? QStringLiteral("Error 208911 - Unable to save Block Data file")
                                : QStringLiteral("Error 2089203 - Unable to save Block Data file");
    QByteArray bytes = HeaderBytes(path, header);
    bytes.reserve(kHeaderSize + kRecordSize * qsizetype(blocks.size()));
    for (const int b : blocks) {
        const DataBlock& row = store.Block[std::size_t(b)];
        bytes.append(reinterpret_cast<const char*>(row.data()), kDataBlockSize);
        bytes += kCr;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {WriteResult::Status::Failed, withFile(failure + QStringLiteral(" (") + file.errorString() + ')', path)};
    return {WriteResult::Status::Saved, {}};
}

ReadResult ParseDfg(const QByteArray& bytes, const QString& path, DfgVariant variant) {
    ReadResult result;
    DfgContents& c = result.contents;
    const auto fail = [&](const QString& text) {
        result.ok = false;
        result.message = withFile(text, path);
        return result;
    };
    const QString notValid = QStringLiteral("File not loaded, please specify a valid .dfg file.");

    HeaderReader header(bytes, variant);
    const QByteArray sync = header.take(12);
    header.expect(kTab, " after Sync Block");
    const QByteArray rtc = header.take(12);
    header.expect(kTab, " after rtc");
    header.take(12);
    header.expect(kTab, " after FilName");
    const QByteArray date = header.dateField();
    const QByteArray soft = header.take(4);
    header.expect(kTab, " after SoftStr");
    const QByteArray relay = header.take(16);
    header.expect(kTab, " after RelayConf");
    const QByteArray control = header.take(2);
    header.expect(kTab, " after ClConf");
    c.strokeTimeConstant = std::uint8_t(header.take(1)[0]);
    const QByteArray position = header.take(3);
    header.take(kFillSpaces);
    header.expect(kEof, " (should be 0x1A)");
    header.expect(kCr, " (last byte)");
    if (header.truncated)
        return fail(notValid + QStringLiteral(" It is too short for a data-log header (%1 bytes).").arg(bytes.size()));

    c.softwareType = SoftwareTypeOf(soft, variant);
    const bool scaled = c.softwareType <= 3;
    c.syncSeconds = SyncFieldToSeconds(sync, scaled);
    c.rtcSeconds = SyncFieldToSeconds(rtc, scaled);
    c.timeStamp = DateFieldToText(date);
    for (int i = 0; i < 4; ++i) {
        c.relaySettings[std::size_t(i)] = std::uint8_t(relay[i]);
        c.relaySettings[std::size_t(4 + i)] = std::uint8_t(relay[8 + i]);
    }
    c.controlConfiguration = std::uint16_t(std::uint8_t(control[0]) | (std::uint8_t(control[1]) << 8));
    for (int i = 0; i < 3; ++i) c.positionData[std::size_t(i)] = std::uint8_t(position[i]);

    // Records are read whole until the file ends; a part record at the end is dropped. The
    // event monitor stops at the first block number it does not know, keeping that record.
    QStringList notices = header.mismatches;
    for (qsizetype pos = header.position(); pos + kRecordSize <= bytes.size(); pos += kRecordSize) {
        const int n = std::uint8_t(bytes[pos]);
        std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.constData() + pos), kDataBlockSize, c.rows[std::size_t(n)].begin());
        c.present.set(std::size_t(n));
        if (variant == DfgVariant::EventMonitor && !AcceptDatalogRecord(n, c.softwareType)) {
            notices << QStringLiteral("File not loaded, .dfg file bad data. Code: %1").arg(n);
            break;
        }
        if (isDecodedBlock(n)) ++c.validBlockCount;
        if (n == kPointerBlock) {
            c.pointerPresent = true;
            c.pointer = {c.rows[std::size_t(n)][1], c.rows[std::size_t(n)][2], c.rows[std::size_t(n)][3]};
        }
    }
    // Some other file, left alone whatever records seem to follow: a header without the clock
    // numbers a data log starts with, or one that fits nowhere and no block the pages decode.
    // Nothing of such a file is taken, so none of its bytes can reach the page or the actuator.
    const bool clockNumbers = isClockField(sync) && isClockField(rtc);
    if (!clockNumbers || (!header.mismatches.isEmpty() && c.validBlockCount == 0)) {
        QStringList why = header.mismatches;
        if (!clockNumbers) why << QStringLiteral(" The header starts with no clock numbers.");
        return fail(notValid + QStringLiteral(" It is not a data-log file:\n") + why.join(QLatin1Char('\n')));
    }
    // A data log cut short (a download that broke off) is loaded as far as it goes, and says
    // what it holds.
    if (variant == DfgVariant::DatalogPage && !holdsEveryDecodedBlock(c)) notices << PartLogNotice(c);
    result.ok = true;
    if (!notices.isEmpty()) result.message = withFile(notices.join(QLatin1Char('\n')), path);
    return result;
}

ReadResult ReadDfgFile(const QString& path, DfgVariant variant) {
    ReadResult result;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        result.missing = true;
        result.message = withFile(QStringLiteral("File not found."), path);
        return result;
    }
    if (info.size() > kLargestFile) {
        result.message = withFile(QStringLiteral("File not loaded, please specify a valid .dfg file. It is too large (%1 bytes).")
                                      .arg(info.size()),
                                  path);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.message = withFile(QStringLiteral("File not loaded: ") + file.errorString(), path);
        return result;
    }
    return ParseDfg(file.readAll(), path, variant);
}

void CommitBlocks(const DfgContents& contents, BlockStore& store, DfgVariant variant) {
    const int firstCleared = variant == DfgVariant::EventMonitor ? 0 : 0x80;
    for (int row = firstCleared; row < 256; ++row) store.Block[std::size_t(row)] = DataBlock{};
    for (int row = 0; row < 256; ++row)
        if (contents.present.test(std::size_t(row))) store.Block[std::size_t(row)] = contents.rows[std::size_t(row)];
    if (variant == DfgVariant::EventMonitor && contents.pointerPresent) store.DatalogPointer = contents.pointer;
}

}  // namespace DfgFile
