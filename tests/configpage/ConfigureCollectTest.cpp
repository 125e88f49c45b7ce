// The configuration page's collection rules without a window: how each control's state becomes
// bits of the settings variables, what a step leaves alone, and the values that stop it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "app/common/ConfigControlSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/pages/configuration/ConfigureCollect.h"

namespace {

using ConfigureCollect::Outcome;
using ConfigureCollect::PageState;
using ConfigureCollect::Values;

// A page as it stands after opening: trip-on entry 2 everywhere, stop on torque, three phase,
// no special valve, partial stroke disabled.
PageState plainPage() {
    // Fields not assigned here keep their PageState defaults. Each test case takes its own copy of
    // this page and changes just the controls it is about, so a new field that could stop a
    // collection needs a fitting value here too.
    PageState p;
    // Position 2 on a normally open relay collects as 2 x 2 + 0 = 4.
    p.tripOn.fill(2);
    p.level.fill(50);
    p.openTorque = 40;
    p.closeTorque = 40;
    // The caption takes part in the collection: a torque captioned "Prof." gets 128 added, so
    // value and caption have to be changed together. With "40%" the plain byte 40 results.
    p.openTorqueLabel = QStringLiteral("40%");
    p.closeTorqueLabel = QStringLiteral("40%");
    p.esdClose = true;
    p.remoteSource[0] = true;
    p.twoWireClose = true;
    p.threePhase = true;
    p.toolLocalOnly = true;
    p.startMode0 = true;
    p.closing = 50;
    p.precision = 2;
    p.onTime = 1;
    p.offTime = 1;
    // 25 turns are 25 x 48 = 1200 whole counts, so this span comes through the collection as
    // exactly 25.
    p.turnsText = QStringLiteral("25.000");
    p.noSpecial = true;
    // With partial stroke disabled the timeout below is still collected, with bit 15 added: 0x8000
    // | 300.
    p.psDisabled = true;
    p.psFaultTimeout = 300;
    // Type 4 makes the collection read the display language, mid-travel LED and CAN bus controls.
    // With type 3 it skips them, and even a language of -1 then does no harm.
    p.mainSoftwareType = 4;
    return p;
}

// The values are taken by copy, so the caller's starting values stay as they were. Whatever the
// collection leaves alone comes back with its starting value, which is how the cases below tell a
// kept bit from a written one.
Values collected(const PageState& p, Values v = {}) {
    const ConfigureCollect::Result r = ConfigureCollect::collect(p, v);
    // An ASSERT cannot be used in a function that returns a value, so after an unexpected outcome
    // the test carries on with what was collected up to then.
    EXPECT_EQ(r.outcome, Outcome::Collected);
    return v;
}

TEST(ConfigureCollect, ControlsBecomeTheirBits) {
    const struct {
        const char* what;
        // The edit is applied to a fresh plainPage. Options that exclude each other on screen are
        // plain flags here, so a case choosing another option must also clear the one plainPage
        // set.
        std::function<void(PageState&)> edit;
        // A predicate rather than a full set of values: a case looks just at the bits its control
        // decides, since the other controls of the page write into the same variables.
        std::function<bool(const Values&)> expect;
    } cases[] = {
        {"boost with Stall", [](PageState& p) { p.boost = true; p.boostStall = true; p.boostInhibit = 33; },
         [](const Values& v) { return v.OPTor == 102 && v.BoostInhib == 33; }},
        {"boost to 150% rated", [](PageState& p) { p.boost = true; },
         [](const Values& v) { return v.OPTor == 101; }},
        {"no boost keeps the inhibit position", [](PageState& p) { p.boostInhibit = 77; },
         [](const Values& v) { return v.OPTor == 40 && v.BoostInhib == 9; }},
        {"profiled torque adds 128",
         [](PageState& p) { p.openTorque = 60; p.openTorqueLabel = QStringLiteral("Prof.");
                            // The two torques use different values so that a mix-up shows: 128 +
                            // 60 = 188 for open and 128 + 70 = 198 for close.
                            p.closeTorque = 70; p.closeTorqueLabel = QStringLiteral("Prof."); },
         [](const Values& v) { return v.OPTor == 188 && v.CLTor == 198; }},
        {"relay function: list position x 2 plus normally closed, other bits cleared",
         [](PageState& p) { p.tripOn[3] = 30; p.normallyClosed[3] = true; },
         [](const Values& v) { return v.AFUNDat[3] == 61 && v.AFUNDat[0] == 4; }},
        {"no ESD action chosen keeps bits 3 and 4",
         [](PageState& p) { p.esdClose = false; },
         [](const Values& v) { return (v.CtrlConfig & 0x18) == 0x18; }},
        {"ESD stationary", [](PageState& p) { p.esdClose = false; p.esdStationary = true; },
         [](const Values& v) { return (v.CtrlConfig & 0x18) == 0x10; }},
        {"ESD open", [](PageState& p) { p.esdClose = false; p.esdOpen = true; },
         [](const Values& v) { return (v.CtrlConfig & 0x18) == 0x08; }},
        {"two-wire open priority", [](PageState& p) { p.twoWireClose = false; p.twoWireOpen = true; },
         [](const Values& v) { return (v.CtrlConfig & 0x06) == 0x06; }},
        {"two-wire stationary", [](PageState& p) { p.twoWireClose = false; },
         [](const Values& v) { return (v.CtrlConfig & 0x06) == 0x02; }},
        {"two-wire close priority", [](PageState&) {},
         [](const Values& v) { return (v.CtrlConfig & 0x06) == 0; }},
        {"remote source 3 sets both bits", [](PageState& p) { p.remoteSource = {false, false, false, true}; },
         [](const Values& v) { return (v.CtrlConfig & 0x1800) == 0x1800; }},
        {"setting tool remote only", [](PageState& p) { p.toolLocalOnly = false; p.toolRemoteOnly = true; },
         [](const Values& v) { return (v.Clcntrl2 & 0x30) == 0x20; }},
        {"setting tool off", [](PageState& p) { p.toolLocalOnly = false; },
         [](const Values& v) { return (v.Clcntrl2 & 0x30) == 0; }},
        {"single phase", [](PageState& p) { p.threePhase = false; p.singlePhase = true; },
         [](const Values& v) { return (v.Konfig2 & 0x30) == 0x10; }},
        {"direct current", [](PageState& p) { p.threePhase = false; p.directCurrent = true; },
         [](const Values& v) { return (v.Konfig2 & 0x30) == 0x20; }},
        {"no power option chosen sets both bits", [](PageState& p) { p.threePhase = false; },
         [](const Values& v) { return (v.Konfig2 & 0x30) == 0x30; }},
        {"red close LED, anticlockwise, push-to-run",
         [](PageState& p) { p.closeLed = 1; p.closeDirectionImage = 2; p.pushToRun = true; },
         [](const Values& v) { return (v.Konfig & 0x04) && (v.CtrlConfig & 0x01) && !(v.CtrlConfig & 0x2000); }},
        {"Fetterolf", [](PageState& p) { p.noSpecial = false; p.fetterolf = true; },
         [](const Values& v) { return (v.Konfig3 & 0x02) && v.VeskConfig == 0x10 && !(v.SpecialConfig & 0x02); }},
        {"Velan with reset on ESD", [](PageState& p) { p.noSpecial = false; p.velanResetEsd = true; },
         [](const Values& v) { return !(v.Konfig3 & 0x02) && v.VeskConfig == 0x90 && (v.SpecialConfig & 0x02); }},
        {"no special valve option chosen keeps the bits", [](PageState& p) { p.noSpecial = false; },
         [](const Values& v) { return (v.Konfig3 & 0x02) && v.VeskConfig == 0x90 && (v.SpecialConfig & 0x02); }},
        {"partial stroke disabled: bit 15 set, the timeout kept",
         [](PageState& p) { p.psFaultTimeout = 1234; },
         [](const Values& v) { return v.PSTimeout == (0x8000 | 1234) && !(v.SpecialConfig & 0x01); }},
        {"partial stroke starting closed",
         [](PageState& p) { p.psDisabled = false; p.psFaultTimeout = 20; },
         [](const Values& v) { return v.PSTimeout == 20 && (v.SpecialConfig & 0x01); }},
        {"partial stroke starting open",
         [](PageState& p) { p.psDisabled = false; p.psStartOpen = true; p.psFaultTimeout = 20; },
         [](const Values& v) { return v.PSTimeout == (0x8000 | 20) && (v.SpecialConfig & 0x01); }},
        {"second-generation options", [](PageState& p) { p.midTravelLed = 1; p.canBus = true; p.language = 3; },
         [](const Values& v) { return (v.VeskConfig & 0x0F) == 0x09 && v.DisplayLanguage == 3; }},
        {"first-generation actuator: second-generation options untouched",
         [](PageState& p) { p.mainSoftwareType = 3; p.canBus = true; p.language = -1; },
         [](const Values& v) { return (v.VeskConfig & 0x0F) == 0x06 && v.DisplayLanguage == 7; }},
        {"multi-turn travel is the text's number", [](PageState& p) { p.turnsText = QStringLiteral("2.5"); },
         [](const Values& v) { return v.Turns == 2.5; }},
        {"multi-turn travel is the span its count holds", [](PageState& p) { p.turnsText = QStringLiteral("9999.99"); },
         [](const Values& v) { return v.Turns == 479999.0 / 48; }},
        // A travel text that is no number leaves Turns as it was (never 0, never its leading digits).
        {"travel text with a word after the number", [](PageState& p) { p.turnsText = QStringLiteral("2.5 t"); },
         [](const Values& v) { return v.Turns == 7.5; }},
        {"travel text without a number", [](PageState& p) { p.turnsText = QStringLiteral("abc"); },
         [](const Values& v) { return v.Turns == 7.5; }},
        {"travel text with a comma", [](PageState& p) { p.turnsText = QStringLiteral("2,500"); },
         [](const Values& v) { return v.Turns == 7.5; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PageState page = plainPage();
        c.edit(page);
        // Bits a step may leave alone start set, so that keeping them shows.
        Values start;
        // Differs from the 77 the page shows in the case without boost, so 9 afterwards proves the
        // inhibit position was not written.
        start.BoostInhib = 9;
        // Bits 3 and 4 hold the ESD action. Close clears both, stationary leaves 0x10, open leaves
        // 0x08, and no choice leaves the 0x18 set here.
        start.CtrlConfig = 0x18;
        start.Konfig3 = 0x02;
        // 0x96 combines 0x90, the special valve bits, with 0x06 in the low four bits, which belong
        // to the second-generation options. A type 4 page with those options off rewrites the low
        // bits to 0, hence the 0x90 expected when no valve option is chosen; a type 3 page keeps
        // the 0x06.
        start.VeskConfig = 0x96;
        start.SpecialConfig = 0x02;
        start.DisplayLanguage = 7;
        // Neither the page's 25 nor 0 nor the 2.5 that "2.5 t" begins with, so each wrong way of
        // reading a bad travel text would show.
        start.Turns = 7.5;
        // The check prints no values when it fails; the trace above names the case.
        EXPECT_TRUE(c.expect(collected(page, start)));
    }
}

TEST(ConfigureCollect, PartTurnTravelIsScaledToThePartTurnCounts) {
    const struct {
        const char* text;
        bool degrees;
        int zrtType;
        // The travel in turns of the part-turn drive: 90 degrees are 90 / 360 = 0.25.
        double turns;
    } cases[] = {
        {"0.25", false, 0, 0.25},
        {"90", true, 0, 0.25},
        {"90.000", true, 4, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PageState page = plainPage();
        page.partTurn = true;
        page.zrtTurnsText = QString::fromLatin1(c.text);
        page.zrtDegrees = c.degrees;
        page.zrtType = c.zrtType;
        const Values v = collected(page);
        EXPECT_DOUBLE_EQ(v.ZRTTurnsValue, c.turns);
        // Counts a turn depend on the drive type: 4228 below type 3, 3999 from type 3 up.
        const double perTurn = c.zrtType < 3 ? 4228 : 3999;
        // Turns is held in units of 48 counts whatever the drive. A quarter turn is 1057 / 48,
        // about 22.02, for type 0 and 999.75 / 48, about 20.83, for type 4, so the value is not
        // the travel the user typed.
        EXPECT_DOUBLE_EQ(v.Turns, c.turns * perTurn / 48);
        // Packing writes Turns x 48 above the base count: a quarter turn of type 0 is 1057 counts.
        if (c.zrtType == 0) {
            // Checked for type 0 alone, where 0.25 x 4228 is a whole count; type 4 gives 999.75.
            EXPECT_DOUBLE_EQ(v.Turns * 48, 1057);
        }
    }
}

TEST(ConfigureCollect, AValueThatDoesNotFitStopsTheCollection) {
    const struct {
        const char* what;
        // Both cases leave a list at -1. Relay functions are collected as position x 2, so the
        // trip-on list would give -2. The same -1 in the first trip-on list is a different
        // outcome, NotFilled, tested further down.
        std::function<void(PageState&)> edit;
    } cases[] = {
        {"display language without a selection", [](PageState& p) { p.language = -1; }},
        {"a later trip-on list without a selection", [](PageState& p) { p.tripOn[5] = -1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PageState page = plainPage();
        c.edit(page);
        // The collection writes into this local set, and the settings variables change just
        // through commit. That separation lets a page drop a failed collection without having
        // altered the configuration.
        Values v;
        const ConfigureCollect::Result r = ConfigureCollect::collect(page, v);
        EXPECT_EQ(r.outcome, Outcome::Failed);
        // The text is built from the error number in the result, so both cases must carry the same
        // number.
        EXPECT_EQ(ConfigureCollect::failureText(r.errorNumber), QStringLiteral("Error 6 in ReadLocalControls - Config"));
    }
}

// A travel text its box's rule refuses (a multi-turn span outside 2.5..9999.99, a part-turn one
// whose count does not fit 24 bits) is not collected: the rest is, and the refusal naming the
// box goes back for Send and Save to show before they do anything.
TEST(ConfigureCollect, ATravelTextThatIsNoNumberIsNotCollectedAndSaysWhy) {
    const struct {
        bool partTurn;
        const char* text;
        const char* box;
    } cases[] = {
        {false, "1e400", "Number of Turns"}, {false, "????", "Number of Turns"}, {false, "400000", "Number of Turns"},
        {false, "0.000", "Number of Turns"}, {false, "10000", "Number of Turns"},
        {true, "1e306", "Degrees / Turns (turns)"}, {true, "", "Degrees / Turns (turns)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PageState page = plainPage();
        page.partTurn = c.partTurn;
        (c.partTurn ? page.zrtTurnsText : page.turnsText) = QString::fromLatin1(c.text);
        Values v;
        v.Turns = 7.5;
        const ConfigureCollect::Result r = ConfigureCollect::collect(page, v);
        // A refused travel text does not change the outcome. A caller that looks at the outcome
        // alone would miss it and go on with the old span, so the refusal has to be checked as
        // well.
        EXPECT_EQ(r.outcome, Outcome::Collected);
        // Just the start is compared, the box's name and the quoted text, because the rest of the
        // message differs between the two boxes. The next test checks the multi-turn wording in
        // full.
        EXPECT_TRUE(r.refusal.startsWith(QLatin1String(c.box) + QStringLiteral(": \"") + QLatin1String(c.text)))
            << r.refusal.toStdString();
        EXPECT_EQ(v.Turns, 7.5);
    }
}

// A span the page showed (read from the actuator or a file) goes back as it came, also one
// outside the span box's range, which the limit commands make (Set Limit Open from 2.1 turns):
// only a span typed into the box must lie in 2.5..9999.99, and a refusal names that range.
TEST(ConfigureCollect, AShownSpanGoesBackAsItCameAndATypedOneMustBeInTheBoxesRange) {
    const QString range = QStringLiteral(" is not valid - enter a number from 2.50 to 9999.99.");
    const struct {
        const char* text;
        // Whether the page itself put the text there. This lifts the 2.5..9999.99 rule but not the
        // 24-bit one: 20000 turns are 960,000 counts and pass, 400000 turns do not.
        bool shown;
        // Shown spans outside the range are not moved to a whole count: 2.104 stays 2.104 although
        // it is 100.992 counts. Inside the range they are: 9999.99 is 479999.52 counts, and as
        // 480000 would read 10000 turns, beyond the range, 479999 is expected.
        double turns;         // collected; 7.5 (untouched) when refused
        const char* refused;  // the quoted text of the refusal, or none
    } cases[] = {
        {"2.104", true, 2.104, nullptr},
        {"-35498.667", true, -35498.667, nullptr},  // the closed limit's own count
        {"20000.000", true, 20000, nullptr},
        {"9999.99", true, 479999.0 / 48, nullptr},  // in range: the span its count holds
        {"2.104", false, 7.5, "\"2.104\""},
        {"20000", false, 7.5, "\"20000\""},
        {"????", true, 7.5, "\"????\""},
        {"400000", true, 7.5, "\"400000\""},  // beyond 24 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.shown ? " shown" : " typed"));
        PageState page = plainPage();
        page.turnsText = QString::fromLatin1(c.text);
        page.turnsShown = c.shown;
        Values v;
        v.Turns = 7.5;
        const ConfigureCollect::Result r = ConfigureCollect::collect(page, v);
        EXPECT_EQ(r.outcome, Outcome::Collected);
        EXPECT_DOUBLE_EQ(v.Turns, c.turns);
        // The whole message is compared, for example: Number of Turns: "2.104" is not valid -
        // enter a number from 2.50 to 9999.99. A span that was collected must leave the refusal
        // empty.
        EXPECT_EQ(r.refusal, c.refused ? QStringLiteral("Number of Turns: ") + QLatin1String(c.refused) + range
                                       : QString());
    }
}

TEST(ConfigureCollect, AnUnfilledFirstTripOnListCollectsNothing) {
    PageState page = plainPage();
    page.tripOn[0] = -1;
    // Boost would turn OPTor into 101, so the 55 below proves that the collection stopped before
    // writing the torque.
    page.boost = true;
    Values v;
    v.OPTor = 55;
    EXPECT_EQ(ConfigureCollect::collect(page, v).outcome, Outcome::NotFilled);
    EXPECT_EQ(v.OPTor, 55);
}

TEST(ConfigureCollect, CommitWritesEveryCollectedVariable) {
    // The settings are global and shared with other tests, so they are reset before and after.
    ConfigControlSettings::reset();
    GlobalsAndDefs::ImageSoftwareVersion.clear();
    PageState page = plainPage();
    page.softwareVersion = QStringLiteral("V4.2");
    page.tripOn[7] = 9;
    page.psFaultTimeout = 44;
    // Starting from the current values means that variables the collection does not write are
    // committed back unchanged.
    const Values v = collected(page, ConfigureCollect::currentValues(0));
    ConfigureCollect::commit(v);
    // List position 9 on a normally open relay: 9 x 2 = 18.
    EXPECT_EQ(ConfigControlSettings::AFUNDat[7], 18);
    EXPECT_EQ(ConfigControlSettings::PSTimeout, 0x8000 | 44);
    EXPECT_EQ(ConfigControlSettings::Turns, 25);
    EXPECT_EQ(GlobalsAndDefs::ImageSoftwareVersion, QStringLiteral("V4.2"));
    // Reading the globals back into a fresh set shows that commit and currentValues agree on where
    // each compared variable lives.
    const Values again = ConfigureCollect::currentValues(0);
    EXPECT_EQ(again.AFUNDat, v.AFUNDat);
    EXPECT_EQ(again.CtrlConfig, v.CtrlConfig);
    // Reached even when a check above fails, because EXPECT does not leave the test; an ASSERT
    // would skip this and leak the settings into later tests.
    ConfigControlSettings::reset();
    GlobalsAndDefs::ImageSoftwareVersion.clear();
}

// This reader takes the leading part and ignores the rest: "2e" gives 2 as its exponent has no
// digits, and "1,5" gives 1. The travel boxes are stricter, refusing to take 2.5 from "2.5 t".
TEST(LeadingNumber, ReadsTheNumberATextBeginsWith) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"25", 25},         {"  2.5 turns", 2.5}, {"-3.75", -3.75}, {"+4", 4},       {".5", 0.5},
        {"7.", 7},          {"2e3", 2000},        {"2e", 2},         {"2E-1x", 0.2}, {"abc", 0},
        {"", 0},            {"-", 0},             {".", 0},          {"1,5", 1},     {"1e400", inf},
        {"-1e400", -inf},   {"1e-400", 0},
    };
    // Compared exactly, which also works for the infinities that "1e400" and "-1e400" overflow to.
    for (const auto& c : cases) EXPECT_EQ(UtilityFuncs::LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

// The torque profile's on bits go as the configuration collected on holds them while the page's
// torques are as filled; a torque moved on the page is a plain limit; a boost has no profile bit.
TEST(ConfigureCollect, TheProfileBitsGoAsTheConfigurationHoldsThemWhileTheTorquesAreAsFilled) {
    const struct {
        const char* what;
        std::function<void(PageState&)> since;  // the page since its fill
        // The configuration's torque bytes at the time of collecting. 128 + 40 is a profile at
        // 40%, while 101 is a boost and has bit 7 clear, so it has no profile bit to pass on and
        // the page's plain 40 goes.
        std::uint8_t configurationClose, configurationOpen;
        std::uint8_t close, open;  // the bytes that go
    } cases[] = {
        {"as filled, another window turned both profiles on", [](PageState&) {}, 128 + 40, 128 + 40, 128 + 40,
         128 + 40},
        {"as filled, another window turned them off", [](PageState&) {}, 40, 40, 40, 40},
        {"the close torque moved", [](PageState& p) { p.closeTorque = 55; p.closeTorqueLabel = QStringLiteral("55%"); },
         128 + 40, 128 + 40, 55, 128 + 40},
        {"boost chosen", [](PageState& p) { p.boost = true; }, 128 + 40, 128 + 40, 128 + 40, 101},
        {"the configuration holds a boost", [](PageState&) {}, 40, 101, 40, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PageState filled = plainPage();
        // The filled page is kept beside the edited one because comparing the two is what tells a
        // torque the user moved from one left as filled.
        PageState page = filled;
        c.since(page);
        Values configuration;
        configuration.CLTor = c.configurationClose;
        configuration.OPTor = c.configurationOpen;
        Values values = collected(page, configuration);
        // Has to follow the collection, which yields plain bytes from the "40%" captions. An
        // unmoved torque then regains the configuration's bit, 40 becoming 168, while one moved to
        // 55 stays 55.
        ConfigureCollect::KeepProfileBits(page, filled, configuration, values);
        EXPECT_EQ(values.CLTor, c.close);
        EXPECT_EQ(values.OPTor, c.open);
    }
}

}  // namespace
