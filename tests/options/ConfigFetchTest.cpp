// The configuration fetch against a simulated actuator: its requests in order, what it fills,
// and how each failure ends it (result, message, busy flag, what is left unpacked).
#include <algorithm>
#include <functional>

#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "tests/options/OptionsBench.h"

namespace {

using EEPromDatDefs::EEPROMImage;

// The trailing 0 is not the block number: the same text is expected when block 2 fails.
const QString kBlockFailed = QStringLiteral("Failed fetching configuration from actuator - Error: 0");

// With k from 0 to 7 the number is one digit, so the length stays at 16 and matches the spacing of
// the codes in the EEPROM: code 7 fills bytes 124 to 139, just before the user notes.
QString idCode(int k) { return QStringLiteral("ID%1-CODE-ABCDEFG").arg(k); }  // 16 characters

class Fetch : public OptionsBench {
protected:
    void SetUp() override {
        OptionsBench::SetUp();
        auto& e = sim.model().eeprom;
        // A changing pattern, so that a byte taken from a neighbouring place gives a wrong value;
        // the texts and fields below are laid over it.
        for (std::size_t i = 0; i < e.size(); ++i) e[i] = std::uint8_t(i * 7 + 3);
        for (int k = 0; k < 8; ++k) put(12 + 16 * k, idCode(k).toLatin1());
        // Clears the 48 bytes of the user notes. The 13 characters put in next leave 35 zero
        // bytes, which the fetch shows as dots.
        std::fill(e.begin() + 140, e.begin() + 188, 0);
        put(140, "Inlet valve 7");
        // The 0xFF ends this text: the pattern bytes that follow it must not appear in the result.
        put(188, "Serial 42\xFF");
        e[298] = 55;    // close torque
        e[299] = 66;    // open torque
        e[317] = 0x41;  // configuration byte 1
        e[368] = 0x05;  // second generation: configuration of the newer actuators
        sim.model().setVersion("V205");
    }
    void put(int at, const QByteArray& bytes) {
        std::copy(bytes.begin(), bytes.end(), sim.model().eeprom.begin() + at);
    }
    QStringList blockRequests() const { return requests().filter(QStringLiteral("0C:")); }
    // Both ends are included, hence the + 1: 0 and 511 compare the whole 512 bytes.
    bool imageMatches(int from, int to) const {
        return std::equal(EEPROMImage.begin() + from, EEPROMImage.begin() + to + 1, sim.model().eeprom.begin() + from);
    }
};

const QStringList kAllBlocks{"0C:0", "0C:1", "0C:2", "0C:3"};

// Follows a good fetch from the requests to the settings. The expected order is version request,
// probe of both channels, registers of the card found, then the four EEPROM blocks; the failure
// tests below cut this sequence at different points.
TEST_F(Fetch, WholeConfigurationInOrder) {
    sim.model().channel3.fit("N100");  // Profibus
    sim.model().channel3.registers[49] = 0x31;

    EXPECT_EQ(FetchActuatorConfig(), ConfigFetchResult::Success);

    const QStringList profibus = reads("32", {49, 52, 55}) + reads("31", {58}) + reads("32", {72});
    EXPECT_EQ(requests(), QStringList({"0B:0", "0B:0", "3B:0", "5B:0"}) + profibus + kAllBlocks);
    EXPECT_TRUE(imageMatches(0, 511));
    // Each text is the bytes held (one a text cannot show as "."), with nothing after them.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(GetAndSaveSettings::IdCodes[std::size_t(k)], idCode(k));
    EXPECT_EQ(GetAndSaveSettings::UserNotes, QStringLiteral("Inlet valve 7") + QString(35, '.'));
    EXPECT_EQ(GetAndSaveSettings::ManufacturingData, QStringLiteral("Serial 42"));
    EXPECT_EQ(OptionDefs::OptionSlot3Types, 8);
    EXPECT_EQ(OptionDefs::Settings.ProfibusLossAction, 0x31);
    EXPECT_EQ(ConfigControlSettings::CLTor, 55);
    EXPECT_EQ(ConfigControlSettings::OPTor, 66);
    EXPECT_EQ(ConfigControlSettings::Konfig, 0x41);
    EXPECT_TRUE(GetAndSaveSettings::SettingsLoaded);

    EXPECT_FALSE(CommDef::CommsBusy);
    EXPECT_TRUE(std::all_of(link.busyAtWrite.begin(), link.busyAtWrite.end(), [](bool b) { return b; }))
        << "busy through every request";
    EXPECT_EQ(CommDef::CommsTimeout, kTimeout) << "the probe put the comms settings back";
    EXPECT_EQ(CommDef::CommsRetries, kRetries);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
}

// Version V205 gives generation 4 and V102 gives 2. The field is preset to 0x77, so generation 4
// must replace it with the 0x05 at byte 368, while generation 2 must leave it; the close torque is
// taken for both.
TEST_F(Fetch, SoftwareGenerationDecidesTheSecondGenerationFields) {
    struct Case {
        const char* version;
        std::int16_t generation;
        std::uint8_t veskConfig;
    };
    for (const Case c : {Case{"V205", 4, 0x05}, Case{"V102", 2, 0x77}}) {
        SCOPED_TRACE(c.version);
        SetUp();
        sim.model().setVersion(c.version);
        ConfigControlSettings::VeskConfig = 0x77;

        EXPECT_EQ(FetchActuatorConfig(), ConfigFetchResult::Success);

        EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, c.generation);
        EXPECT_EQ(ConfigControlSettings::SettingsVersion, c.generation);
        EXPECT_EQ(ConfigControlSettings::VeskConfig, c.veskConfig);
        EXPECT_EQ(ConfigControlSettings::CLTor, 55);
    }
}

// The block's CRC is spoiled on the line: the fetch ends there, nothing is unpacked and the one
// message is the fetch's own. Blocks 0 and 1 came in whole, yet memory's image is as it was.
TEST_F(Fetch, FailedBlockEndsTheFetchWithOneMessage) {
    sim.faults().badCrcBlock = 2;
    // 0xEE, 0x11 and the two flags are markers set before the fetch, so that a field touched on
    // the way to the failure shows.
    EEPROMImage.fill(0xEE);
    ConfigControlSettings::CLTor = 0x11;
    GetAndSaveSettings::SettingsLoaded = true;
    SessionState::SuppressChangeNotice = true;

    EXPECT_EQ(FetchActuatorConfig(), ConfigFetchResult::BlockFailed);

    EXPECT_EQ(blockRequests(), (QStringList{"0C:0", "0C:1", "0C:2"}));
    EXPECT_TRUE(std::all_of(EEPROMImage.begin(), EEPROMImage.end(), [](std::uint8_t b) { return b == 0xEE; }));
    EXPECT_EQ(ConfigControlSettings::CLTor, 0x11) << "not unpacked";
    EXPECT_TRUE(GetAndSaveSettings::IdCodes[0].isEmpty()) << "no text taken";
    EXPECT_TRUE(GetAndSaveSettings::SettingsLoaded) << "keeps its value";
    EXPECT_FALSE(CommDef::CommsBusy);
    EXPECT_FALSE(SessionState::SuppressChangeNotice);
    ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(boxes.messages[0].text, kBlockFailed);
    EXPECT_EQ(boxes.messages[0].buttons, platform::MsgButtons::Ok);
}

// What a file loaded during this link left in memory: a configuration of another generation, a
// Modbus card whose line the file did not give and a Profibus card, a part-turn actuator, each
// with its stamp.
struct MemoryOfAFile {
    EEPromDatDefs::Image image{};
    OptionCardSettings options;
    std::int16_t settingsVersion = 2;
    QString imageVersion = QStringLiteral("V102");
    // The stamp is computed when the object is built, so the object belongs after SetUp, as in the
    // test below.
    LinkGate::Origin file = LinkGate::Origin::FileThisLink();

    // The values differ from what the simulated actuator gives, for example loss action 0x07
    // against its 0x31 and generation 2 against 4, so a value left over from the broken fetch can
    // be told apart.
    MemoryOfAFile() {
        image.fill(0xEE);
        options.FoundSlot3Types = OptionTypeBits::ModbusType;
        options.FoundSlot5Types = OptionTypeBits::ZRT;
        options.UnreadSlot3Line = QStringLiteral("MODBUS_3\t07055F0F05");
        options.ProfibusLossAction = 0x07;
        options.ZRTModuleVersion = {'Q', '1', '0', '1'};
        options.FoundOptionSoftwareVersion = QStringLiteral("M202");
    }
    void intoMemory() const {
        EEPROMImage = image;
        OptionDefs::Settings = options;
        OptionDefs::IsZRTActuator = true;
        OptionDefs::OptionSoftwareVersion = options.FoundOptionSoftwareVersion;
        ConfigControlSettings::SettingsVersion = GlobalsAndDefs::MainSoftwareType = settingsVersion;
        GlobalsAndDefs::ImageSoftwareVersion = GlobalsAndDefs::ActuatorSoftwareVersion = imageVersion;
        for (const LinkGate::Read what : {LinkGate::Read::Settings, LinkGate::Read::EepromImage, LinkGate::Read::TextAreas})
            LinkGate::SetOrigin(what, file);
        LinkGate::NoteCardRead(OptionCards::Kind::Profibus, file);
        LinkGate::NoteCardRead(OptionCards::Kind::PartTurn, file);
        GetAndSaveSettings::SettingsLoaded = true;
    }
    // Memory still holds it, stamps and all.
    void expectInMemory() const {
        EXPECT_TRUE(EEPROMImage == image);
        EXPECT_TRUE(OptionDefs::Settings == options) << "the cards found, their settings, the line not given";
        EXPECT_TRUE(OptionDefs::IsZRTActuator);
        EXPECT_EQ(OptionDefs::OptionSoftwareVersion, options.FoundOptionSoftwareVersion);
        EXPECT_EQ(ConfigControlSettings::SettingsVersion, settingsVersion);
        EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, settingsVersion);
        EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, imageVersion);
        EXPECT_EQ(GlobalsAndDefs::ActuatorSoftwareVersion, imageVersion);
        for (const LinkGate::Read what : {LinkGate::Read::Settings, LinkGate::Read::EepromImage, LinkGate::Read::TextAreas})
            EXPECT_EQ(LinkGate::OriginOf(what), file);
        EXPECT_EQ(LinkGate::OriginOfCard(OptionCards::Kind::Profibus), file);
        EXPECT_EQ(LinkGate::OriginOfCard(OptionCards::Kind::PartTurn), file);
        // No stamp was set for this card, so it must be back at the default origin even where the
        // fetch had read the positioner before it failed.
        EXPECT_EQ(LinkGate::OriginOfCard(OptionCards::Kind::Trevolant), LinkGate::Origin());
        EXPECT_TRUE(GetAndSaveSettings::SettingsLoaded);
    }
};

// A fetch that fails or is cut off part of the way over an actuator with a positioner (read whole)
// and a Profibus card leaves memory as a file left it: the version, the cards found and the
// positioner's settings read before the failure, and the blocks read, go back; memory is so
// already when the fetch's message is up.
TEST_F(Fetch, AFetchThatStopsPartWayLeavesMemoryAsItWas) {
    // The cases stop the fetch at later and later stages: at its first request, among the card
    // registers, at the last EEPROM block. The card failure expects no box, since the fetch leaves
    // that report to its caller.
    const struct {
        const char* name;
        std::function<void(sim::ActuatorSim&)> arm;
        int messages;
    } failures[] = {
        {"the version request unanswered", [](sim::ActuatorSim& s) { s.faults().silentRequests = kRetries; }, 1},
        {"the Profibus card silent at register 52", [](sim::ActuatorSim& s) { s.model().channel5.silentRegisters = {52}; }, 0},
        {"the last block spoiled", [](sim::ActuatorSim& s) { s.faults().badCrcBlock = 3; }, 1},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        SetUp();
        // Clears the fault armed by the previous case. The channels are emptied below for the same
        // reason, since a silent register belongs to its channel and not to the faults.
        sim.faults() = sim::PeerFaults{};
        boxes.messages.clear();
        sim.model().channel3 = sim.model().channel5 = sim::OptionChannel{};
        sim.model().channel3.fit("F201");
        sim.model().channel3.registers[52] = 0x33;
        sim.model().channel5.fit("N100");
        sim.model().channel5.registers[49] = 0x31;
        // Armed after both cards are fitted, because the channels were replaced above and a silent
        // register set earlier would be lost.
        failure.arm(sim);
        const MemoryOfAFile file;
        file.intoMemory();
        // Checks memory at the moment the box opens, so restoring after the message would fail.
        // The callback holds a reference to file, which is why it is removed before file goes out
        // of scope.
        boxes.whileMessageIsUp = [&file] { file.expectInMemory(); };

        EXPECT_NE(FetchActuatorConfig(), ConfigFetchResult::Success);

        file.expectInMemory();
        EXPECT_EQ(boxes.messages.size(), std::size_t(failure.messages)) << boxes.texts().join('|').toStdString();
        boxes.whileMessageIsUp = {};
        TearDown();
    }
}

// The fetch takes back what it had read: register 49 answered with 0x31, yet the setting stays at
// 0. ReadOptionCards by itself keeps such a partial read, as its own test shows, so the restoring
// is the work of the fetch.
TEST_F(Fetch, UnansweredOptionReadEndsTheFetchSilently) {
    sim.model().channel3.fit("N100");
    sim.model().channel3.registers[49] = 0x31;
    sim.model().channel3.silentRegisters = {52};
    SessionState::SuppressChangeNotice = true;

    EXPECT_EQ(FetchActuatorConfig(), ConfigFetchResult::OptionNotAnswered);

    EXPECT_TRUE(blockRequests().isEmpty()) << "the EEPROM is not read";
    EXPECT_EQ(OptionDefs::Settings.ProfibusLossAction, 0) << "the register read before it is not taken";
    EXPECT_FALSE(GetAndSaveSettings::SettingsLoaded);
    EXPECT_FALSE(CommDef::CommsBusy);
    EXPECT_FALSE(SessionState::SuppressChangeNotice);
    EXPECT_TRUE(boxes.messages.empty()) << "the caller reports it";
}

// Without an answer to the version request nothing further is asked: the link is not answering.
TEST_F(Fetch, UnansweredVersionRequestEndsTheFetchWithOneMessageAndNoProbe) {
    // silentRequests counts requests, so kRetries silences exactly the tries of one exchange; a
    // request sent after them would be answered and appear in the log.
    sim.faults().silentRequests = kRetries;  // every try of the version request
    EEPROMImage.fill(0xEE);
    GetAndSaveSettings::SettingsLoaded = true;
    SessionState::SuppressChangeNotice = true;
    ConfigControlSettings::SettingsVersion = 4;

    EXPECT_EQ(FetchActuatorConfig(), ConfigFetchResult::BlockFailed);

    EXPECT_EQ(requests(), QStringList(kRetries, QStringLiteral("0B:0"))) << "one exchange: no channel, no block";
    EXPECT_EQ(ConfigControlSettings::SettingsVersion, 4) << "nothing read, nothing changed";
    EXPECT_TRUE(std::all_of(EEPROMImage.begin(), EEPROMImage.end(), [](std::uint8_t b) { return b == 0xEE; }));
    EXPECT_TRUE(GetAndSaveSettings::SettingsLoaded) << "keeps its value";
    EXPECT_FALSE(CommDef::CommsBusy);
    EXPECT_FALSE(SessionState::SuppressChangeNotice);
    ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(boxes.messages[0].text,
              QStringLiteral("Failed fetching configuration from actuator - no answer to the software version request"));
}

// An 0xFF in the first byte makes the text empty. The same memory then gives "..." after the full
// fetch and "[NO DATA FOUND]" after the strings fetch, so the two must not share one placeholder.
TEST_F(Fetch, EmptyNameplateTextDependsOnTheFetch) {
    sim.model().eeprom[188] = 0xFF;
    EXPECT_EQ(FetchActuatorConfig(), ConfigFetchResult::Success);
    EXPECT_EQ(GetAndSaveSettings::ManufacturingData, QStringLiteral("..."));
    EXPECT_EQ(FetchEEPROMStrings(), ConfigFetchResult::Success);
    EXPECT_EQ(GetAndSaveSettings::ManufacturingData, QStringLiteral("[NO DATA FOUND]"));
}

// The presets prove what is left alone: the close torque stays 0x11 although byte 298 of the
// fetched image is 55, and the card type stays 8 because no probe is sent. The busy flag is not
// raised either, unlike in the full fetch.
TEST_F(Fetch, StringsFetchReadsOnlyTheImageAndItsTexts) {
    OptionDefs::OptionSlot3Types = 8;
    ConfigControlSettings::CLTor = 0x11;

    EXPECT_EQ(FetchEEPROMStrings(), ConfigFetchResult::Success);

    EXPECT_EQ(requests(), kAllBlocks);
    EXPECT_TRUE(imageMatches(0, 511));
    EXPECT_EQ(GetAndSaveSettings::IdCodes[7], idCode(7));
    EXPECT_EQ(GetAndSaveSettings::ManufacturingData, QStringLiteral("Serial 42"));
    EXPECT_EQ(OptionDefs::OptionSlot3Types, 8);
    EXPECT_EQ(ConfigControlSettings::CLTor, 0x11);
    EXPECT_FALSE(GetAndSaveSettings::SettingsLoaded);
    EXPECT_TRUE(std::none_of(link.busyAtWrite.begin(), link.busyAtWrite.end(), [](bool b) { return b; }));
}

// Stops at the spoiled block like the full fetch, but reports by its result alone; a caller that
// wants a message must show it.
TEST_F(Fetch, StringsFetchFailsWithoutAMessage) {
    sim.faults().badCrcBlock = 1;
    EXPECT_EQ(FetchEEPROMStrings(), ConfigFetchResult::BlockFailed);
    EXPECT_EQ(blockRequests(), (QStringList{"0C:0", "0C:1"}));
    EXPECT_TRUE(GetAndSaveSettings::IdCodes[0].isEmpty());
    EXPECT_TRUE(boxes.messages.empty());
}

}  // namespace
