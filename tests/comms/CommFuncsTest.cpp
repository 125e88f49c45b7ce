// The request builders: the bytes each one sends, how it judges the reply, what it hands back,
// and the text and configuration-image writes built on them. Replies go through the real reply
// decoder, as the link windows hand them over.
#include <gtest/gtest.h>

#include <QByteArray>
#include <functional>
#include <optional>
#include <set>

#include "app/common/CommDef.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/Frames.h"
#include "app/comms/ReplyDecoder.h"
#include "app/comms/StreamProcessors.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/OptionDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "tests/support/FakeLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/Bytes.h"
#include "tests/support/Messages.h"

namespace {

using namespace CommFuncs;
using Data = std::array<std::uint8_t, 4>;  // reply bytes 7-10

// Upper-case hex with a space between bytes, the form in which the expected requests are written
// in the tables below.
QString spaced(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

// A peer on the far end of the serial link: answers each request with a good 12-byte reply
// whose bytes 7-10 the test's `peer` function chooses (by default they echo request bytes 6-9,
// which is what a poke's answer holds), or stays silent when it gives nothing.
class Builders : public ::testing::Test {
protected:
    void SetUp() override {
        CommDef::reset();
        CommsLinks::reset();
        GlobalsAndDefs::reset();
        OptionDefs::reset();
        EEPromDatDefs::reset();
        CommDef::LinkMode = 2;
        CommDef::CommsTimeout = 5;
        // The link belongs to the fixture and is only lent to CommsLinks, which is why TearDown
        // resets CommsLinks before the members go.
        CommsLinks::setSerialLinkFactory([this] { return &serial; });
        // Each frame a builder writes comes straight to answer(), which asks the current `peer`
        // function for the reply data.
        serial.onWrite = [this](const QByteArray& request) { answer(request); };
    }
    void TearDown() override { CommsLinks::reset(); }

    // Request bytes 6-9 become reply bytes 7-10. They move up by one because reply byte 6 repeats
    // the function byte.
    static std::optional<Data> echo(const QByteArray& r) { return Data{byteAt(r, 6), byteAt(r, 7), byteAt(r, 8), byteAt(r, 9)}; }
    static std::optional<Data> silent(const QByteArray&) { return std::nullopt; }
    // Answers every request with the same bytes 7-10.
    void replyWith(Data data) {
        // The data is captured by value because the function is called long after this parameter
        // has gone.
        peer = [data](const QByteArray&) { return data; };
    }

    void answer(const QByteArray& request) {
        if (request.size() != int(FuncRequest().size())) return;  // a program header gets no reply
        // The peer is asked even when it stays silent, so a peer function can count requests or
        // change its answer from one to the next.
        const std::optional<Data> data = peer(request);
        if (!data) return;
        // The request's own header decides which device is answering, and with it both the reply
        // header and the source handed to the decoder.
        const bool tool = request.startsWith(kToolRequestHeader);
        InMsg reply{};
        const char* header = tool ? kToolReplyHeader : kActuatorReplyHeader;
        for (int i = 0; i < 5; ++i) reply[std::size_t(i)] = std::uint8_t(header[i]);
        reply[5] = kReplyStatusGood;
        reply[6] = byteAt(request, 5);
        for (int i = 0; i < 4; ++i) reply[std::size_t(7 + i)] = (*data)[std::size_t(i)];
        // Comes last, because the checksum has to cover the header, status, function and data set
        // above.
        AppendChecksum(reply);
        const QByteArray bytes = toBytes(reply);
        // The reply is delivered later and not from inside the write, so the builder has finished
        // sending before its answer arrives. The bytes are captured by value because the local
        // reply is gone by then.
        FakeLink::answerLater(0, [this, bytes, tool] {
            ProcessInMsg(bytes, std::int16_t(bytes.size()), tool ? kFromTool : kFromActuator, serial.commsLog);
        });
    }

    // Bytes 5-9 of every request sent so far, as "A1 23 00 00 00".
    QStringList bodies() const {
        QStringList out;
        // Five bytes from position 5 are the function and its four parameters. The header and the
        // checksum are left out.
        for (const QByteArray& f : serial.written) out << spaced(f.mid(5, 5));
        return out;
    }

    // Read at each request, so a test may replace it at any time, even between two calls of the
    // same builder.
    std::function<std::optional<Data>(const QByteArray&)> peer = echo;
    FakeLink serial;
    // Records the message boxes, so a test can check their texts or that none was shown.
    MsgBoxRecorder boxes;
};

// --- Request bytes ---

struct RequestCase {
    const char* name;
    std::function<void()> send;
    const char* header;
    const char* bytes5to9;
};

TEST_F(Builders, EveryBuilderSendsItsFunctionAndParameters) {
    // Targets for the peeks only. This test looks at the bytes sent and ignores results and
    // returned values.
    Byte b0 = 0, b1 = 0, b2 = 0;
    Long word = 0;
    Integer value = 0;
    const char* A = "HHC02";
    const char* T = "PC2ST";
    // High address bits travel in the function byte. For the three-byte RAM requests they fill its
    // low four bits: 0x123 gives A1 23. The one-byte poke carries only bit 11, as 0x08: 0x7FF
    // gives C0 FF and 0x800 gives C8 00. The EEPROM poke carries bit 8 as its lowest bit: 0x1F0
    // gives 81 F0. Option requests use 3x or 5x by slot, and PokeOption treats slot 4 like slot 3.
    // The parameter block sends address and value high byte first, with -2 as FF FE.
    const std::vector<RequestCase> cases = {
        {"ram peek 0x123", [&] { PeekUserRam3Bytes(0x123, b0, b1, b2); }, A, "A1 23 00 00 00"},
        {"ram peek 0xFFF", [&] { PeekUserRam3Bytes(0xFFF, b0, b1, b2); }, A, "AF FF 00 00 00"},
        {"ram poke 3", [] { PokeUserRam3Bytes(0x123, 1, 2, 3); }, A, "B1 23 01 02 03"},
        {"ram poke 1 at 0x855", [] { PokeUserRam1Byte(0x855, 0x7E); }, A, "C8 55 7E 00 00"},
        {"ram poke 1 at 0x3D", [] { PokeUserRam1Byte(0x3D, 0x42); }, A, "C0 3D 42 00 00"},
        {"ram poke 1 at 0x7FF", [] { PokeUserRam1Byte(0x7FF, 0x01); }, A, "C0 FF 01 00 00"},
        {"ram poke 1 at 0x800", [] { PokeUserRam1Byte(0x800, 0x01); }, A, "C8 00 01 00 00"},
        {"control register peek", [&] { PeekContRegWord(0x12, word); }, A, "01 12 00 00 00"},
        {"control register AND poke", [] { PokeContRegWord(0x12, 0x34, 0x56, 0x06); }, A, "06 12 34 56 00"},
        {"control register poke", [] { PokeContRegWord(0x12, 0x34, 0x56, 0x03); }, A, "03 12 34 56 00"},
        {"unprotect", [] { SendSimpleCommand(0x10); }, A, "10 00 00 00 00"},
        {"protect", [] { SendSimpleCommand(0x11); }, A, "11 00 00 00 00"},
        {"eeprom poke 0x1F0", [] { PokeEepromTwoBytes(0x1F0, 0xAA, 0xBB); }, A, "81 F0 AA BB 00"},
        {"eeprom poke 0x0FF", [] { PokeEepromTwoBytes(0x0FF, 0xAA, 0xBB); }, A, "80 FF AA BB 00"},
        {"option poke slot 5", [] { PokeOption(0x07, 0x99, 0x33, 5); }, A, "53 07 99 00 00"},
        {"option poke slot 3", [] { PokeOption(0x07, 0x99, 0x33, 3); }, A, "33 07 99 00 00"},
        {"option poke slot 4", [] { PokeOption(0x07, 0x99, 0x33, 4); }, A, "33 07 99 00 00"},
        {"option 3-byte peek slot 3", [&] { PeekOption3Bytes(0x10, b0, b1, b2, 3); }, A, "32 10 00 00 00"},
        {"option 3-byte peek slot 5", [&] { PeekOption3Bytes(0x10, b0, b1, b2, 5); }, A, "52 10 00 00 00"},
        {"option 1-byte peek slot 3", [&] { PeekOption1Byte(0x11, b0, 3); }, A, "31 11 00 00 00"},
        {"option 1-byte peek slot 5", [&] { PeekOption1Byte(0x11, b0, 5); }, A, "51 11 00 00 00"},
        {"option eeprom peek slot 3", [&] { PeekOptionEepromWord(3, 0x20, b0, b1); }, A, "37 20 00 00 00"},
        {"option eeprom peek slot 5", [&] { PeekOptionEepromWord(5, 0x20, b0, b1); }, A, "57 20 00 00 00"},
        {"option eeprom poke slot 3", [] { PokeOptionEepromWord(3, 0x20, 1, 2); }, A, "38 20 01 02 00"},
        {"option eeprom poke slot 5", [] { PokeOptionEepromWord(5, 0x20, 1, 2); }, A, "58 20 01 02 00"},
        {"param block 0x200", [&] { value = 0; AccessOptionParamBlock(0x200, value); }, A, "3C 02 00 00 00"},
        {"param block high first", [&] { value = 0x5678; AccessOptionParamBlock(0x1234, value); }, A, "3C 12 34 56 78"},
        {"param block negative", [&] { value = -2; AccessOptionParamBlock(-1, value); }, A, "3C FF FF FF FE"},
        {"zrt monitor", [] { QueryZrtMonitor(); }, A, "59 00 00 00 00"},
        {"zrt status", [] { QueryZrtStatus(); }, A, "5A 00 00 00 00"},
        {"software version", [] { GetSoftwareVersion(); }, A, "0B 00 00 00 00"},
        {"tool command", [] { SendToolCommand(0x80, 0x02); }, T, "80 00 02 00 00"},
        {"tool extract eeprom", [] { ExtractToolEeprom(3); }, T, "01 03 00 00 00"},
        {"tool extract datalog", [] { ExtractToolDatalog(2, 7); }, T, "03 02 07 00 00"},
        {"tool upload eeprom", [] { UploadEepromToTool(4); }, T, "05 04 00 00 00"},
        {"tool program load", [] { StartToolProgramLoad(0x10, 0x20, 0x03); }, T, "06 00 10 20 03"},
        {"tool format", [] { ReadToolFormat(); }, T, "70 00 00 00 00"},
        {"tool data table", [] { ReadToolDataTable(); }, T, "71 00 00 00 00"},
        {"tool program flag", [] { ReadToolProgramFlag(); }, T, "72 00 00 00 00"},
        {"tool version", [] { ReadToolVersion(); }, T, "0B 00 00 00 00"},
    };
    for (const RequestCase& c : cases) {
        serial.written.clear();
        c.send();
        // Exactly one frame, even where the default echo fails the builder's own test. The program
        // load wants zeros and gets 00 10 20 03, yet it does not ask again.
        ASSERT_EQ(serial.written.size(), 1u) << c.name;
        const QByteArray& frame = serial.written[0];
        EXPECT_EQ(frame.left(5), QByteArray(c.header)) << c.name;
        EXPECT_EQ(spaced(frame.mid(5, 5)), spaced(hexBytes(c.bytes5to9))) << c.name;
        // The checksum is verified over the complete frame, because the comparison above covers
        // only its first ten bytes.
        EXPECT_TRUE(VerifyChecksum(byteSpan(frame))) << c.name;
    }
}

TEST_F(Builders, ProgHeaderGoesOutAsItsSevenBytes) {
    // Four letters and three parameter bytes, with no checksum and no padding, unlike the ordinary
    // requests.
    SendProgHeader(0x10, 0x20, 0x30);
    ASSERT_EQ(serial.written.size(), 1u);
    EXPECT_EQ(serial.written[0], QByteArray("PROG") + hexBytes("102030"));
}

TEST_F(Builders, OptionEepromRequestsOnlyExistOnChannelsThreeAndFive) {
    Byte b0 = 0x11, b1 = 0x22;
    // Slot 4, which PokeOption accepts, is refused here. 0x23 ends in the digit 3, so a check of
    // the low four bits alone would let it through.
    for (Byte slot : {Byte(0), Byte(4), Byte(6), Byte(0x23)}) {
        EXPECT_FALSE(PeekOptionEepromWord(slot, 0x20, b0, b1)) << int(slot);
        EXPECT_FALSE(PokeOptionEepromWord(slot, 0x20, 1, 2)) << int(slot);
    }
    // The refusal comes before anything is sent, and the output bytes keep their values.
    EXPECT_TRUE(serial.written.empty());
    EXPECT_EQ(b0, 0x11);
    EXPECT_EQ(b1, 0x22);
    EXPECT_TRUE(boxes.messages.empty());
}

// --- Judging the reply ---

// Each builder with an echo test: the reply that passes it and replies that fail it. A builder
// without one (no `bad` replies) succeeds on any answer.
struct EchoCase {
    const char* name;
    std::function<bool()> send;
    // Reply bytes 7-10 that must be accepted. Bytes the builder does not compare are given odd
    // values on purpose.
    Data good;
    std::vector<Data> bad;
};

TEST_F(Builders, EchoTestsDecideSuccess) {
    // The builders differ in what they compare. The control register poke also wants byte 10 to be
    // zero, and the option poke looks at bytes 7 and 8 only. The tool upload checks the slot
    // alone. The program load wants zeros in bytes 7-9 and takes any byte 10, here 9.
    const std::vector<EchoCase> cases = {
        {"ram poke 3", [] { return PokeUserRam3Bytes(0x123, 1, 2, 3); }, {0x23, 1, 2, 3},
         {{0x23, 9, 2, 3}, {0x23, 1, 9, 3}, {0x23, 1, 2, 9}}},
        {"control register poke", [] { return PokeContRegWord(0x12, 0x34, 0x56, 0x05); }, {0x12, 0x34, 0x56, 0},
         {{0x12, 0x34, 0x56, 1}, {0x12, 0x35, 0x56, 0}, {0x12, 0x34, 0x57, 0}}},
        {"eeprom poke (byte 10 not compared)", [] { return PokeEepromTwoBytes(0x1F0, 0xAA, 0xBB); },
         {0xF0, 0xAA, 0xBB, 0x77}, {{0xF0, 0xAB, 0xBB, 0}, {0xF0, 0xAA, 0xBC, 0}}},
        {"option poke", [] { return PokeOption(0x07, 0x99, 0x33, 3); }, {0x07, 0x99, 0x55, 0x55},
         {{0x07, 0x98, 0, 0}}},
        {"tool upload echoes the slot", [] { return UploadEepromToTool(4); }, {4, 1, 2, 3}, {{5, 0, 0, 0}}},
        {"tool program load accepted by zeros", [] { return StartToolProgramLoad(1, 2, 3); }, {0, 0, 0, 9},
         {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}},
        {"ram poke 1", [] { return PokeUserRam1Byte(0x10, 5); }, {0xEE, 0xEE, 0xEE, 0xEE}, {}},
        {"option eeprom poke", [] { return PokeOptionEepromWord(3, 0x20, 1, 2); }, {0xEE, 0, 0, 0}, {}},
        {"simple command", [] { return SendSimpleCommand(0x10); }, {0xEE, 1, 2, 3}, {}},
        {"tool command", [] { return SendToolCommand(0x80, 1); }, {0xEE, 1, 2, 3}, {}},
        {"tool datalog", [] { return ExtractToolDatalog(1, 2); }, {0xEE, 1, 2, 3}, {}},
    };
    for (const EchoCase& c : cases) {
        replyWith(c.good);
        EXPECT_TRUE(c.send()) << c.name;
        // Most of the bad replies differ from an accepted one in a single compared byte, so each
        // comparison is tested by itself.
        for (const Data& bad : c.bad) {
            replyWith(bad);
            EXPECT_FALSE(c.send()) << c.name << " reply " << spaced(QByteArray(reinterpret_cast<const char*>(bad.data()), 4)).toStdString();
        }
    }
    // A failed echo test is reported by the return value alone; telling the user is left to the
    // caller.
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(Builders, PeeksHandBackTheReplyData) {
    // Byte 7 is 0x99 and must not turn up in any result: the data of these peeks start at byte 8.
    replyWith({0x99, 0x11, 0x22, 0x33});
    Byte b0 = 0, b1 = 0, b2 = 0;
    ASSERT_TRUE(PeekUserRam3Bytes(0x40, b0, b1, b2));
    EXPECT_EQ((std::array{b0, b1, b2}), (std::array<Byte, 3>{0x11, 0x22, 0x33}));

    // Cleared between the peeks, so values left from the one before cannot pass for the new
    // answer.
    b0 = b1 = b2 = 0;
    ASSERT_TRUE(PeekOption3Bytes(0x40, b0, b1, b2, 5));
    EXPECT_EQ((std::array{b0, b1, b2}), (std::array<Byte, 3>{0x11, 0x22, 0x33}));

    Byte one = 0;
    ASSERT_TRUE(PeekOption1Byte(0x40, one, 3));
    EXPECT_EQ(one, 0x11);

    b0 = b1 = 0;
    ASSERT_TRUE(PeekOptionEepromWord(5, 0x40, b0, b1));
    EXPECT_EQ(b0, 0x11);
    EXPECT_EQ(b1, 0x22);

    // The control register word is reply byte 8 + 256 x byte 9; a Long holds it unsigned.
    Long word = 0;
    replyWith({0x12, 0x34, 0x12, 0x99});
    ASSERT_TRUE(PeekContRegWord(0x12, word));
    EXPECT_EQ(word, 0x1234);
    // Both bytes at their highest: 255 + 256 * 255 = 65535, where a signed 16-bit value would give
    // -1.
    replyWith({0x12, 0xFF, 0xFF, 0x00});
    ASSERT_TRUE(PeekContRegWord(0x12, word));
    EXPECT_EQ(word, 0xFFFF);
}

TEST_F(Builders, ParamBlockValueComesBackLowByteFirstAsASignedWord) {
    // The reply has the opposite byte order to the request. The value is byte 9 + 256 * byte 10,
    // so FE FF is 65534, which is -2 as a signed word. The row with 0x99 shows that byte 8 plays
    // no part.
    const struct {
        Data reply;
        Integer value;
    } cases[] = {
        {{0, 0, 0x78, 0x56}, 0x5678},
        {{0, 0x99, 0x01, 0x00}, 1},
        {{0, 0, 0xFE, 0xFF}, -2},  // 0xFFFE: a negative value, not an overflow
        {{0, 0, 0x00, 0x80}, -32768},
    };
    for (const auto& c : cases) {
        replyWith(c.reply);
        // The argument goes both ways: its value is sent with the request and then replaced by the
        // one in the reply.
        Integer value = 7;
        ASSERT_TRUE(AccessOptionParamBlock(0x200, value));
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(Builders, QueriesFillTheDriveAndToolRecords) {
    // Four different bytes, so each check below shows which reply byte a field is filled from.
    replyWith({0xA7, 0xB8, 0xC9, 0xDA});  // reply bytes 7, 8, 9, 10
    ASSERT_TRUE(QueryZrtMonitor());
    EXPECT_EQ(OptionDefs::ZRTMonSpeed, 0xB8);
    EXPECT_EQ(OptionDefs::ZRTMonCurrent, 0xC9);
    EXPECT_EQ(OptionDefs::ZRTMonTemperature, 0xDA);

    ASSERT_TRUE(QueryZrtStatus());
    EXPECT_EQ(OptionDefs::ZRTStatusLow, 0xB8);
    EXPECT_EQ(OptionDefs::ZRTStatusHigh, 0xC9);

    // The same reply serves here too: the tool's format and status come from bytes 8 and 9, while
    // byte 7 is passed over.
    ASSERT_TRUE(ReadToolFormat());
    EXPECT_EQ(OptionDefs::ToolFormat, 0xB8);
    EXPECT_EQ(OptionDefs::ToolStatus, 0xC9);

    ASSERT_TRUE(ReadToolDataTable());  // byte 9 is not used
    EXPECT_EQ(OptionDefs::ToolConfigSlots, 0xA7);
    EXPECT_EQ(OptionDefs::ToolConfigSlotsHigh, 0xB8);
    EXPECT_EQ(OptionDefs::ToolDatalogSlots, 0xDA);

    replyWith({'T', '1', '.', 0x80});  // code page 1252: 0x80 is the euro sign
    ASSERT_TRUE(ReadToolVersion());
    EXPECT_EQ(OptionDefs::ToolVersion, QStringLiteral("T1.\u20AC"));
}

TEST_F(Builders, ToolProgramFlagIsSetByAnyNonZeroByte) {
    const struct {
        Data reply;
        Integer loaded;
    } cases[] = {{{0, 0, 0, 0}, 0}, {{0, 0, 0, 1}, 1}, {{0x80, 0, 0, 0}, 1}, {{0, 0, 0x10, 0}, 1}};
    for (const auto& c : cases) {
        // Preset to the opposite of the expected result, so a call that left the flag alone would
        // fail. The flag becomes 1 and not the byte itself: 0x80 also gives 1.
        OptionDefs::ToolProgramLoaded = std::int16_t(1 - c.loaded);
        replyWith(c.reply);
        ASSERT_TRUE(ReadToolProgramFlag());
        EXPECT_EQ(OptionDefs::ToolProgramLoaded, c.loaded);
    }
}

// The stored version comes into memory with the configuration's image, when its "FILE" message
// has come and checked; not answered, memory is as it was.
TEST_F(Builders, ExtractToolEepromTakesTheStoredVersionWithTheImage) {
    // A version different from the tool's reply, so the moment at which it is replaced can be
    // seen.
    GlobalsAndDefs::ImageSoftwareVersion = QStringLiteral("H001");
    // Raised beforehand to show that the request lowers it; otherwise an earlier image could pass
    // for the one just asked for.
    EEPromDatDefs::ToolEEReceived = true;
    replyWith({'V', '2', '0', '5'});
    ASSERT_TRUE(ExtractToolEeprom(1));
    EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, QStringLiteral("H001")) << "not before the image";
    EXPECT_FALSE(EEPromDatDefs::ToolEEReceived) << "cleared before the request; the FILE stream raises it";
    const QByteArray image(512, char(0x42));
    const QByteArray file = testmsg::fileMsg(image);
    // Hands the stream over directly, in place of the tool sending it after its reply. Only this
    // step moves the held version into memory.
    ProcessSTEEMsg(file, std::int16_t(file.size()), serial.commsLog);
    EXPECT_TRUE(EEPromDatDefs::ToolEEReceived);
    EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, QStringLiteral("V205"));
    EXPECT_EQ(EEPromDatDefs::EEPROMImage[511], 0x42);

    GlobalsAndDefs::ImageSoftwareVersion = QStringLiteral("H001");
    EEPromDatDefs::ToolEEReceived = true;
    // With the link closed the request fails. The version stays, but the received flag is lowered
    // all the same.
    serial.open = false;
    EXPECT_FALSE(ExtractToolEeprom(1));
    EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, QStringLiteral("H001"));
    EXPECT_FALSE(EEPromDatDefs::ToolEEReceived);
}

// A failed exchange leaves out-arguments and shared variables as they were, even with reply
// buffers still holding an earlier reply.
TEST_F(Builders, FailedExchangeTouchesNothing) {
    serial.open = false;
    // Leftovers of an earlier reply. A builder that copied from these buffers without checking for
    // success would hand back 1, 2, 3.
    CommDef::ReplyData = {1, 2, 3};
    CommDef::ReplyData4 = {1, 2, 3, 4};
    CommDef::ReplyBytes = {1, 2, 3, 4, 5};
    CommDef::ReplyWord = 0x0201;
    // 0xEE is a marker: it occurs nowhere in the planted replies, so any copy from them into these
    // records shows.
    OptionDefs::ZRTMonSpeed = OptionDefs::ZRTMonCurrent = OptionDefs::ZRTMonTemperature = 0xEE;
    OptionDefs::ZRTStatusLow = OptionDefs::ZRTStatusHigh = 0xEE;
    OptionDefs::ToolFormat = OptionDefs::ToolStatus = 0xEE;
    OptionDefs::ToolConfigSlots = OptionDefs::ToolConfigSlotsHigh = OptionDefs::ToolDatalogSlots = 0xEE;
    OptionDefs::ToolProgramLoaded = 7;
    OptionDefs::ToolVersion = QStringLiteral("keep");

    Byte b0 = 0xEE, b1 = 0xEE, b2 = 0xEE;
    // A successful peek gives 0 to 65535, so -5 can survive only if the argument is not touched.
    Long word = -5;
    Integer value = 0x1234;
    EXPECT_FALSE(PeekUserRam3Bytes(0x10, b0, b1, b2));
    EXPECT_FALSE(PeekOption3Bytes(0x10, b0, b1, b2, 3));
    EXPECT_FALSE(PeekOption1Byte(0x10, b0, 5));
    EXPECT_FALSE(PeekOptionEepromWord(3, 0x10, b0, b1));
    EXPECT_FALSE(PeekContRegWord(0x10, word));
    EXPECT_FALSE(AccessOptionParamBlock(0x10, value));
    EXPECT_FALSE(QueryZrtMonitor());
    EXPECT_FALSE(QueryZrtStatus());
    EXPECT_FALSE(ReadToolFormat());
    EXPECT_FALSE(ReadToolDataTable());
    EXPECT_FALSE(ReadToolProgramFlag());
    EXPECT_FALSE(ReadToolVersion());
    EXPECT_FALSE(PokeUserRam3Bytes(0x10, 1, 2, 3));
    EXPECT_FALSE(PokeContRegWord(0x10, 2, 3, 3));
    EXPECT_FALSE(PokeOption(0x10, 1, 0x33, 3));
    EXPECT_FALSE(UploadEepromToTool(2));
    EXPECT_FALSE(StartToolProgramLoad(0, 0, 0));

    EXPECT_EQ((std::array{b0, b1, b2}), (std::array<Byte, 3>{0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(word, -5);
    EXPECT_EQ(value, 0x1234);
    EXPECT_EQ(OptionDefs::ZRTMonSpeed, 0xEE);
    EXPECT_EQ(OptionDefs::ZRTMonTemperature, 0xEE);
    EXPECT_EQ(OptionDefs::ZRTStatusHigh, 0xEE);
    EXPECT_EQ(OptionDefs::ToolStatus, 0xEE);
    EXPECT_EQ(OptionDefs::ToolDatalogSlots, 0xEE);
    EXPECT_EQ(OptionDefs::ToolProgramLoaded, 7);
    EXPECT_EQ(OptionDefs::ToolVersion, QStringLiteral("keep"));
    // With the link closed the builders fail before a single frame goes out.
    EXPECT_TRUE(serial.written.empty());
}

// --- Software version ---

TEST_F(Builders, SoftwareVersionNamesTheGeneration) {
    // The neighbours of the accepted numbers are here on purpose: V101 to V105 are known, but V100
    // and V106 are not. A lower-case v is refused too. From the second character on, U, M and the
    // digits 2 to 5 give type 4 whatever follows in these rows.
    const struct {
        const char* chars;
        std::int16_t type;
    } cases[] = {
        {"V101", 1}, {"V102", 2}, {"V103", 3}, {"V104", 3}, {"V105", 3}, {"VU12", 4}, {"V205", 4},
        {"VM01", 4}, {"V3xx", 4}, {"V499", 4}, {"V5zz", 4}, {"V100", 0}, {"V106", 0}, {"V1xx", 0},
        {"V6 0", 0}, {"v101", 0}, {"X101", 0},
    };
    for (const auto& c : cases) {
        boxes.messages.clear();
        // 9 is not a result of any row, so the type must really have been set by the call.
        GlobalsAndDefs::MainSoftwareType = 9;
        GlobalsAndDefs::MainSoftwareVersion = QStringLiteral("old");
        replyWith({Byte(c.chars[0]), Byte(c.chars[1]), Byte(c.chars[2]), Byte(c.chars[3])});
        GetSoftwareVersion();
        const QString chars = QString::fromLatin1(c.chars);
        EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, c.type) << c.chars;
        EXPECT_EQ(GlobalsAndDefs::ActuatorSoftwareVersion, chars) << c.chars;
        // The actuator's text is taken from every answer, but the main version changes only for
        // type 4. For the other types it keeps its old text.
        EXPECT_EQ(GlobalsAndDefs::MainSoftwareVersion, c.type == 4 ? chars : QStringLiteral("old")) << c.chars;
        // An unknown version brings up exactly one warning, which ends with the characters
        // received. Known versions show nothing.
        if (c.type == 0) {
            ASSERT_EQ(boxes.messages.size(), 1u) << c.chars;
            EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Warning - Software Version") + chars);
        } else {
            EXPECT_TRUE(boxes.messages.empty()) << c.chars;
        }
    }
}

TEST_F(Builders, SoftwareVersionWithoutAnswerKeepsTheTexts) {
    peer = silent;
    // Without an answer the type falls to 0, as for an unknown version, but both texts stay and no
    // warning appears. Type 0 alone therefore does not tell the two cases apart.
    GlobalsAndDefs::MainSoftwareType = 4;
    GlobalsAndDefs::ActuatorSoftwareVersion = QStringLiteral("V205");
    GlobalsAndDefs::MainSoftwareVersion = QStringLiteral("V205");
    GetSoftwareVersion();
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 0);
    EXPECT_EQ(GlobalsAndDefs::ActuatorSoftwareVersion, QStringLiteral("V205"));
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareVersion, QStringLiteral("V205"));
    EXPECT_TRUE(boxes.messages.empty());
}

// --- Bit set and clear ---

TEST_F(Builders, SetUserRamBitWritesTheChangedFirstByteBack) {
    // The byte read is 0xA5, binary 1010 0101. Setting bit 1 gives A7, clearing bit 0 gives A4,
    // and clearing bit 7 gives 25.
    const struct {
        Integer bit;
        bool set;
        const char* write;
    } cases[] = {
        {1, true, "C0 23 A7 00 00"},
        {0, false, "C0 23 A4 00 00"},
        {7, false, "C0 23 25 00 00"},
        {8, true, "C0 23 A5 00 00"},  // no bit 8 in a byte: written back unchanged
    };
    for (const auto& c : cases) {
        serial.written.clear();
        peer = [](const QByteArray& r) -> std::optional<Data> {
            // A three-byte peek is answered with 0xA5 and two bytes of 0xFF, so using the wrong
            // one of the three would show in the write.
            if ((byteAt(r, 5) & 0xF0) == 0xA0) return Data{byteAt(r, 6), 0xA5, 0xFF, 0xFF};
            return echo(r);
        };
        EXPECT_TRUE(SetUserRamBit(0x123, c.bit, c.set));
        // One read followed by one write. Only the first of the three bytes read goes back, by a
        // one-byte poke, so the two after it are not written.
        EXPECT_EQ(bodies(), (QStringList{"A1 23 00 00 00", c.write})) << c.bit;
    }
}

TEST_F(Builders, SetOptionBitReadsAndWritesOnTheSameChannel) {
    // Function bytes ending in 1 are the one-byte reads of either channel and get 0x0F. Everything
    // else is echoed, which the poke accepts.
    peer = [](const QByteArray& r) -> std::optional<Data> {
        if ((byteAt(r, 5) & 0x0F) == 0x01) return Data{byteAt(r, 6), 0x0F, 0, 0};
        return echo(r);
    };
    EXPECT_TRUE(SetOptionBit(0x44, 6, true, 5));
    EXPECT_TRUE(SetOptionBit(0x44, 3, false, 3));
    // The read and the write of one change use the same channel, 51 with 53 and 31 with 33.
    // Setting bit 6 of 0F gives 4F, and clearing bit 3 gives 07.
    EXPECT_EQ(bodies(), (QStringList{"51 44 00 00 00", "53 44 4F 00 00", "31 44 00 00 00", "33 44 07 00 00"}));

    // The write's own echo test is the result.
    serial.written.clear();
    // Now the write is answered with 0x0F as well, where it expects its own 4F. The read succeeds,
    // the write fails its echo test, and so the whole change returns false.
    peer = [](const QByteArray& r) -> std::optional<Data> { return Data{byteAt(r, 6), 0x0F, 0, 0}; };
    EXPECT_FALSE(SetOptionBit(0x44, 6, true, 3));
    EXPECT_EQ(serial.written.size(), 2u);
}

TEST_F(Builders, BitChangesWriteNothingWhenTheReadFails) {
    // Only the reads go unanswered. A write would be echoed and would succeed, so false can come
    // only from the failed read.
    const auto silentToPeeks = [](const QByteArray& r) -> std::optional<Data> {
        const std::uint8_t f = byteAt(r, 5);
        if ((f & 0xF0) == 0xA0 || f == 0x31 || f == 0x51) return std::nullopt;
        return echo(r);
    };
    peer = silentToPeeks;
    EXPECT_FALSE(SetUserRamBit(0x123, 0, true));
    EXPECT_FALSE(SetOptionBit(0x44, 0, true, 5));
    // A silent read may be repeated, so the number of frames is left open. What matters is that
    // each of them is a read: writing without having read the byte would destroy its other bits.
    for (const QByteArray& f : serial.written) {
        const std::uint8_t fn = byteAt(f, 5);
        EXPECT_TRUE((fn & 0xF0) == 0xA0 || fn == 0x51) << "a write was sent: " << spaced(f).toStdString();
    }
    EXPECT_FALSE(serial.written.empty());
}

// --- Text writes ---

struct StringCase {
    const char* name;
    QString text;
    Integer start;
    bool ok;
    QString message;  // empty: none
    QStringList sent;  // bytes 5-9 of every request
};

TEST_F(Builders, WriteEepromStringWritesPairsBetweenUnprotectAndProtect) {
    // Protection is lifted before the first pair and restored after the last. A refused text never
    // sends the unprotect request, but it does still send protect.
    const QString unprotect = "10 00 00 00 00", protect = "11 00 00 00 00";
    // The EEPROM takes two bytes at a time, so an odd text ends with a pair that repeats one
    // character: ABCDE at 100 is written as AB at 0x64, CD at 0x66 and DE at 0x67. The last
    // address is 511: two characters fit at 510, but three do not.
    const std::vector<StringCase> cases = {
        {"odd text overlaps its last pair", "ABCDE", 100, true, {},
         {unprotect, "80 64 41 42 00", "80 66 43 44 00", "80 67 44 45 00", protect}},
        {"even text", "ABCD", 100, true, {}, {unprotect, "80 64 41 42 00", "80 66 43 44 00", protect}},
        {"three characters", "ABC", 0, true, {}, {unprotect, "80 00 41 42 00", "80 01 42 43 00", protect}},
        {"across address 0x100", "ABC", 0xFF, true, {}, {unprotect, "80 FF 41 42 00", "81 00 42 43 00", protect}},
        {"up to the last address", "AB", 510, true, {}, {unprotect, "81 FE 41 42 00", protect}},
        {"code page 1252", QStringLiteral("\u00E9\u20AC"), 0, true, {}, {unprotect, "80 00 E9 80 00", protect}},
        {"start beyond the EEPROM", "AB", 0x200, false, "Error Writing String to EEPROM: Start address > &H1FF: 512",
         {protect}},
        {"too long", "ABC", 510, false, "Error Writing String to EEPROM, ABC is too long (3) to start at Address 510",
         {protect}},
        {"one character", "A", 100, false, "Error Writing String to EEPROM, A is less than 2 chars", {protect}},
        {"empty", "", 100, false, "Error Writing String to EEPROM,  is less than 2 chars", {protect}},
        // A negative start would wrap round to the top of the EEPROM: refused without a write.
        {"negative start", "AB", -1, false, {}, {protect}},
    };
    for (const StringCase& c : cases) {
        serial.written.clear();
        boxes.messages.clear();
        EXPECT_EQ(WriteEepromString(c.text, c.start), c.ok) << c.name;
        // Either no box or exactly one with this text. The negative start is refused without any
        // message.
        EXPECT_EQ(boxes.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.name;
        EXPECT_EQ(bodies(), c.sent) << c.name;
    }
}

TEST_F(Builders, WriteEepromStringStopsAtAFailedWriteAndStillProtects) {
    // Counts the EEPROM pokes only, so the unprotect request before them does not shift which
    // write fails.
    int pokes = 0;
    peer = [&pokes](const QByteArray& r) -> std::optional<Data> {
        if ((byteAt(r, 5) & 0xF0) == 0x80 && ++pokes == 2) return Data{byteAt(r, 6), 0, 0, 0};  // wrong echo
        return echo(r);
    };
    EXPECT_FALSE(WriteEepromString(QStringLiteral("ABCDEFG"), 100));
    EXPECT_EQ(boxes.texts(), QStringList{"Failed to update ZR - check communications link"});
    // The seven characters would need four pairs. Nothing follows the failed second pair except
    // protect, which must be sent on this path too, or the EEPROM would stay writable.
    EXPECT_EQ(bodies(), (QStringList{"10 00 00 00 00", "80 64 41 42 00", "80 66 43 44 00", "11 00 00 00 00"}));
}

// --- Image range writes ---

enum class Width { By2, By3 };

// Both ends belong to the range. `requests` is the exact number of frames expected, so needless
// writes fail just as missing ones do.
struct RangeCase {
    Width by;
    int first;
    int last;
    int requests;
};

// GoogleTest prints a parameter through this operator, so a failing case is shown by its writer
// and range and not as raw bytes.
std::ostream& operator<<(std::ostream& os, const RangeCase& c) {
    return os << (c.by == Width::By2 ? "By2(" : "By3(") << c.first << ", " << c.last << ")";
}

// Combines the answering peer of Builders with a range as the test parameter, so every range runs
// as a test of its own with fresh state.
class ImageRange : public Builders, public ::testing::WithParamInterface<RangeCase> {
protected:
    void SetUp() override {
        // Has to run first: it resets EEPromDatDefs, and the image is filled only after that.
        Builders::SetUp();
        // Neighbouring bytes differ, so a shifted write shows.
        for (int i = 0; i < EEPromDatDefs::kImageSize; ++i) EEPromDatDefs::EEPROMImage[std::size_t(i)] = Byte(i * 37 + 11);
    }
    static bool write(const RangeCase& c) {
        return c.by == Width::By2 ? WriteImageRangeBy2(Integer(c.first), Integer(c.last))
                                  : WriteImageRangeBy3(Integer(c.first), Integer(c.last));
    }
};

// Every image byte from first to last reaches the actuator at its own address, and no request
// carries a byte outside the range.
TEST_P(ImageRange, WritesEveryByteOfTheRangeAndNothingElse) {
    const RangeCase c = GetParam();
    ASSERT_TRUE(write(c));
    // A range at least as long as one request needs its length divided by the request size,
    // rounded up: 12 to 254 is 243 bytes and takes 122 pairs. A shorter range for the three-byte
    // writer takes one request per byte.
    ASSERT_EQ(int(serial.written.size()), c.requests);
    // The three-byte writer's RAM address of image byte i is i in the lower half, i - 256 in the upper.
    const int ramOffset = c.first < 256 ? 0 : 256;
    // A set, because the last request may overlap the one before it and write a byte twice. Such a
    // byte must count once.
    std::set<int> covered;
    for (const QByteArray& f : serial.written) {
        const std::uint8_t fn = byteAt(f, 5);
        int index = 0, count = 0;
        if (c.by == Width::By2) {
            ASSERT_EQ(fn & 0xFE, 0x80) << spaced(f).toStdString();
            // Bit 8 of the address is the lowest bit of the function byte: 81 00 is image byte
            // 256.
            index = ((fn & 0x01) << 8) | byteAt(f, 6);
            count = 2;
        } else if ((fn & 0xF0) == 0xB0) {
            // Turns the RAM address back into an image index. Image byte 262 is sent to RAM
            // address 6, and 6 + 256 gives 262 again.
            index = ((fn & 0x0F) << 8 | byteAt(f, 6)) + ramOffset;
            count = 3;
        } else {
            ASSERT_EQ(fn, 0xC0) << "one-byte RAM pokes for ranges shorter than a request";
            index = byteAt(f, 6) + ramOffset;
            count = 1;
        }
        for (int k = 0; k < count; ++k) {
            const int i = index + k;
            // Fatal, so the image is not read with an index outside the range.
            ASSERT_TRUE(i >= c.first && i <= c.last) << "image byte " << i << " written outside the range";
            EXPECT_EQ(byteAt(f, 7 + k), EEPromDatDefs::EEPROMImage[std::size_t(i)]) << "image byte " << i;
            covered.insert(i);
        }
    }
    // The loop above has shown that no index lies outside the range, so the right number of
    // different ones means there are no gaps.
    EXPECT_EQ(int(covered.size()), c.last - c.first + 1) << "every byte of the range is written";
}

// Lengths that are no multiple of the request size make the last request overlap: 298 to 340 is 43
// bytes and takes 15 requests. The pair at 255 and 256 goes out as a single request although it
// crosses 0x100.
INSTANTIATE_TEST_SUITE_P(
    EepromPageRanges, ImageRange,
    ::testing::Values(
        // The ranges the EEPROM page sends.
        RangeCase{Width::By2, 12, 254, 122}, RangeCase{Width::By3, 0, 4, 2}, RangeCase{Width::By3, 262, 296, 12},
        RangeCase{Width::By3, 262, 270, 3}, RangeCase{Width::By3, 276, 281, 2}, RangeCase{Width::By3, 283, 286, 2},
        RangeCase{Width::By3, 289, 291, 1}, RangeCase{Width::By3, 293, 296, 2}, RangeCase{Width::By3, 298, 339, 14},
        RangeCase{Width::By2, 341, 366, 13}, RangeCase{Width::By2, 6, 10, 3}, RangeCase{Width::By2, 368, 505, 69},
        // The same regions with their checksum byte (5, 297, 340, 367) at the end.
        RangeCase{Width::By3, 0, 5, 2}, RangeCase{Width::By3, 262, 297, 12}, RangeCase{Width::By3, 293, 297, 2},
        RangeCase{Width::By3, 298, 340, 15}, RangeCase{Width::By2, 341, 367, 14},
        // Shorter than one three-byte request, at the image's edges, across 0x100.
        RangeCase{Width::By3, 5, 5, 1}, RangeCase{Width::By3, 297, 297, 1}, RangeCase{Width::By3, 10, 11, 2},
        RangeCase{Width::By3, 253, 255, 1}, RangeCase{Width::By3, 509, 511, 1}, RangeCase{Width::By2, 0, 1, 1},
        RangeCase{Width::By2, 510, 511, 1}, RangeCase{Width::By2, 255, 256, 1}, RangeCase{Width::By2, 250, 260, 6}));

TEST_F(Builders, ImageWritersStartAtFirstWithTheRightAddresses) {
    auto& image = EEPromDatDefs::EEPROMImage;
    // Each byte holds the low part of its own index, so the data in a request show directly where
    // they were taken from.
    for (int i = 0; i < EEPromDatDefs::kImageSize; ++i) image[std::size_t(i)] = Byte(i);

    ASSERT_TRUE(WriteImageRangeBy3(0x12A, 0x153));
    EXPECT_EQ(bodies().first(), QStringLiteral("B0 2A 2A 2B 2C"));  // image bytes 0x12A-0x12C at RAM 0x2A
    serial.written.clear();
    ASSERT_TRUE(WriteImageRangeBy3(0, 4));
    // Five bytes need two requests of three. The second starts at 2 and not at 3, so that it ends
    // exactly on the last byte, and byte 2 is written twice.
    EXPECT_EQ(bodies(), (QStringList{"B0 00 00 01 02", "B0 02 02 03 04"}));
    serial.written.clear();
    ASSERT_TRUE(WriteImageRangeBy2(6, 0x0A));
    // The same overlap with pairs: after 6-7 and 8-9 the last pair starts at 9 to end on 10.
    EXPECT_EQ(bodies(), (QStringList{"80 06 06 07 00", "80 08 08 09 00", "80 09 09 0A 00"}));
}

TEST_F(Builders, ImageWritersRefuseRangesTheyCannotWriteExactly) {
    // Apart from the two cases explained beside them, these ranges are reversed, start below 0 or
    // end beyond 511, the last image byte.
    const struct {
        Width by;
        int first;
        int last;
    } cases[] = {
        {Width::By2, 367, 367},  // one byte: the EEPROM has no one-byte write
        {Width::By2, 5, 4},    {Width::By2, -1, 0},   {Width::By2, 511, 512},
        {Width::By3, 5, 4},    {Width::By3, -1, 2},   {Width::By3, 510, 512},
        {Width::By3, 250, 260},  // across the halves: byte 256 has no RAM address after 255
    };
    for (const auto& c : cases) {
        const bool ok = c.by == Width::By2 ? WriteImageRangeBy2(Integer(c.first), Integer(c.last))
                                           : WriteImageRangeBy3(Integer(c.first), Integer(c.last));
        EXPECT_FALSE(ok) << c.first << "-" << c.last;
    }
    // A range is judged before its first request, so a refused one leaves nothing half written,
    // and no message appears either.
    EXPECT_TRUE(serial.written.empty());
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(Builders, ImageWritersStopAtTheFirstFailedRequest) {
    EEPromDatDefs::EEPROMImage.fill(0x5A);  // so that the wrong echo below differs from the data
    // The third request gets the wrong echo. Exactly three frames then show that the writer
    // stopped there, where the whole range 262 to 296 would take twelve.
    int requests = 0;
    peer = [&requests](const QByteArray& r) -> std::optional<Data> {
        if (++requests == 3) return Data{byteAt(r, 6), 0, 0, 0};  // a wrong echo
        return echo(r);
    };
    EXPECT_FALSE(WriteImageRangeBy3(262, 296));
    EXPECT_EQ(serial.written.size(), 3u);

    serial.written.clear();
    // The count starts again, so the two-byte writer also fails at its third request and not
    // somewhere else.
    requests = 0;
    EXPECT_FALSE(WriteImageRangeBy2(368, 505));
    EXPECT_EQ(serial.written.size(), 3u);

    // The one-byte pokes of a short range succeed on any answer, so they fail only unanswered.
    serial.written.clear();
    // A single try, so the unanswered poke is sent once and the frame count below is exact.
    CommDef::CommsRetries = 1;
    peer = silent;
    EXPECT_FALSE(WriteImageRangeBy3(10, 11));
    // The range has two bytes and so two pokes. The second is not sent once the first has failed.
    EXPECT_EQ(serial.written.size(), 1u);
    EXPECT_TRUE(boxes.messages.empty());
}

}  // namespace
