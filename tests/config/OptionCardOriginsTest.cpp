// The origin of the option cards' settings, card by card, without a window: which kind of card a
// slot word holds, which cards a configuration file vouches for, which cards the EEPROM page's
// file carries beside its image, and the gate of a command that writes into a card's slot.
#include <gtest/gtest.h>

#include <QFile>

#include "app/common/CommDef.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/OptionCards.h"
#include "app/common/OptionDefs.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkState.h"
#include "app/config/ConfigFile.h"
#include "app/config/ActuatorAsKnown.h"
#include "app/config/EepromPageFile.h"
#include "app/config/OptionCardLines.h"
#include "tests/config/OptionCardSamples.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {

using OptionCards::Kind;
using LinkGate::Origin;

class OptionCardOrigins : public ::testing::Test {
protected:
    void SetUp() override {
        LinkState::reset();  // a new link: nothing read, no card found
        EEPromDatDefs::reset();
        OptionDefs::reset();
        GlobalsAndDefs::reset();
        CommDef::ConnectMode = 1;  // on line
    }
    void TearDown() override {
        CommDef::ConnectMode = 0;
        LinkState::reset();
        OptionDefs::reset();
    }

    // The settings of a card that stood on `channel` (by `slotBit`), as a read left them.
    static void holdCard(const OptionCardSettings& settings, int channel, std::int32_t slotBit) {
        OptionDefs::Settings = settings;
        (channel == 3 ? OptionDefs::Settings.FoundSlot3Types : OptionDefs::Settings.FoundSlot5Types) = slotBit;
    }
    // The EEPROM page's image as its Get data left it, with the stamp `image`.
    static EepromPageImage pageImage(Origin image) {
        EepromPageImage held;
        held.source = EepromPageImage::Source::Actuator;
        held.origin = image;
        return held;
    }

    TempEnvironment env;
    MsgBoxRecorder boxes;
};

TEST_F(OptionCardOrigins, ASlotWordHoldsOneKindOfCardWithSettings) {
    const struct {
        std::int32_t slot;
        std::int16_t version;
        std::optional<Kind> kind;
        const char* module;
    } cases[] = {
        {OptionTypeBits::Trevolant, 0, Kind::Trevolant, "a Trevolant card"},
        {OptionTypeBits::ModbusType, ModbusCardVersion::First, Kind::Modbus, "a Modbus card"},
        {OptionTypeBits::ModbusType, ModbusCardVersion::Second, Kind::Modbus, "a Modbus card"},
        {OptionTypeBits::ModbusType, ModbusCardVersion::Vesk, Kind::Vesk, "a Vesk option card"},
        {OptionTypeBits::Profibus, 0, Kind::Profibus, "a Profibus card"},
        {OptionTypeBits::CorvascDigital, 0, Kind::Corvasc, "a Corvasc card"},
        {OptionTypeBits::DeviceNet, 0, Kind::DeviceNet, "a Devicenet card"},
        {OptionTypeBits::ZRT, 0, Kind::PartTurn, "a ZRT module"},
        {0, 0, std::nullopt, "no option card"},
        {OptionTypeBits::Datalogger, 0, std::nullopt, "a Datalogger option"},
        {OptionTypeBits::CorvascAnalog, 0, std::nullopt, "a Corvasc Analog card"},
        {OptionTypeBits::Unrecognised, 0, std::nullopt, "an unrecognised option"},
        {OptionTypeBits::NoAnswer, 0, std::nullopt, "no option card known"},
        {OptionTypeBits::Trevolant | OptionTypeBits::ModbusType, 2, std::nullopt, "no option card known"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        EXPECT_EQ(OptionCards::KindIn(c.slot, c.version), c.kind);
        EXPECT_EQ(OptionCards::ModuleText(c.slot, c.version), QLatin1String(c.module));
        if (c.kind) {
            EXPECT_EQ(OptionCards::BitOf(*c.kind), c.slot);
        }
    }
}

// A file vouches for the cards whose lines it holds, with one stamp for the whole load: the
// settings, the image and those cards. A card it lacks keeps the stamp of the read before; the
// card of a line it cannot read is of no source.
TEST_F(OptionCardOrigins, AFileStampsTheCardsWhoseLinesItHolds) {
    holdCard(OptionCardSamples::modbusSecond(), 3, OptionTypeBits::ModbusType);
    const QString path = env.filePath(QStringLiteral("cards.ucf"));
    ASSERT_TRUE(ConfigFile::SaveConfigFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    QByteArray shortLine = whole;
    shortLine.replace("MODBUS_3\t", "MODBUS_3\t00\r\nIGNORED\t");  // a line too short to take
    const QString rejecting = env.writeFile(QStringLiteral("short.ucf"), shortLine);

    // A line that cannot be read loads the rest of the file, and leaves its card of no source:
    // the settings held were the actuator's, not the file's.
    for (const auto& [name, file, cardRead] :
         {std::tuple{"the card's line", path, true}, std::tuple{"a rejected line", rejecting, false}}) {
        SCOPED_TRACE(name);
        for (const Kind card : OptionCards::kKinds) LinkGate::NoteCardRead(card);  // read from the actuator
        boxes.messages.clear();
        ASSERT_TRUE(ConfigFile::LoadConfigFile(file));
        const Origin loaded = LinkGate::OriginOf(LinkGate::Read::Settings);
        EXPECT_TRUE(loaded.IsThisLink());
        EXPECT_NE(loaded, Origin::ThisLink()) << "the file, not the actuator";
        EXPECT_EQ(LinkGate::OriginOf(LinkGate::Read::EepromImage), loaded);
        EXPECT_EQ(LinkGate::OriginOfCard(Kind::Modbus), cardRead ? loaded : Origin());
        // A Modbus line that cannot be read tells no card version: the Vesk module's settings are
        // not the file's either.
        EXPECT_EQ(LinkGate::OriginOfCard(Kind::Vesk), cardRead ? Origin::ThisLink() : Origin());
        for (const Kind card : {Kind::Trevolant, Kind::Profibus, Kind::PartTurn})
            EXPECT_EQ(LinkGate::OriginOfCard(card), Origin::ThisLink()) << OptionCards::NameOf(card).toStdString();
        EXPECT_EQ(boxes.messages.size(), cardRead ? 0u : 1u);
    }

    // Each load is a source of its own.
    ASSERT_TRUE(ConfigFile::LoadConfigFile(path));
    const Origin first = LinkGate::OriginOfCard(Kind::Modbus);
    ASSERT_TRUE(ConfigFile::LoadConfigFile(path));
    EXPECT_NE(LinkGate::OriginOfCard(Kind::Modbus), first);
}

// The slot words say which cards the actuator now connected holds while its probe found them
// over this link: a file leaves them so (its cards go with its settings); with no probe of this
// link the file's cards are taken, as ever.
TEST_F(OptionCardOrigins, AFileLeavesTheProbeRecordOfThisLinkAlone) {
    holdCard(OptionCardSamples::modbusSecond(), 3, OptionTypeBits::ModbusType);
    const QString path = env.filePath(QStringLiteral("modbus.ucf"));
    ASSERT_TRUE(ConfigFile::SaveConfigFile(path));

    OptionDefs::reset();
    OptionDefs::OptionSlot3Types = OptionTypeBits::Profibus;
    LinkGate::NoteCardsFound();
    ASSERT_TRUE(ConfigFile::LoadConfigFile(path));
    EXPECT_EQ(OptionDefs::OptionSlot3Types, OptionTypeBits::Profibus);
    EXPECT_EQ(OptionDefs::Settings.FoundSlot3Types, OptionTypeBits::ModbusType);

    LinkState::reset();  // a new log-in, no probe yet
    ASSERT_TRUE(ConfigFile::LoadConfigFile(path));
    EXPECT_EQ(OptionDefs::OptionSlot3Types, OptionTypeBits::ModbusType);
}

// The EEPROM page's file carries a card's line beside the image it read only when the card was
// found and read over the link the image was read over: from what that link knows, also after a
// new link, never from memory's settings (another link's or a file's).
TEST_F(OptionCardOrigins, TheEepromPageFileCarriesOnlyCardsThatCameWithItsImage) {
    const QString line = OptionCardLines::OptionLineForChannel(3, OptionTypeBits::ModbusType, OptionCardSamples::modbusSecond());
    // Memory's settings and cards as a Get Settings over the link now up reads them.
    const auto readCard = [] {
        LinkGate::NoteCardRead(Kind::Modbus);
        ActuatorAsKnown::CardsFound(OptionDefs::Settings);
        ActuatorAsKnown::CardRead(Kind::Modbus, OptionDefs::Settings);
    };
    Origin image;
    const struct {
        const char* name;
        std::function<void()> fill;
        bool carried;
    } cases[] = {
        {"both read from the actuator", [&] {
             readCard();
             image = Origin::ThisLink();
         },
         true},
        {"both read over an earlier link, another actuator's card in memory now",
         [&] {
             readCard();
             image = Origin::ThisLink();
             LinkState::reset();
             holdCard(OptionCardSamples::profibus(), 3, OptionTypeBits::Profibus);
             readCard();
         },
         true},
        {"the card read over an earlier link",
         [&] {
             readCard();
             LinkState::reset();
             image = Origin::ThisLink();
         },
         false},
        {"the image of a file, the card of the actuator",
         [&] {
             readCard();
             image = Origin::FileThisLink();
         },
         false},
        {"the card loaded from a file, the image of the actuator",
         [&] {
             LinkGate::NoteCardRead(Kind::Modbus, Origin::FileThisLink());
             image = Origin::ThisLink();
         },
         false},
        {"neither read over a link", [&] { image = Origin(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkState::reset();
        holdCard(OptionCardSamples::modbusSecond(), 3, OptionTypeBits::ModbusType);
        c.fill();
        EXPECT_EQ(EepromPageFile::PageFileLines(pageImage(image), QDateTime::currentDateTime()).contains(line), c.carried);
        EXPECT_EQ(EepromPageFile::ViewText(pageImage(image), QDateTime::currentDateTime()).contains(line), c.carried);
    }
}

// A command writing into a card's slot passes only where the probe of this link found that kind
// of card; otherwise one message says what the slot holds, or that no probe ran.
TEST_F(OptionCardOrigins, AWriteIntoASlotNeedsThatKindOfCardFoundOverThisLink) {
    const struct {
        const char* name;
        bool probed;
        std::int32_t slot3, slot5;
        std::int16_t version;
        Kind card;
        int channel;
        const char* holds;  // null: the write may go
        const char* otherHolds;  // what the other channel holds, where the refusal names it
    } cases[] = {
        {"Modbus card found", true, OptionTypeBits::ModbusType, 0, 2, Kind::Modbus, 3, nullptr, ""},
        {"part-turn module found on 5", true, 0, OptionTypeBits::ZRT, 0, Kind::PartTurn, 5, nullptr, ""},
        {"Vesk option card found", true, OptionTypeBits::ModbusType, 0, 3, Kind::Vesk, 3, nullptr, ""},
        {"a Vesk page and a Modbus card", true, OptionTypeBits::ModbusType, 0, 2, Kind::Vesk, 3, "a Modbus card",
         "no option card"},
        {"a Modbus page and a Vesk card", true, OptionTypeBits::ModbusType, 0, 3, Kind::Modbus, 3, "a Vesk option card",
         "no option card"},
        {"an empty slot", true, 0, 0, 0, Kind::Trevolant, 3, "no option card", "no option card"},
        {"the card on the other channel", true, 0, OptionTypeBits::Profibus, 0, Kind::Profibus, 3, "no option card",
         "a Profibus card"},
        {"the part-turn module looked for on channel 5 alone", true, OptionTypeBits::ModbusType, 0, 2, Kind::PartTurn,
         5, "no option card", nullptr},
        {"no probe over this link", false, OptionTypeBits::ModbusType, 0, 2, Kind::Modbus, 3, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkState::reset();
        OptionDefs::OptionSlot3Types = c.slot3;
        OptionDefs::OptionSlot5Types = c.slot5;
        OptionDefs::ModbusInstalledType = c.version;
        if (c.probed) LinkGate::NoteCardsFound();
        boxes.messages.clear();
        EXPECT_EQ(LinkGate::PassToWriteCard(c.card, c.channel), c.holds == nullptr);
        if (!c.holds) {
            EXPECT_TRUE(boxes.messages.empty());
            continue;
        }
        ASSERT_EQ(boxes.texts(), QStringList{LinkGate::CardNotFoundText(c.card, c.channel)});
        const QString& text = boxes.messages[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("The ") + OptionCards::NameOf(c.card))) << text.toStdString();
        const QString other = c.otherHolds ? QStringLiteral(", and option channel %1 holds ").arg(c.channel == 3 ? 5 : 3) +
                                                 QLatin1String(c.otherHolds)
                                           : QString();
        if (c.probed)
            EXPECT_TRUE(text.endsWith(QStringLiteral("option channel %1 of the actuator now connected holds ").arg(c.channel) +
                                      QLatin1String(c.holds) + other + QLatin1Char('.')))
                << text.toStdString();
        else
            EXPECT_TRUE(text.contains(QStringLiteral("have not been found"))) << text.toStdString();
    }

    // Off line, the gate's own message alone.
    CommDef::ConnectMode = 0;
    LinkGate::NoteCardsFound();
    boxes.messages.clear();
    EXPECT_FALSE(LinkGate::PassToWriteCard(Kind::Trevolant, 3));
    EXPECT_EQ(boxes.messages.size(), 1u);
    EXPECT_FALSE(boxes.messages[0].text.startsWith(QStringLiteral("The ")));
}

// A command that converts with a card's setting passes only when that card was read over this
// link, or loaded from a file during it.
TEST_F(OptionCardOrigins, AConversionNeedsTheCardsSettingOfThisLink) {
    const QString setting = QStringLiteral("the ZRT type");
    for (const auto& [name, origin, passes] : {std::tuple{"read over this link", Origin::ThisLink(), true},
                                               std::tuple{"loaded during this link", Origin::FileThisLink(), true},
                                               std::tuple{"never read", Origin(), false}}) {
        SCOPED_TRACE(name);
        LinkGate::NoteCardRead(Kind::PartTurn, origin);
        boxes.messages.clear();
        EXPECT_EQ(LinkGate::PassToConvertWith(Kind::PartTurn, setting), passes);
        EXPECT_EQ(boxes.texts(), passes ? QStringList{} : QStringList{LinkGate::SettingNotReadText(setting)});
    }
    LinkGate::NoteCardRead(Kind::PartTurn);
    LinkState::reset();  // a new log-in
    EXPECT_FALSE(LinkGate::PassToConvertWith(Kind::PartTurn, setting));
}

}  // namespace
