// The simulated actuator answers each request as the program's builders expect, and sends the
// "BLOCK", "EPROM" and "SPOOL" streams with the right layout.
#include <gtest/gtest.h>

#include "sim/ActuatorSim.h"
#include "sim/DataBlock.h"
#include "tests/sim/SimTestSupport.h"

using namespace simtest;
using sim::ActuatorModel;
using sim::ActuatorSim;

namespace {

// Each test gets a fresh simulated actuator whose writes are captured and whose time moves only
// when the test adds to fakeNow, so timings are exact and no test has to wait.
class ActuatorSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        out.attach(sim);
        // The source reads the member at each call, so adding to fakeNow is enough to move the
        // actuator's time.
        sim.setTimeSource([this] { return fakeNow; });
        // Set after the time source, so that the count starts from the fake time and not from the
        // real clock.
        sim.setClockCount(0);
    }
    // Sends one request and returns everything the actuator wrote in answer.
    QByteArray ask(std::uint8_t fn, std::uint8_t p6 = 0, std::uint8_t p7 = 0, std::uint8_t p8 = 0, std::uint8_t p9 = 0) {
        // What earlier requests left is dropped first. After each call out.writes therefore holds
        // this request's writes alone, with the reply at index 0, and the tests index it on that
        // basis.
        out.clear();
        sim.receive(actuatorRequest(fn, p6, p7, p8, p9));
        return out.all();
    }

    ActuatorSim sim;
    Capture out;
    sim::PeerSim::Clock::time_point fakeNow{};
};

TEST_F(ActuatorSimTest, VersionReplyCarriesTheFourCharactersInBytes7To10) {
    // The frame is spelt out in full instead of built by actuatorReply, so the header and the last
    // byte are checked without the helper. The last byte is the low byte of the sum of the eleven
    // before it: 0x290 gives 0x90.
    EXPECT_EQ(ask(0x0B), QByteArray::fromHex("5a52323031590b56323035" "90"));
    // A version shorter than four characters is filled up with spaces, so the reply keeps its
    // length.
    sim.model().setVersion("X1");
    EXPECT_EQ(ask(0x0B), actuatorReply({0x59, 0x0B, 'X', '1', ' ', ' '}));
}

// Pokes answer with the bytes now stored and peeks read them back: a sequence on one actuator,
// each request with the exact reply expected.
struct Exchange {
    const char* what;
    std::array<std::uint8_t, 5> request;  // bytes 5-9
    // The status comes first, 0x59 for a request carried out, then the function and byte 6 as they
    // were sent.
    std::array<std::uint8_t, 6> reply;    // bytes 5-10
};

TEST_F(ActuatorSimTest, PeeksAndPokesRoundTripWithExactReplies) {
    // The rows build on each other and must keep their order: a peek expects what the pokes above
    // it left. For RAM and the EEPROM the function's low digit is the high part of the address, so
    // 0xB1 with 0x23 is 0x123, and 0xBF with 0xFE writes 0xFFE, 0xFFF and then 0. Words travel low
    // byte first: 0x34, 0x12 is 0x1234, which the OR with 0x0001 makes 0x1235 and the AND with
    // 0xFFF0 makes 0x1230. The EEPROM pairs need the unprotect row before them.
    const std::vector<Exchange> exchanges = {
        {"RAM 3-byte poke at 0x123", {0xB1, 0x23, 1, 2, 3}, {0x59, 0xB1, 0x23, 1, 2, 3}},
        {"RAM 3-byte peek at 0x123", {0xA1, 0x23, 0, 0, 0}, {0x59, 0xA1, 0x23, 1, 2, 3}},
        {"RAM 3-byte peek one lower", {0xA1, 0x22, 0, 0, 0}, {0x59, 0xA1, 0x22, 0, 1, 2}},
        {"RAM 1-byte poke at 0x855", {0xC8, 0x55, 0x7E, 0, 0}, {0x59, 0xC8, 0x55, 0x7E, 0, 0}},
        {"RAM peek at 0x855", {0xA8, 0x55, 0, 0, 0}, {0x59, 0xA8, 0x55, 0x7E, 0, 0}},
        {"RAM 1-byte poke at 0x3D", {0xC0, 0x3D, 0x11, 0, 0}, {0x59, 0xC0, 0x3D, 0x11, 0, 0}},
        {"RAM 3-byte poke wraps past 0xFFF", {0xBF, 0xFE, 0x0A, 0x0B, 0x0C}, {0x59, 0xBF, 0xFE, 0x0A, 0x0B, 0x0C}},
        {"RAM peek at 0 sees the wrapped byte", {0xA0, 0x00, 0, 0, 0}, {0x59, 0xA0, 0x00, 0x0C, 0, 0}},
        {"control register word poke", {0x03, 0x10, 0x34, 0x12, 0}, {0x59, 0x03, 0x10, 0x34, 0x12, 0}},
        {"control register peek", {0x01, 0x10, 0, 0, 0}, {0x59, 0x01, 0x10, 0x34, 0x12, 0}},
        {"OR-poke answers its operand", {0x05, 0x10, 0x01, 0x00, 0}, {0x59, 0x05, 0x10, 0x01, 0x00, 0}},
        {"peek after OR-poke", {0x01, 0x10, 0, 0, 0}, {0x59, 0x01, 0x10, 0x35, 0x12, 0}},
        {"AND-poke answers its operand", {0x06, 0x10, 0xF0, 0xFF, 0}, {0x59, 0x06, 0x10, 0xF0, 0xFF, 0}},
        {"peek after AND-poke", {0x01, 0x10, 0, 0, 0}, {0x59, 0x01, 0x10, 0x30, 0x12, 0}},
        {"unprotect EEPROM", {0x10, 0, 0, 0, 0}, {0x59, 0x10, 0, 0, 0, 0}},
        {"EEPROM pair at 0x1F0", {0x81, 0xF0, 0x41, 0x42, 0}, {0x59, 0x81, 0xF0, 0x41, 0x42, 0}},
        {"EEPROM pair at 0x0F0 is another cell", {0x80, 0xF0, 0x01, 0x02, 0}, {0x59, 0x80, 0xF0, 0x01, 0x02, 0}},
        {"protect EEPROM", {0x11, 0, 0, 0, 0}, {0x59, 0x11, 0, 0, 0, 0}},
        {"option 3 register poke", {0x33, 0x05, 0x99, 0, 0}, {0x59, 0x33, 0x05, 0x99, 0, 0}},
        {"option 5 register poke", {0x53, 0x05, 0x77, 0, 0}, {0x59, 0x53, 0x05, 0x77, 0, 0}},
        {"option 3 register peek", {0x31, 0x05, 0, 0, 0}, {0x59, 0x31, 0x05, 0x99, 0, 0}},
        {"option 5 register peek", {0x51, 0x05, 0, 0, 0}, {0x59, 0x51, 0x05, 0x77, 0, 0}},
        {"option 3 three registers", {0x32, 0x04, 0, 0, 0}, {0x59, 0x32, 0x04, 0, 0x99, 0}},
        {"option 3 EEPROM word poke", {0x38, 0x10, 0xCD, 0xAB, 0}, {0x59, 0x38, 0x10, 0xCD, 0xAB, 0}},
        {"option 3 EEPROM word peek", {0x37, 0x10, 0, 0, 0}, {0x59, 0x37, 0x10, 0xCD, 0xAB, 0}},
        {"option 5 EEPROM word is its own", {0x57, 0x10, 0, 0, 0}, {0x59, 0x57, 0x10, 0, 0, 0}},
    };
    for (const Exchange& e : exchanges) {
        const auto& q = e.request;
        const auto& r = e.reply;
        EXPECT_EQ(ask(q[0], q[1], q[2], q[3], q[4]), actuatorReply({r[0], r[1], r[2], r[3], r[4], r[5]})) << e.what;
    }
    // The cells are also read straight from the model, because a poke and a peek that shared the
    // same wrong address would still agree with each other.
    EXPECT_EQ(sim.model().eeprom[0x1F0], 0x41);
    EXPECT_EQ(sim.model().eeprom[0x1F1], 0x42);
    EXPECT_EQ(sim.model().eeprom[0x0F0], 0x01);
    EXPECT_EQ(sim.model().ram[0x123], 1);
    EXPECT_EQ(sim.model().controlRegisters[0x10], 0x1230);
}

TEST_F(ActuatorSimTest, EepromWritesAreRefusedWhileProtectedAndOutsideTheEeprom) {
    ASSERT_TRUE(sim.model().eepromProtected);
    // A refused write answers 0x45 with zeros where an accepted one repeats the data.
    EXPECT_EQ(ask(0x80, 0x20, 0xAA, 0xBB), actuatorReply({0x45, 0x80, 0x20, 0, 0, 0}));
    EXPECT_EQ(sim.model().eeprom[0x20], 0);

    ask(0x10);
    EXPECT_EQ(ask(0x80, 0x20, 0xAA, 0xBB), actuatorReply({0x59, 0x80, 0x20, 0xAA, 0xBB, 0}));
    // The pair would need 0x1FF and 0x200. It is refused whole, so 0x1FF keeps its 0 as well.
    EXPECT_EQ(ask(0x81, 0xFF, 1, 2), actuatorReply({0x45, 0x81, 0xFF, 0, 0, 0})) << "pair past the last byte";
    EXPECT_EQ(ask(0x82, 0x00, 1, 2), actuatorReply({0x45, 0x82, 0x00, 0, 0, 0})) << "address 0x200";
    EXPECT_EQ(sim.model().eeprom[0x1FF], 0);

    ask(0x11);
    EXPECT_EQ(ask(0x80, 0x20, 0x01, 0x02), actuatorReply({0x45, 0x80, 0x20, 0, 0, 0}));
    // Still the byte from the one accepted write: the refused 0x01 has not replaced it.
    EXPECT_EQ(sim.model().eeprom[0x20], 0xAA);
}

// A RAM write reaches the EEPROM copy of a configuration byte only while the EEPROM is open.
TEST_F(ActuatorSimTest, RamWritesOfConfigurationBytesReachTheEepromWhileUnprotected) {
    // RAM byte 42 has its EEPROM copy 256 higher, at 298, and the two bytes after it follow at 299
    // and 300.
    ask(0xB0, 42, 55, 66, 77);  // close torque, open torque, relay S1 function
    EXPECT_EQ(sim.model().eeprom[298], 0) << "protected: RAM only";
    ask(0x10);
    ask(0xB0, 42, 55, 66, 77);
    // Function 0xC8 with byte 6 at 0x01 is RAM address 0x801, or 2049. Its copy is at 369, so the
    // distance of 256 does not hold for this byte.
    ask(0xC8, 0x01, 3);        // second-generation byte 2049: display language
    ask(0xB1, 0x23, 1, 2, 3);  // RAM with no EEPROM copy
    ask(0x11);
    EXPECT_EQ(sim.model().eeprom[298], 55);
    EXPECT_EQ(sim.model().eeprom[299], 66);
    EXPECT_EQ(sim.model().eeprom[300], 77);
    EXPECT_EQ(sim.model().eeprom[369], 3);
    // The whole EEPROM is swept so that a copy landing in a wrong cell shows too, for instance one
    // made for the write at 0x123.
    for (int i = 0; i < ActuatorModel::kEepromSize; ++i) {
        if (i < 298 || i > 300) {
            EXPECT_EQ(sim.model().eeprom[std::size_t(i)], i == 369 ? 3 : 0) << i;
        }
    }
}

TEST_F(ActuatorSimTest, DefaultsCommandsMoveSettingsBetweenTheirTwoCopies) {
    auto& e = sim.model().eeprom;
    // Both copies are 26 bytes long, the running settings at 298-323 and the user defaults at
    // 341-366, 43 higher. Filling them with different values shows which way a command copied.
    const auto fillSettings = [&e](std::uint8_t current, std::uint8_t defaults) {
        std::fill(e.begin() + 298, e.begin() + 324, current);
        std::fill(e.begin() + 341, e.begin() + 367, defaults);
    };
    fillSettings(1, 2);
    EXPECT_EQ(ask(0x0D, 0xD1), actuatorReply({0x59, 0x0D, 0xD1, 0, 0, 0}));
    EXPECT_EQ(e[310], 2) << "D1: the user defaults restored";
    EXPECT_EQ(sim.model().ram[310 - 256], 2) << "and running";

    fillSettings(1, 2);
    ask(0x0D, 0xD4);
    EXPECT_EQ(e[350], 1) << "D4: the settings become the user defaults";

    ask(0x0D, 0xD2);
    // Reads a 24-bit count stored low byte first. The bytes widen to int before the shifts, so no
    // bits are lost.
    const auto count = [](const std::uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16; };
    // 25 turns of 48 counts are 1200, so the limit is 0x1A0000 + 1200 and the position, at half of
    // that, 0x1A0000 + 600.
    EXPECT_EQ(count(&sim.model().ram[68]), 0x1A0000 + 25 * 48) << "D2: 25 turns";
    EXPECT_EQ(count(&sim.model().ram[0]), 0x1A0000 + 25 * 48 / 2) << "at 50 %";

    fillSettings(1, 2);
    ask(0x0D, 0xFD);
    // The factory values go into both copies, which is why 298 and 341 are both checked after
    // being filled with 1 and 2.
    EXPECT_EQ(e[298], 40) << "FD: factory torque";
    EXPECT_EQ(e[341], 40);
    EXPECT_EQ(e[304], 50) << "factory relay position";
    EXPECT_EQ(e[317], 0);

    EXPECT_EQ(ask(0x0D, 0xD3), actuatorReply({0x2A, 0x0D, 0xD3, 0, 0, 0})) << "no such defaults command";
}

TEST_F(ActuatorSimTest, BlockModeSendsTheReplyThenOneGoodBlockPerBlock) {
    sim.model().fillEventLog(20);
    // Byte 6 is the first block and byte 7 the number of blocks after it, so 2 asks for three
    // blocks: four writes with the reply.
    ask(0x2A, 0x00, 2, 0xFF);
    ASSERT_EQ(out.writes.size(), 4);
    EXPECT_EQ(out.writes[0], actuatorReply({0x59, 0x2A, 0x00, 0, 0, 0}));
    for (int i = 0; i < 3; ++i) {
        const QByteArray& m = out.writes[i + 1];
        // Five letters, the block number and 128 data bytes make 134; two more bytes follow the
        // data.
        ASSERT_EQ(m.size(), 136);
        EXPECT_TRUE(m.startsWith("BLOCK"));
        const QByteArray block = m.mid(5);
        EXPECT_EQ(at(block, 0), i);
        EXPECT_TRUE(sim::dataBlockGood(block)) << "block " << i;
        EXPECT_EQ(block.mid(1, 128), QByteArray(reinterpret_cast<const char*>(sim.model().logBlocks[i].data()), 128));
    }

    ask(0x2A, 0xFF, 1);
    ASSERT_EQ(out.writes.size(), 3);
    EXPECT_EQ(at(out.writes[1], 5), 0xFF);
    EXPECT_EQ(at(out.writes[2], 5), 0x00) << "block numbers wrap past 0xFF";
}

TEST_F(ActuatorSimTest, EventLogFillSetsThePointerBlock) {
    struct Case {
        int events;
        std::uint8_t offset, block, wrapped;
    };
    // The log holds 1024 records of 16 bytes, eight to a block, and the pointer shows where the
    // next one goes. 13 events are one full block and five records: block 1, offset 5 * 16 = 80.
    // At 1024 the pointer is back at the start with the wrapped flag set, and 1030 leaves it at
    // record 6, offset 96.
    for (const Case c : {Case{0, 0, 0, 0}, Case{13, 80, 1, 0}, Case{1023, 112, 127, 0}, Case{1024, 0, 0, 1},
                         Case{1030, 96, 0, 1}}) {
        sim.model().fillEventLog(c.events);
        const QByteArray answer = ask(0x2A, 0xE0, 0);
        ASSERT_EQ(answer.size(), 12 + 136);
        // The 12-byte reply comes before the block message, whose number follows its five letters;
        // the pointer's own bytes start after that.
        EXPECT_EQ(at(answer, 12 + 5), 0xE0);
        EXPECT_EQ(at(answer, 12 + 6), c.offset) << c.events << " events";
        EXPECT_EQ(at(answer, 12 + 7), c.block) << c.events << " events";
        EXPECT_EQ(at(answer, 12 + 8), c.wrapped) << c.events << " events";
    }
    // After events 0-1029 the circle holds the newest, 1029, just before the pointer (record 6)
    // and the oldest left, 6, at the pointer.
    const auto newest = ActuatorModel::eventRecord(1029);
    const auto oldest = ActuatorModel::eventRecord(6);
    // This looks at the log as the loop left it, so 1030 has to stay the last case. Event 1029
    // lies in record 1029 - 1024 = 5.
    EXPECT_TRUE(std::equal(newest.begin(), newest.end(), sim.model().logBlocks[0].begin() + 5 * 16));
    EXPECT_TRUE(std::equal(oldest.begin(), oldest.end(), sim.model().logBlocks[0].begin() + 6 * 16));
}

TEST_F(ActuatorSimTest, EepromDumpSendsOneEpromBlockOrRefusesBlocksPastTheEnd) {
    // Seven times the address, cut to a byte, differs for all 128 cells of a block, so a shifted
    // or swapped byte shows.
    for (int i = 0; i < ActuatorModel::kEepromSize; ++i) sim.model().eeprom[std::size_t(i)] = std::uint8_t(i * 7);
    ask(0x0C, 2);
    ASSERT_EQ(out.writes.size(), 2);
    EXPECT_EQ(out.writes[0], actuatorReply({0x59, 0x0C, 2, 0, 0, 0}));
    const QByteArray& m = out.writes[1];
    ASSERT_EQ(m.size(), 136);
    EXPECT_TRUE(m.startsWith("EPROM"));
    EXPECT_EQ(at(m, 5), 2);
    EXPECT_TRUE(sim::dataBlockGood(m.mid(5)));
    for (int i = 0; i < 128; ++i) ASSERT_EQ(at(m, 6 + i), std::uint8_t((256 + i) * 7)) << i;

    // 512 bytes make blocks 0 to 3, so 4 is the first one refused. Comparing the whole answer also
    // shows that no block follows the reply.
    EXPECT_EQ(ask(0x0C, 4), actuatorReply({0x3F, 0x0C, 4, 0, 0, 0}));
}

TEST_F(ActuatorSimTest, SpoolMessagesCarryTheLiveStatusInStreamOrder) {
    auto& live = sim.model().live;
    // Each field gets a value of its own, so that two fields changing places would show. The
    // display digits go out last digit first.
    live.status = {1, 2, 3, 4, 5};
    live.positionPercent = 0x31;
    live.torquePercent = 0x32;
    live.temperature = 0x24;
    live.lcdDigits = {0x11, 0x12, 0x13, 0x14};
    live.lcdIcons = 0x21;
    live.lcdAnnunciators = 0x22;
    live.ledFlags = 0x23;
    // A count far from 1, so that a message numbered from the clock would fail the comparison
    // below.
    sim.setClockCount(0x00ABCDEF);

    EXPECT_EQ(ask(0x29, 0x01), actuatorReply({0x59, 0x29, 0x01, 0, 0, 0}));
    EXPECT_TRUE(sim.spooling());
    out.clear();
    sim.spoolTick();
    // The counter is the run's: its first message carries 1.
    EXPECT_EQ(out.all(), withChecksum("SPOOL", {0x01, 0x00, 1, 2, 3, 4, 5, 0x31, 0x32, 0x24, 0x14, 0x13, 0x12, 0x11,
                                                0x21, 0x22, 0x23}));

    EXPECT_EQ(ask(0x29, 0x03), actuatorReply({0x2A, 0x29, 0x03, 0, 0, 0}));
    EXPECT_TRUE(sim.spooling()) << "a refused sub-code changes nothing";
    ask(0x29, 0x00);
    EXPECT_FALSE(sim.spooling());
    EXPECT_FALSE(sim.timerDue());
}

TEST_F(ActuatorSimTest, SpoolTimerFiresEvery250Milliseconds) {
    ask(0x29, 0x02);
    // Checked with ASSERT because the next line dereferences the result, which is empty when no
    // stream runs.
    ASSERT_TRUE(sim.timerDue());
    EXPECT_EQ(*sim.timerDue(), fakeNow + std::chrono::milliseconds(250));
    out.clear();
    // A call before the due time sends nothing; the time is passed in, so fakeNow stays where it
    // is.
    sim.timerFired(fakeNow + std::chrono::milliseconds(249));
    EXPECT_TRUE(out.writes.isEmpty());
    sim.timerFired(fakeNow + std::chrono::milliseconds(250));
    ASSERT_EQ(out.writes.size(), 1);
    EXPECT_TRUE(out.writes[0].startsWith("SPOOL"));
    EXPECT_EQ(*sim.timerDue(), fakeNow + std::chrono::milliseconds(500));
}

// An actuator whose reply and first record share a packet: the run's first message goes out in
// the reply's write, the next one a period later.
TEST_F(ActuatorSimTest, TheFirstSpoolMessageCanGoOutInTheRepliesWrite) {
    sim.statusStream().firstWithReply = true;
    out.clear();
    sim.receive(actuatorRequest(0x29, 0x02, 40));
    ASSERT_EQ(out.writes.size(), 1);
    EXPECT_EQ(out.writes[0].left(12), actuatorReply({0x59, 0x29, 0x02, 0, 0, 0}));
    // The length is given because the text contains a zero byte, at which the constructor would
    // otherwise stop.
    EXPECT_EQ(out.writes[0].mid(12, 7), QByteArray("SPOOL\x01\x00", 7)) << "the run's first message";
    // A message is 23 bytes: five letters, 17 values and the checksum.
    EXPECT_EQ(out.writes[0].size(), 12 + 23);
    EXPECT_EQ(*sim.timerDue(), fakeNow + std::chrono::milliseconds(250));
}

TEST_F(ActuatorSimTest, ClockRunsAtFourCountsASecondFromTheCountSet) {
    sim.setClockCount(0x04030201);
    EXPECT_EQ(ask(0x20), actuatorReply({0x59, 0x20, 0x01, 0x02, 0x03, 0x04}));
    // A count lasts 250 ms, so 2600 ms are 10.4 counts, of which only the 10 whole ones show.
    fakeNow += std::chrono::milliseconds(2600);
    EXPECT_EQ(sim.clockCount(), 0x04030201u + 10);
    // Setting the count starts a new count from the present time. One second later it is four
    // higher: 0xFFFFFFFF goes to 0 and on to 3.
    sim.setClockCount(0xFFFFFFFF);
    fakeNow += std::chrono::seconds(1);
    EXPECT_EQ(sim.clockCount(), 3u) << "the 32-bit count wraps";
}

TEST_F(ActuatorSimTest, OptionParametersPartTurnDriveAndModemMode) {
    sim.model().optionParameters[0x0200] = 0xBEEF;
    sim.model().zrtSpeed = 50;
    sim.model().zrtCurrent = 128;
    sim.model().zrtTemperature = 31;
    sim.model().zrtStatus = 0x8001;
    // The parameter number is sent high byte first, 0x02 then 0x00, but its value comes back low
    // byte first, 0xEF then 0xBE.
    EXPECT_EQ(ask(0x3C, 0x02, 0x00), actuatorReply({0x59, 0x3C, 0x02, 0x00, 0xEF, 0xBE}));
    EXPECT_EQ(ask(0x3C, 0x05, 0x01), actuatorReply({0x59, 0x3C, 0x05, 0x01, 0, 0})) << "unset parameter reads 0";
    // The first 0x59 is the status and the second the function, which happens to have the same
    // value.
    EXPECT_EQ(ask(0x59), actuatorReply({0x59, 0x59, 0, 50, 128, 31}));
    EXPECT_EQ(ask(0x5A), actuatorReply({0x59, 0x5A, 0, 0x01, 0x80, 0}));
    EXPECT_EQ(ask(0xEA, 0x02), actuatorReply({0x59, 0xEA, 0x02, 0, 0, 0}));
    EXPECT_EQ(sim.model().modemMode, 2);
    EXPECT_EQ(ask(0xEA, 0x03), actuatorReply({0x2A, 0xEA, 0x03, 0, 0, 0}));
    EXPECT_EQ(sim.model().modemMode, 2);
}

TEST_F(ActuatorSimTest, UnknownFunctionsGetTheInvalidFunctionStatus) {
    for (const std::uint8_t fn : {0x00, 0x21, 0x34, 0x5C, 0x70, 0xD0, 0xE3}) {
        // The function is printed as an int because a uint8_t would go into the message as a
        // character.
        EXPECT_EQ(ask(fn, 0x12), actuatorReply({0x2A, fn, 0x12, 0, 0, 0})) << int(fn);
    }
}

TEST_F(ActuatorSimTest, SettingToolKeyCodesDriveTheDisplayRam) {
    // Byte 8 of a key code holds the keys: Increase twice, then Down.
    EXPECT_EQ(ask(0xF3, 0x00, 0x01, 0x08, 0x10), actuatorReply({0x59, 0xF3, 0x00, 0, 0, 0}));
    ask(0xF3, 0x00, 0x01, 0x08, 0x10);
    // A reference, so the checks further down see the RAM as each later key leaves it. The digits
    // run downwards, from 0x5A for the first to 0x57 for the last.
    const auto& ram = sim.model().ram;
    EXPECT_EQ(ram[0x5A], 0x6D) << "digit 1: S";
    EXPECT_EQ(ram[0x59], 0x06) << "digit 2: setting 1";
    EXPECT_EQ(ram[0x58], 0x3F) << "digit 3: 0";
    EXPECT_EQ(ram[0x57], 0x5B) << "digit 4: 2";
    ask(0xF0, 0x00, 0x01, 0x01, 0x10);
    EXPECT_EQ(ram[0x59], 0x5B) << "Down: setting 2";
    EXPECT_EQ(ram[0x57], 0x3F) << "its own value, 0";
    EXPECT_EQ(ram[0x5B], 0x02) << "its icon";
    ask(0xF6, 0x00, 0x01, 0x40, 0x10);
    EXPECT_EQ(ram[0xA5], 0x02) << "Open: the green LED";
}

}  // namespace
