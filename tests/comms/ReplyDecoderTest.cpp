/*
 * Feeds hand-built reply bytes to ProcessInMsg and compares the log text, the CommDef buffers, the
 * waiting flag and the echoed function code with what each reply should leave behind. The CommDef
 * state is shared by all the tests, so presetBuffers must fill it with sentinels before each
 * decode; expectBuffers then tells a written buffer from an untouched one. A table of named cases
 * runs through runCase, single tests spell out order and edge cases, and a walk over all 256
 * function codes compares the decoder and FunctionCodes::Lookup with rules written out separately
 * here. Message boxes are caught by MsgBoxRecorder, and only buffers under 12 bytes are expected
 * to raise one.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <set>

#include "app/common/CommDef.h"
#include "app/comms/CommsLog.h"
#include "app/comms/FunctionCodes.h"
#include "app/comms/ReplyDecoder.h"
#include "app/comms/ReplyWait.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/Bytes.h"

namespace {

// --- Building replies ---

constexpr std::uint8_t kGood = 0x59;

// A 12-byte reply: header, status, function, sub-code, three data bytes and the checksum (sum
// of bytes 0-10 modulo 256, plus `checksumError`).
QByteArray reply(std::uint8_t function, std::uint8_t sub = 0x00, std::uint8_t d8 = 0x21, std::uint8_t d9 = 0x43,
                 std::uint8_t d10 = 0x65, std::uint8_t status = kGood, const char* header = "ZR201",
                 int checksumError = 0) {
    // Copies exactly five characters, so a header passed in must have at least five. This fixes
    // the offsets used everywhere below: status at 5, function at 6, sub-code at 7, data at 8-10,
    // checksum at 11.
    QByteArray b(header, 5);
    for (std::uint8_t v : {status, function, sub, d8, d9, d10}) b.append(char(v));
    unsigned sum = 0;
    for (char c : b) sum += std::uint8_t(c);
    // The unsigned sum wraps and is then cut to its low byte, so a checksumError of -1 works as
    // well as +1. For reply(0x01) the eleven bytes add up to 610, and 610 - 512 gives a checksum
    // of 98, or 0x62.
    b.append(char(std::uint8_t(sum + unsigned(checksumError))));
    return b;
}
// The header differs from reply()'s default, but it does not tell the decoder where the reply came
// from: the source is a separate argument of ProcessInMsg, so a case using this must also pass
// kFromTool to get the tool's meaning of a code.
QByteArray toolReply(std::uint8_t function, std::uint8_t sub = 0x00) {
    return reply(function, sub, 0x21, 0x43, 0x65, kGood, "ST2PC");
}
// An 0xE1 reply followed by bytes 12 .. size-1 (value = index + 0x80).
QByteArray predefReply(int size) {
    // Bytes 7-10 hold their own index, and the bytes added from 12 on hold index + 0x80, so a
    // block copied from the wrong offset does not match. With size 34 the last byte, at index 33,
    // is 0xA1. A size of 12 or less gives the plain 12-byte reply.
    QByteArray b = reply(0xE1, 0x07, 0x08, 0x09, 0x0A);
    while (b.size() < size) b.append(char(std::uint8_t(b.size() + 0x80)));
    // The checksum stays valid after the extra bytes, because it covers bytes 0-10 only.
    return b;
}

// The reply's printable text, as the decoder defines it: bytes 0-11, 32..126 as themselves, else ".".
QString printableOf(const QByteArray& b) {
    QString s;
    // Reads twelve bytes without looking at the size, so it may only be given a reply of at least
    // that length.
    for (int i = 0; i < 12; ++i) {
        const std::uint8_t c = std::uint8_t(b[i]);
        s += (c >= 32 && c <= 126) ? QChar(c) : QChar('.');
    }
    return s;
}


// --- Watching the reply buffers ---

enum Buf : unsigned {
    // The bits are combined into a mask of the buffers a reply must fill. The ranges overlap, so
    // one reply byte can be expected in several buffers. kWord and kWordBytes are separate because
    // 0x01 from the actuator fills both, while 0x70 from the actuator fills only the byte pair.
    kNone = 0,
    kBytes = 1u << 0,      // ReplyBytes = bytes 6-10
    kData = 1u << 1,       // ReplyData = bytes 8-10
    kData4 = 1u << 2,      // ReplyData4 = bytes 7-10
    kWord = 1u << 3,       // ReplyWord = byte 8 + 256 x byte 9
    kWordBytes = 1u << 4,  // ReplyWordBytes = bytes 8-9
    kPredef = 1u << 5,     // PredefBlock = bytes 7-33
};

// Differs from the data bytes the cases use, so a buffer still full of it has not been written.
constexpr std::uint8_t kSentinel = 0xEE;
// A reply word lies between 0 and 65535, so a negative number cannot be mistaken for a decoded
// one.
constexpr std::int32_t kSentinelWord = -77777;
// 0x3E7 is 999, above the largest byte value, so no function code can equal it, not even in the
// walk over all 256.
constexpr int kSentinelEcho = 0x3E7;

// Must run before every decode whose buffers are checked, or the bytes of an earlier reply would
// pass for those of the current one. The flag argument chooses whether datawaiting starts raised,
// which lets a test tell "left alone" from "lowered".
void presetBuffers(bool flag = false) {
    // The reset comes first so that the sentinels are the last values written.
    CommDef::reset();
    CommDef::ReplyBytes.fill(kSentinel);
    CommDef::ReplyData.fill(kSentinel);
    CommDef::ReplyData4.fill(kSentinel);
    CommDef::ReplyWordBytes.fill(kSentinel);
    CommDef::PredefBlock.fill(kSentinel);
    CommDef::ReplyWord = kSentinelWord;
    CommDef::datawaiting = flag;
    CommDef::ReplyEchoFunction = kSentinelEcho;
}

// Copies N bytes starting at index from, as an array that compares directly with a CommDef buffer.
// The reply must reach index from + N - 1: slice<27>(b, 7) ends at index 33 and so needs 34 bytes.
template <std::size_t N>
std::array<std::uint8_t, N> slice(const QByteArray& b, int from) {
    std::array<std::uint8_t, N> a{};
    for (std::size_t i = 0; i < N; ++i) a[i] = byteAt(b, from + int(i));
    return a;
}
template <std::size_t N>
std::array<std::uint8_t, N> sentinel() {
    std::array<std::uint8_t, N> a{};
    a.fill(kSentinel);
    return a;
}

// Which buffers hold the reply's bytes and which kept their old values.
void expectBuffers(const QByteArray& b, unsigned changed) {
    // Each buffer is compared whole in both directions: a set bit demands the reply's bytes and a
    // clear bit demands the sentinels, so a buffer filled by mistake fails just like one left out.
    // The reply is read only for the set bits, which is why a 12-byte reply will do as long as
    // kPredef is clear.
    EXPECT_EQ(CommDef::ReplyBytes, (changed & kBytes) ? slice<5>(b, 6) : sentinel<5>()) << "ReplyBytes";
    EXPECT_EQ(CommDef::ReplyData, (changed & kData) ? slice<3>(b, 8) : sentinel<3>()) << "ReplyData";
    EXPECT_EQ(CommDef::ReplyData4, (changed & kData4) ? slice<4>(b, 7) : sentinel<4>()) << "ReplyData4";
    // The low byte comes first: bytes 0x34, 0x12 give 0x34 + 256 x 0x12 = 0x1234.
    EXPECT_EQ(CommDef::ReplyWord, (changed & kWord) ? byteAt(b, 8) + 256 * byteAt(b, 9) : kSentinelWord) << "ReplyWord";
    EXPECT_EQ(CommDef::ReplyWordBytes, (changed & kWordBytes) ? slice<2>(b, 8) : sentinel<2>()) << "ReplyWordBytes";
    EXPECT_EQ(CommDef::PredefBlock, (changed & kPredef) ? slice<27>(b, 7) : sentinel<27>()) << "PredefBlock";
}

// Every line ends in CR LF, the last one too, and an empty list gives an empty string, which is
// how a case states that nothing may be logged.
QString logOf(const QStringList& lines) {
    QString s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// --- The decoder as a table ---

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    // Decides the meaning of 0x01, 0x03, 0x05 and 0x70. It is passed to the decoder as it stands
    // and need not agree with the header in the bytes.
    std::int16_t source;
    LogLabels labels;
    QStringList lines;  // the log lines; a line marked with a trailing "@" gets the printable text
    // A mask of Buf bits; every buffer whose bit is clear must keep its sentinels.
    unsigned changed;
    // Whether this reply raises datawaiting. The same value decides whether the echo function must
    // be updated.
    bool flag;
};

// The general form, with lines, buffers and flag all given by hand, for replies that N, U and R do
// not fit: those that raise the flag without a log line, those dropped silently after ReplyBytes
// is filled, and the predefined blocks that are too short.
DecodeCase C(const char* name, QByteArray bytes, QStringList lines, unsigned changed, bool flag,
             std::int16_t source = kFromActuator, LogLabels labels = LogLabels::SerialLink) {
    return {name, std::move(bytes), source, labels, std::move(lines), changed, flag};
}
// A named reply: its one label line, ReplyBytes and the given buffers, and the flag.
DecodeCase N(const char* name, QByteArray bytes, const char* label, unsigned buffers = kNone,
             std::int16_t source = kFromActuator, LogLabels labels = LogLabels::SerialLink) {
    return {name, std::move(bytes), source, labels, {QString::fromLatin1(label)}, kBytes | buffers, true};
}
// The unrecognised-reply path.
DecodeCase U(const char* name, QByteArray bytes, const char* hex, std::int16_t source = kFromActuator) {
    return {name,
            std::move(bytes),
            source,
            LogLabels::SerialLink,
            {QStringLiteral("Unknown ZR response. Function = %1 (header, chksum and length OK): @").arg(hex)},
            kBytes,
            true};
}
// A rejected reply: one line ending in the printable text, nothing else.
DecodeCase R(const char* name, QByteArray bytes, const char* text) {
    return {name, std::move(bytes), kFromActuator, LogLabels::SerialLink, {QString::fromLatin1(text) + "@"}, kNone,
            false};
}

// Every case runs twice, once with datawaiting lowered beforehand and once with it raised.
class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

void runCase(const DecodeCase& c, bool presetFlag) {
    const ExchangeWait awaiting;  // the request's exchange waits for the reply
    MsgBoxRecorder boxes;
    // The buffers are set immediately before the decode, so whatever differs afterwards was
    // written by this one reply.
    presetBuffers(presetFlag);
    CommsLog log;
    ProcessInMsg(c.bytes, std::int16_t(c.bytes.size()), c.source, log, c.labels);

    QStringList lines;
    for (QString l : c.lines) {
        // The marker is cut off and the twelve printable characters take its place. This keeps the
        // table readable, as the checksum character need not be worked out by hand for each case.
        if (l.endsWith('@')) l = l.chopped(1) + printableOf(c.bytes);
        lines << l;
    }
    EXPECT_EQ(log.text(), logOf(lines));
    expectBuffers(c.bytes, c.changed);
    // A flag that was already up must stay up even for a rejected reply, so the starting value is
    // part of the expectation.
    EXPECT_EQ(CommDef::datawaiting, c.flag || presetFlag);
    // Uses c.flag alone, not presetFlag: when the flag was up beforehand, the echo function is
    // what still shows whether this reply counted as an answer. A rejected reply must leave the
    // sentinel there.
    EXPECT_EQ(CommDef::ReplyEchoFunction, c.flag ? int(byteAt(c.bytes, 6)) : kSentinelEcho);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
}

TEST_P(DecodeTable, LogBuffersAndFlag) { runCase(GetParam(), false); }
// A raised flag is never lowered by the decoder, whatever the reply.
TEST_P(DecodeTable, RaisedFlagStaysRaised) { runCase(GetParam(), true); }

// Expected results worked out by hand, one row per reply. For split codes the rows take named
// sub-codes and one beside them, such as 0x0D with 0xD4 and 0xD5. The 0xE1 rows sit on both sides
// of the limit: the block is bytes 7-33, so 34 bytes are enough and 33 are not, though ReplyBytes
// is filled either way. The last rows fix the order of the checks: a bad checksum is reported even
// when the status is bad too, and a bad status stops the reply before its function code counts.
// Row names become test names, so they must be unique.
const DecodeCase kCases[] = {
    // Source-dependent codes.
    N("F01Actuator", reply(0x01, 0x10, 0x34, 0x12, 0x77), "TWO_BYTE_PEEK_CONT_REG 01", kWord | kWordBytes),
    N("F01Tool", toolReply(0x01), "EXTRACT_SETTING_TOOL_EEPROM 01", kData, kFromTool),
    C("F01OtherSource", reply(0x01), {}, kBytes, true, 0),
    N("F03Actuator", reply(0x03), "TWO_BYTE_WORD_POKE_CONT_REG 03", kData),
    N("F03Tool", toolReply(0x03), "EXTRACT_DATALOGGER_FROM_ST 03", kData, kFromTool),
    C("F03OtherSource", reply(0x03), {}, kBytes, true, 3),
    N("F05Actuator", reply(0x05), "TWO_BYTE_WORD_ORING_POKE_CON_REG 05", kData),
    N("F05Tool", toolReply(0x05), "UPLOAD_EEPROM_TO_SETTING_TOOL 05", kData, kFromTool),
    C("F05OtherSource", reply(0x05), {}, kBytes, true, -1),
    N("F70Actuator", reply(0x70), "EEPROM_TWO_BYTE_PEEK 7X", kWordBytes),
    N("F70Tool", toolReply(0x70), "READ_SETTING_TOOL_FORMAT", kData, kFromTool),
    C("F70OtherSource", reply(0x70), {}, kBytes, true, 0),
    N("F71Actuator", reply(0x71), "READ_SETTING_TOOL_DATA_TABLE", kData),
    N("F71Tool", toolReply(0x71), "READ_SETTING_TOOL_DATA_TABLE", kData, kFromTool),
    N("F71OtherSource", reply(0x71), "READ_SETTING_TOOL_DATA_TABLE", kData, 0),
    // Family 0x0_.
    N("F02", reply(0x02), "EXTRACT_SETTING_TOOL_DATALOGGER 02", kData),
    N("F06", reply(0x06), "TWO_BYTE_WORD_ANDING_POKE_CON_REG 06", kData),
    N("F0B", reply(0x0B, 0x04, 0x02), "GET_SOFTWARE_VER 0B", kData4),
    N("F0C", reply(0x0C), "FAST_IR_EEPROM_DUMP 0C"),
    N("F0D_D1", reply(0x0D, 0xD1), "D1_IN_SETTING_MENU 0D D1"),
    N("F0D_D4", reply(0x0D, 0xD4), "LOAD_EEPROM_DEFAULT_WITH_CURRENT 0D D4"),
    N("F0D_FD", reply(0x0D, 0xFD), "LOAD_FACTORY_DEFAULTS 0D FD"),
    U("F0D_D5", reply(0x0D, 0xD5), "0D"),
    N("F0E_03", reply(0x0E, 0x03), "SET_INDICATION_RELAYS_WITH_DL 0E 03"),
    U("F0E_00", reply(0x0E, 0x00), "0E"),
    N("F0F", reply(0x0F), "LOAD_DISPLAY_BUFFERS_WITH_DATA 0F"),
    U("F00", reply(0x00), "00"),
    // Family 0x1_.
    N("F10", reply(0x10), "EEPW_UNPROTECT_EEPROM 10"),
    N("F17", reply(0x17), "TEST_BATTERY 17", kData),
    N("F1A", reply(0x1A), "ENABLE_MARLOVEN 1A", kData),
    U("F12", reply(0x12), "12"),
    // Family 0x2_.
    N("F20", reply(0x20), "RETURN_CURRENT_TIME 20", kData4),
    N("F21", reply(0x21), "FOUR_BYTE_SRAM_PEEK 21", kData4),
    N("F26", reply(0x26), "GET_TIME_FROM_RTC 26"),
    N("F29_00", reply(0x29, 0x00), "STOP_DATALOG_SPOOL_MODE 29 00", kData),
    N("F29_02", reply(0x29, 0x02), "START_DATALOG_SPOOL_MODE_WITH_TIMEOUT 29 02", kData),
    C("F29_03Dropped", reply(0x29, 0x03), {}, kBytes, false),
    C("F29_FFDropped", reply(0x29, 0xFF), {}, kBytes, false),
    N("F2F", reply(0x2F), "INITIATE_SRAM_FILL 2F"),
    U("F27", reply(0x27), "27"),
    // Option channels 3 and 5.
    N("F31", reply(0x31), "OPTION_1BYTE_PEEK 31", kData),
    N("F38", reply(0x38), "OPT_EEPROM_TWO_BYTE_POKE 38", kData),
    N("F3B", reply(0x3B), "OPT_REQ_3B 3B", kData),
    N("F3B_IrDA", reply(0x3B), "OPT_REQ_3B", kData, kFromActuator, LogLabels::IrDALink),
    N("F3C", reply(0x3C), "OPT_TWO_BYTE_PARAM_BLOCK_ACCESS_3C", kData),
    N("F3F", reply(0x3F), "UNKNOWN_IR_COMMAND Response from ZR 3F"),
    N("F51", reply(0x51), "OPTION_1BYTE_PEEK 51", kData),
    N("F58", reply(0x58), "OPT_EEPROM_TWO_BYTE_POKE 58", kData),
    N("F5B", reply(0x5B), "OPT_REQ_5B 5B", kData),
    N("F5B_IrDA", reply(0x5B), "OPT_REQ_5B", kData, kFromActuator, LogLabels::IrDALink),
    N("F31_IrDA", reply(0x31), "OPTION_1BYTE_PEEK 31", kData, kFromActuator, LogLabels::IrDALink),
    U("F5C", reply(0x5C), "5C"),
    U("F5F", reply(0x5F), "5F"),
    U("F59PartTurnMonitor", reply(0x59), "59"),
    U("F5A", reply(0x5A), "5A"),
    U("F72", reply(0x72), "72"),
    U("F72Tool", toolReply(0x72), "72", kFromTool),
    U("F4A", reply(0x4A), "4A"),
    U("F6F", reply(0x6F), "6F"),
    U("F90", reply(0x90), "90"),
    // The one-label families.
    N("F80", reply(0x80), "EEPROM_TWO_BYTE_POKE_AND_READ 8X", kData),
    N("F81", reply(0x81), "EEPROM_TWO_BYTE_POKE_AND_READ 8X", kData),
    N("FA0", reply(0xA0), "USER_RAM_3_BYTE_PEEK AX", kData),
    N("FAF", reply(0xAF), "USER_RAM_3_BYTE_PEEK AX", kData),
    N("FB7", reply(0xB7), "USER_RAM_3_BYTE_POKE BX", kData),
    N("FC8", reply(0xC8), "USER_RAM_1_BYTE_POKE CX", kData),
    N("FDF", reply(0xDF), "USER_RAM_3_BYTE_POKE_WITHOUT_EEPROM DX", kData),
    N("FF3", reply(0xF3, 0x99), "LCST_ANY_COMMAND FX", kData4),
    N("FFF", reply(0xFF), "LCST_ANY_COMMAND FX", kData4),
    // Family 0xE_.
    N("FEA_00", reply(0xEA, 0x00), "SET_IrDA_MODE (Off - secondary) EA 00", kData),
    N("FEA_01", reply(0xEA, 0x01), "SET_IrDA_MODE (Auto dial - primary) EA 01", kData),
    N("FEA_02", reply(0xEA, 0x02), "SET_IrDA_MODE (Auto answer - primary) EA 02", kData),
    U("FEA_03", reply(0xEA, 0x03), "EA"),
    U("FE0", reply(0xE0), "E0"),
    U("FEF", reply(0xEF), "EF"),
    // 0xE1: the buffer's own size decides.
    N("FE1_34Bytes", predefReply(34), "RECEIVED_PREDEF_BLOCK E1", kPredef),
    N("FE1_40Bytes", predefReply(40), "RECEIVED_PREDEF_BLOCK E1", kPredef),
    C("FE1_33Bytes", predefReply(33), {"RECEIVED_PREDEF_BLOCK E1", "Predef block discarded - too short"}, kBytes,
      false),
    C("FE1_12Bytes", predefReply(12), {"RECEIVED_PREDEF_BLOCK E1", "Predef block discarded - too short"}, kBytes,
      false),
    // Checksum and status.
    R("ChecksumOneMore", reply(0x01, 0, 0x34, 0x12, 0, kGood, "ZR201", +1), "ZR response checksum error: "),
    R("ChecksumOneLess", reply(0x0B, 0, 0, 0, 0, kGood, "ZR201", -1), "ZR response checksum error: "),
    R("ChecksumBadAndStatusBad", reply(0x0B, 0, 0, 0, 0, 0x45, "ZR201", 7), "ZR response checksum error: "),
    R("Status23", reply(0x01, 0, 0, 0, 0, 0x23), "ZR reports: Checksum error"),
    R("Status2A", reply(0x01, 0, 0, 0, 0, 0x2A), "ZR reports: Invalid function"),
    R("Status3F", reply(0x01, 0, 0, 0, 0, 0x3F), "ZR reports: Non-specific error"),
    R("Status45", reply(0x01, 0x00, 0x7F, 0x80, 0x0A, 0x45), "ZR reports: EEPROM error"),
    R("Status24", reply(0x01, 0, 0, 0, 0, 0x24), "ZR reports: Header error"),
    R("Status54", reply(0x01, 0, 0, 0, 0, 0x54), "ZR reports: Async timeout error"),
    R("Status25", reply(0x01, 0, 0, 0, 0, 0x25), "ZR reports: Async comms error"),
    R("Status42", reply(0x01, 0, 0, 0, 0, 0x42), "ZR reports: Code unknown"),
    R("Status00", reply(0xE1, 0, 0, 0, 0, 0x00), "ZR reports: Code unknown"),
    R("Status79LowerY", reply(0x01, 0, 0, 0, 0, 0x79), "ZR reports: Code unknown"),
    R("StatusFromTool", reply(0x01, 0, 0, 0, 0, 0x2A, "ST2PC"), "ZR reports: Invalid function"),
};

INSTANTIATE_TEST_SUITE_P(Cases, DecodeTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Single cases worth spelling out ---

class ReplyDecoderTest : public ::testing::Test {
protected:
    // Runs after the members are built, so each test body starts with sentinels in the buffers,
    // the flag down and an empty log of its own.
    void SetUp() override { presetBuffers(); }
    MsgBoxRecorder boxes;
    CommsLog log;
    ExchangeWait awaiting;  // the request's exchange waits for the reply
};

TEST_F(ReplyDecoderTest, ActuatorPeekSetsTheWord) {
    ProcessInMsg(reply(0x01, 0x10, 0x34, 0x12, 0x77), 12, kFromActuator, log);
    EXPECT_EQ(CommDef::ReplyWord, 0x1234);
    EXPECT_EQ(CommDef::ReplyWordBytes, (std::array<std::uint8_t, 2>{0x34, 0x12}));
    // Bytes 8-10 are present in the reply, but this route delivers only the word and its two
    // bytes, so ReplyData must keep its old content.
    EXPECT_EQ(CommDef::ReplyData, sentinel<3>());
    EXPECT_TRUE(CommDef::datawaiting);
}

TEST_F(ReplyDecoderTest, Status45ShowsTheTwelvePrintableCharacters) {
    // status 'E', function 0x01, sub 0x41 'A', data 0x7F 0x20 0x7E, checksum 0xE3.
    const QByteArray b = reply(0x01, 0x41, 0x7F, 0x20, 0x7E, 0x45);
    // The header adds up to 319 and the other six bytes to 420; 739 modulo 256 is 227, or 0xE3.
    // Asserting it first shows that the helper built the bytes the expected text relies on.
    ASSERT_EQ(byteAt(b, 11), 0xE3);
    ProcessInMsg(b, 12, kFromActuator, log);
    EXPECT_EQ(log.text(), QString("ZR reports: EEPROM errorZR201E.A. ~.\r\n"));
}

TEST_F(ReplyDecoderTest, UnknownLineForPartTurnMonitor) {
    const QByteArray b = reply(0x59, 0x01, 0x02, 0x03, 0x04);
    ASSERT_EQ(byteAt(b, 11), 0xFB);
    ProcessInMsg(b, 12, kFromActuator, log);
    // The two Ys are the status and the function code, both 0x59. The five dots are the sub-code,
    // the three data bytes and the checksum 0xFB, none of them in 32-126.
    EXPECT_EQ(log.text(), QString("Unknown ZR response. Function = 59 (header, chksum and length OK): ZR201YY.....\r\n"));
    EXPECT_EQ(CommDef::ReplyBytes, (std::array<std::uint8_t, 5>{0x59, 0x01, 0x02, 0x03, 0x04}));
    EXPECT_TRUE(CommDef::datawaiting);
}

TEST_F(ReplyDecoderTest, FlagIsRaisedAfterTheDataOfANamedReplyAndBeforeTheUnknownLine) {
    std::vector<bool> flagAtLine;
    // The slot runs inside the append, so it samples the flag at the very moment a line is logged.
    // It holds flagAtLine by reference and stays connected as long as log lives, so nothing may
    // write to log once the test body has ended.
    QObject::connect(&log, &CommsLog::changed, [&] { flagAtLine.push_back(CommDef::datawaiting); });
    ProcessInMsg(reply(0x0B), 12, kFromActuator, log);
    ASSERT_EQ(flagAtLine.size(), 1u);
    // A named reply logs its label while the flag is still down, so code that reacts to the log
    // line must not count on the flag yet. The unknown path below has the opposite order.
    EXPECT_FALSE(flagAtLine[0]);
    EXPECT_TRUE(CommDef::datawaiting);

    // The decoder does not lower the flag itself. Without this line the second sample would be
    // true because of the first reply and prove nothing.
    CommDef::datawaiting = false;
    flagAtLine.clear();
    ProcessInMsg(reply(0x5A), 12, kFromActuator, log);
    ASSERT_EQ(flagAtLine.size(), 1u);
    EXPECT_TRUE(flagAtLine[0]);
}

// Passes a count that contradicts the buffer in both directions. Told 12, the decoder must still
// take the block from 34 bytes; told 34, it must still refuse a buffer of 33.
TEST_F(ReplyDecoderTest, TheCountPassedInIsIgnored) {
    const QByteArray b = predefReply(34);
    ProcessInMsg(b, 12, kFromActuator, log);
    expectBuffers(b, kBytes | kPredef);
    EXPECT_TRUE(CommDef::datawaiting);

    // Clears the block and the flag left by the first half, which would otherwise hide whether the
    // short reply changed them.
    presetBuffers();
    const QByteArray shortOne = predefReply(33);
    ProcessInMsg(shortOne, 34, kFromActuator, log);
    expectBuffers(shortOne, kBytes);
    EXPECT_FALSE(CommDef::datawaiting);
}

TEST_F(ReplyDecoderTest, EchoFunctionFollowsTheReplyThatRaisedTheFlag) {
    ProcessInMsg(reply(0x20), 12, kFromActuator, log);
    EXPECT_EQ(CommDef::ReplyEchoFunction, 0x20);
    // A rejected reply, a dropped one and a short predefined block leave it alone.
    ProcessInMsg(reply(0x21, 0, 0, 0, 0, 0x2A), 12, kFromActuator, log);
    ProcessInMsg(reply(0x29, 0x05), 12, kFromActuator, log);
    ProcessInMsg(predefReply(20), 20, kFromActuator, log);
    EXPECT_EQ(CommDef::ReplyEchoFunction, 0x20);
    // The echo function is updated whenever the flag is raised, not just for named codes: 0x72
    // takes the unknown path, and 0x70 from source 0 raises the flag without logging a label.
    ProcessInMsg(reply(0x72), 12, kFromTool, log);
    EXPECT_EQ(CommDef::ReplyEchoFunction, 0x72);
    ProcessInMsg(reply(0x70), 12, 0, log);
    EXPECT_EQ(CommDef::ReplyEchoFunction, 0x70);
}

TEST_F(ReplyDecoderTest, SetPasswordLabelNamesTheDefaultPasswordInHex) {
    ProcessInMsg(reply(0x16), 12, kFromActuator, log);
    static const QRegularExpression label(QStringLiteral(R"(^SET_PASSWD_TO_([0-9A-F]{2}|\?\?) 16\r\n$)"));
    EXPECT_TRUE(label.match(log.text()).hasMatch()) << log.text().toStdString();
    // When a value is configured, the label must show exactly that value, padded to two digits and
    // in upper case.
    if (FunctionCodes::kActuatorDefaultPassword) {
        EXPECT_TRUE(log.text().contains(QStringLiteral("%1 16").arg(*FunctionCodes::kActuatorDefaultPassword, 2, 16,
                                                                     QLatin1Char('0')).toUpper()));
    }
    expectBuffers(reply(0x16), kBytes);
    EXPECT_TRUE(CommDef::datawaiting);
}

// --- Buffers too short to be a reply ---

// Fewer than 12 bytes cannot be proved by their checksum: nothing is taken and the user is told
// once, whatever part of a reply the bytes would hold.
TEST(ShortBuffer, IsRefusedWholeWithOneMessage) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"eleven bytes of a good reply", reply(0x0B).left(11)},
                 {"a word reply without its checksum", reply(0x01, 0, 0x34, 0x12).left(10)},
                 {"a predefined block cut short", reply(0xE1).left(10)},
                 {"status only", reply(0x0B, 0, 0, 0, 0, 0x2A).left(6)},
                 {"empty", QByteArray()}};
    for (const auto& c : cases) {
        // A fresh recorder for each case makes the comparison below mean exactly one message per
        // buffer, not one for the whole loop.
        MsgBoxRecorder boxes;
        presetBuffers();
        CommsLog log;
        ProcessInMsg(c.bytes, std::int16_t(c.bytes.size()), kFromActuator, log);
        EXPECT_EQ(boxes.texts(), QStringList{"Error:9 in ProcessInMsg"}) << c.name;
        EXPECT_EQ(log.text(), QString()) << c.name;
        EXPECT_FALSE(CommDef::datawaiting) << c.name;
        QByteArray padded = c.bytes;
        // Zero bytes extend the buffer to index 33, the furthest that expectBuffers can read. With
        // kNone it compares against sentinels only, so the padding has no effect on the result.
        padded.resize(34, '\0');
        expectBuffers(padded, kNone);
    }
}

// --- All 256 codes ---
//
// Independent of the table in the code: the protocol's list of codes that are NOT named, its routing
// table, and its rule that a label ends in the code (or the family digit and "X").

bool notNamedByProtocol(int code) {
    // The parts do not overlap and add up to the 101 used in the final count: 17 single codes, 48
    // in the three whole families, and ranges of 5, 4, 14, 8 and 5. A change here must be carried
    // into that count.
    static const std::set<int> single = {0x00, 0x04, 0x07, 0x08, 0x12, 0x18, 0x27, 0x28, 0x30, 0x39,
                                         0x3A, 0x3D, 0x3E, 0x50, 0x59, 0x5A, 0xE0};
    const int family = code >> 4;
    return family == 0x4 || family == 0x6 || family == 0x9 || single.count(code) || (code >= 0x1B && code <= 0x1F) ||
           (code >= 0x5C && code <= 0x5F) || (code >= 0x72 && code <= 0x7F) || (code >= 0xE2 && code <= 0xE9) ||
           (code >= 0xEB && code <= 0xEF);
}

// Named sub-codes of the four split codes.
bool subCodeNamed(int code, int sub) {
    // True from the default branch means only that the sub-code does not matter, not that the code
    // is named. The answer is therefore of use only together with notNamedByProtocol.
    switch (code) {
    case 0x0D: return sub == 0xD1 || sub == 0xD2 || sub == 0xD3 || sub == 0xD4 || sub == 0xFD;
    case 0x0E: return sub == 0x01 || sub == 0x02 || sub == 0x03;
    case 0x29:
    case 0xEA: return sub == 0x00 || sub == 0x01 || sub == 0x02;
    default: return true;
    }
}

// The routing table, as the buffers a named reply fills beside ReplyBytes.
unsigned routeByProtocol(int code, std::int16_t source) {
    // Expects a named code from the actuator or the tool. The last line is a catch-all, so an
    // unnamed code would also come back as kData. The source matters for two codes: 0x01 and 0x70
    // have routes of their own from the actuator and fall through to kData from the tool.
    if (code == 0x0B || code == 0x20 || code == 0x21 || code >= 0xF0) return kData4;
    if (code == 0x01 && source == kFromActuator) return kWord | kWordBytes;
    if (code == 0x70 && source == kFromActuator) return kWordBytes;
    if (code == 0xE1) return kPredef;
    static const std::set<int> nothing = {0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x13, 0x14, 0x15, 0x16, 0x22,
                                          0x23, 0x24, 0x25, 0x26, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x3F};
    if (nothing.count(code)) return kNone;
    return kData;
}

// The label's tail: its code in hex, the code and sub-code, or the family digit and "X".
bool labelTailFits(const QString& label, int code, int sub, std::int16_t source, LogLabels labels) {
    // Padded to two digits and put in upper case, as the labels print it: 1 becomes "01" and 0xEA
    // becomes "EA".
    const QString hex = QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    const QString subHex = QStringLiteral("%1").arg(sub, 2, 16, QLatin1Char('0')).toUpper();
    // The labels that deviate from the pattern.
    if (code == 0x3C) return label == "OPT_TWO_BYTE_PARAM_BLOCK_ACCESS_3C";
    // The exact labels must be tested before the family rule, since 0x70 and 0x71 belong to family
    // 7 and would otherwise be required to end in " 7X". From the actuator 0x70 does follow that
    // rule.
    if (code == 0x70 && source == kFromTool) return label == "READ_SETTING_TOOL_FORMAT";
    if (code == 0x71) return label == "READ_SETTING_TOOL_DATA_TABLE";
    if ((code == 0x3B || code == 0x5B) && labels == LogLabels::IrDALink) return label == "OPT_REQ_" + hex;
    // These four codes carry the sub-code as well, so 0x0D with 0xD1 must end in " 0D D1".
    if (code == 0x0D || code == 0x0E || code == 0x29 || code == 0xEA) return label.endsWith(" " + hex + " " + subHex);
    const int family = code >> 4;
    // In these families one label serves many codes, so the tail has only the first hex digit:
    // 0xAF must end in " AX". Family E is left out because its named codes are labelled one by
    // one.
    if (family == 0x7 || family == 0x8 || (family >= 0xA && family <= 0xD) || family == 0xF) {
        return label.endsWith(" " + hex.left(1) + "X");
    }
    return label.endsWith(" " + hex);
}

struct WalkCase {
    std::int16_t source;
    LogLabels labels;
};

class AllCodes : public ::testing::TestWithParam<WalkCase> {};

TEST_P(AllCodes, EachCodeIsNamedWithItsLabelAndRouteOrTakesTheUnknownPath) {
    const auto [source, labels] = GetParam();
    const ExchangeWait awaiting;
    // Holds every named sub-code of the four split codes, plus 0x04, 0xD5 and 0xFF, which none of
    // them names. The final count depends on this list.
    const int subs[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xFD, 0xFF};
    MsgBoxRecorder boxes;
    std::set<QString> labelsSeen;
    int named = 0;
    for (int code = 0; code < 256; ++code) {
        for (int sub : subs) {
            SCOPED_TRACE(QStringLiteral("code %1 sub %2").arg(code, 2, 16).arg(sub, 2, 16).toStdString());
            // Done anew for each pair, with a new log, so that one decode cannot pass on the
            // strength of the previous one's bytes, text or flag.
            presetBuffers();
            CommsLog log;
            const QByteArray b = reply(std::uint8_t(code), std::uint8_t(sub), 0x21, 0x43, 0x65, kGood,
                                       source == kFromTool ? "ST2PC" : "ZR201");
            ProcessInMsg(b, 12, source, log, labels);
            // The same table is asked directly as well, so a difference between what the lookup
            // says and what the decoder does shows up under the traced code and sub-code.
            const auto entry = FunctionCodes::Lookup(std::uint8_t(code), std::uint8_t(sub), source, labels);
            EXPECT_EQ(FunctionCodes::Label(std::uint8_t(code), std::uint8_t(sub), source, labels), entry.label);

            // Must come before the next branch, whose condition is also true for these pairs. An
            // unnamed sub-code of 0x29 is dropped in silence, whereas one of 0x0D, 0x0E or 0xEA is
            // reported as unknown and raises the flag.
            if (code == 0x29 && !subCodeNamed(code, sub)) {
                EXPECT_EQ(entry.outcome, FunctionCodes::Outcome::Dropped);
                EXPECT_EQ(log.text(), QString());
                expectBuffers(b, kBytes);
                EXPECT_FALSE(CommDef::datawaiting);
            } else if (notNamedByProtocol(code) || !subCodeNamed(code, sub)) {
                EXPECT_EQ(entry.outcome, FunctionCodes::Outcome::Unknown);
                EXPECT_EQ(entry.label, QString("unnamed"));
                EXPECT_TRUE(log.text().startsWith("Unknown ZR response. Function = " +
                                                  QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper() +
                                                  " (header, chksum and length OK): "));
                expectBuffers(b, kBytes);
                EXPECT_TRUE(CommDef::datawaiting);
            } else {
                ++named;
                EXPECT_EQ(entry.outcome, FunctionCodes::Outcome::Named);
                // Takes the text before the first CR LF, because 0xE1 logs a second line here and
                // only the first is the label.
                const QString label = log.text().section("\r\n", 0, 0);
                EXPECT_EQ(label, entry.label);
                EXPECT_TRUE(labelTailFits(label, code, sub, source, labels)) << label.toStdString();
                EXPECT_FALSE(label.contains("unnamed"));
                labelsSeen.insert(label);
                if (code == 0xE1) {  // a 12-byte buffer: the block is discarded
                    EXPECT_TRUE(log.text().endsWith("Predef block discarded - too short\r\n"));
                    expectBuffers(b, kBytes);
                    EXPECT_FALSE(CommDef::datawaiting);
                } else {
                    EXPECT_EQ(log.text(), label + "\r\n");
                    expectBuffers(b, kBytes | routeByProtocol(code, source));
                    EXPECT_TRUE(CommDef::datawaiting);
                }
            }
            // The flag was lowered before the decode, so if it is up now this reply raised it, and
            // the echo must be its own code. Otherwise the sentinel must still be there.
            EXPECT_EQ(CommDef::ReplyEchoFunction, CommDef::datawaiting ? code : kSentinelEcho);
        }
    }
    // Named (code, sub-code) pairs over the 12 sub-codes tried: 256 codes less the 101 of the
    // not-named list and the four split codes are named whatever the sub-code; 0x0D with 5 of
    // the sub-codes tried, 0x0E, 0x29 and 0xEA with 3 each.
    EXPECT_EQ(named, (256 - 101 - 4) * 12 + 5 + 3 * 3);
    EXPECT_TRUE(boxes.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Sources, AllCodes,
                         ::testing::Values(WalkCase{kFromActuator, LogLabels::SerialLink},
                                           WalkCase{kFromTool, LogLabels::SerialLink},
                                           WalkCase{kFromActuator, LogLabels::IrDALink}),
                         [](const auto& info) {
                             // Gives ToolSerial, ActuatorSerial and ActuatorIrDA. A new
                             // combination must still produce a distinct name.
                             return std::string(info.param.source == kFromTool ? "Tool" : "Actuator") +
                                    (info.param.labels == LogLabels::IrDALink ? "IrDA" : "Serial");
                         });

TEST(FunctionCodesTest, StatusTexts) {
    // The good status has no text, so an empty result means there is no error to report.
    EXPECT_EQ(FunctionCodes::StatusText(0x59), QString());
    EXPECT_EQ(FunctionCodes::StatusText('#'), QString("ZR reports: Checksum error"));
    EXPECT_EQ(FunctionCodes::StatusText('T'), QString("ZR reports: Async timeout error"));
    for (int s = 0; s < 256; ++s) {
        // Skips the eight known status characters; the other 248 values, zero included, must all
        // give the same fallback text.
        if (QByteArray("Y#*?E$T%").contains(char(s))) continue;
        EXPECT_EQ(FunctionCodes::StatusText(std::uint8_t(s)), QString("ZR reports: Code unknown")) << s;
    }
}

TEST(FunctionCodesTest, SourceOutsideOneAndTwo) {
    // These four codes mean different things to the actuator and the tool, so from a source that
    // is neither, such as 0 or 7, there is no name to give and only the flag is raised. 0x02 below
    // keeps its name whatever the source.
    for (int code : {0x01, 0x03, 0x05, 0x70}) {
        EXPECT_EQ(FunctionCodes::Lookup(std::uint8_t(code), 0, 0).outcome, FunctionCodes::Outcome::FlagOnly);
        EXPECT_EQ(FunctionCodes::Lookup(std::uint8_t(code), 0, 7).label, QString("unnamed"));
    }
    EXPECT_EQ(FunctionCodes::Lookup(0x02, 0, 0).outcome, FunctionCodes::Outcome::Named);
}

}  // namespace
