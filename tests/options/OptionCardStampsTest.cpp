// Which option cards a read vouches for: each kind of card read whole takes this link's stamp; a
// card not fitted, or one whose reads stopped part-way, keeps the stamp it had. And which slot
// words count as found over this link: those of a probe that asked both channels.
#include "app/comms/LinkGate.h"
#include "app/config/OptionCardReads.h"
#include "sim/OptionCardDemo.h"
#include "tests/options/OptionsBench.h"

namespace {

using LinkGate::Origin;
using OptionCards::Kind;

class CardStamps : public OptionsBench {};

TEST_F(CardStamps, AReadStampsOnlyTheCardsItReadWhole) {
    const struct {
        const char* name;
        std::int32_t slot3, slot5;
        std::int16_t version;
        std::function<void(sim::ActuatorModel&)> silence;  // a card that stops answering
        bool answered;
        std::vector<Kind> read;
    } cases[] = {
        {"nothing fitted", 0, 0, 0, {}, true, {}},
        {"a Modbus card", OptionTypeBits::ModbusType, 0, ModbusCardVersion::Second, {}, true, {Kind::Modbus}},
        {"a Vesk option card: not a Modbus card", OptionTypeBits::ModbusType, 0, ModbusCardVersion::Vesk, {}, true,
         {Kind::Vesk}},
        {"a Profibus card and the part-turn module", OptionTypeBits::Profibus, OptionTypeBits::ZRT, 0, {}, true,
         {Kind::Profibus, Kind::PartTurn}},
        {"a Vesk option card whose words stop after its registers", OptionTypeBits::ModbusType, 0,
         ModbusCardVersion::Vesk, [](sim::ActuatorModel& m) { m.channel3.silentWords = {30}; }, false, {}},
        {"a positioner read, then a DeviceNet card that stops", OptionTypeBits::Trevolant, OptionTypeBits::DeviceNet, 0,
         [](sim::ActuatorModel& m) { m.channel5.silentRegisters = {52}; }, false, {Kind::Trevolant}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.silence) c.silence(sim.model());
        const Origin before = Origin::FileThisLink();  // a file loaded earlier during this link
        for (const Kind kind : OptionCards::kKinds) LinkGate::NoteCardRead(kind, before);
        OptionDefs::OptionSlot3Types = c.slot3;
        OptionDefs::OptionSlot5Types = c.slot5;
        OptionDefs::ModbusInstalledType = c.version;

        EXPECT_EQ(OptionCardReads::ReadOptionCards(), c.answered);

        for (const Kind kind : OptionCards::kKinds) {
            const bool read = std::find(c.read.begin(), c.read.end(), kind) != c.read.end();
            EXPECT_EQ(LinkGate::OriginOfCard(kind), read ? Origin::ThisLink() : before)
                << OptionCards::NameOf(kind).toStdString();
        }
        sim.model().channel3 = sim::OptionChannel{};
        sim.model().channel5 = sim::OptionChannel{};
    }
}

// The slot words count as this link's record once the probe has asked both channels; a probe
// the actuator does not answer, and a new log-in, leave none.
TEST_F(CardStamps, TheProbeNotesTheCardsItFoundOverThisLink) {
    sim::FitModbusCard(sim.model().channel3);
    ASSERT_FALSE(LinkGate::CardsFoundOverThisLink());
    CheckOptions();
    EXPECT_TRUE(LinkGate::CardsFoundOverThisLink());
    EXPECT_EQ(OptionDefs::OptionSlot3Types, OptionTypeBits::ModbusType);

    sim.faults().silentAlways = true;
    CheckOptions();
    EXPECT_EQ(OptionDefs::OptionSlot3Types, OptionTypeBits::NoAnswer);
    EXPECT_FALSE(LinkGate::CardsFoundOverThisLink()) << "no answer: nothing known of the cards";

    sim.faults().silentAlways = false;
    CheckOptions();
    ASSERT_TRUE(LinkGate::CardsFoundOverThisLink());
    LinkState::Clear();  // a new log-in
    EXPECT_FALSE(LinkGate::CardsFoundOverThisLink());
}

}  // namespace
