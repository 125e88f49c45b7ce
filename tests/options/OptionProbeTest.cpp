// The option-module probe against a simulated actuator: what each answer on each channel records,
// what the dialog shows, the three requests it sends, and the comms settings it puts back.
#include <QTest>
#include <optional>

#include "app/common/OptionCards.h"
#include "app/session/dlgDialog.h"
#include "tests/options/OptionsBench.h"

namespace {

using Ident = std::optional<std::array<std::uint8_t, 4>>;

// Takes the first four characters as raw bytes, whatever they are, so the text must be at least
// four characters long. A shorter literal would be read past its end.
Ident id(const char* text) { return std::array<std::uint8_t, 4>{std::uint8_t(text[0]), std::uint8_t(text[1]),
                                                                 std::uint8_t(text[2]), std::uint8_t(text[3])}; }

// Keeps progress and messages in two separate lists: the order within each can be checked, but not
// how the two were interleaved.
struct RecordingView : OptionProbe::ProbeView {
    std::vector<int> progress;
    QStringList messages;
    void setProgress(int percent) override { progress.push_back(percent); }
    void setMessage(const QString& text) override { messages << text; }
};

class Probe : public OptionsBench {
protected:
    // Both channels are assigned on every call, so a module fitted for an earlier row never stays
    // behind. An empty Ident leaves that channel without a module.
    void fit(const Ident& on3, const Ident& on5) {
        sim.model().channel3.ident = on3;
        sim.model().channel5.ident = on5;
    }
};

// The defaults stand for a module that leaves no version and no texts, so a row spells out only
// what its module adds. status3 and status5 are the messages that follow "Testing for Option 1..."
// and "Testing for Option 2...".
struct LetterCase {
    const char* name;
    Ident on3, on5;
    std::int32_t slot3, slot5;
    const char* status3;
    const char* status5;
    std::int16_t modbusType = 0;
    const char* trevolantIdent = "";
    const char* optionSoftwareVersion = "";
    const char* zrtBoardVersion = "";
    const char* box = nullptr;  // the unrecognised-option message, if any
};

// The slot word alone does not tell a Modbus card from a Vesk one, as both give 4; the version
// beside it does. M105 gives 1, M202 and M403 give 2, M201 and M300 give 3. Card texts depend on
// the channel too: F201 and M300 are recorded as text only from channel 3, the part-turn ident
// only from channel 5.
TEST_F(Probe, EachAnswerRecordsItsModule) {
    const char* none3 = "No Option 1 Found";
    const char* none5 = "No Option 2 Found";
    const std::vector<LetterCase> cases = {
        {"no module", {}, {}, 0, 0, none3, none5},
        {"analogue positioner on 3", id("F201"), {}, 1, 0, "Trevolant Option Found...", none5, 0, "F201"},
        {"analogue positioner on 5: ident not kept", {}, id("F201"), 0, 1, none3, "Trevolant Option Found..."},
        {"data logger", id("D100"), id("D100"), 2, 2, "Datalogger Option Found...", "Datalogger Option Found..."},
        {"Modbus M105: first version", id("M105"), {}, 4, 0, "Modbus Option Found...", none5, 1, "", "M105"},
        {"Modbus M202: second version", id("M202"), {}, 4, 0, "Modbus Option Found...", none5, 2, "", "M202"},
        {"Modbus M403: second version", id("M403"), {}, 4, 0, "Modbus Option Found...", none5, 2, "", "M403"},
        {"M201: the Vesk option card", id("M201"), {}, 4, 0, "Vesk Option Found...", none5, 3, "", "M201"},
        {"Vesk card on 5: version set, ident not kept", {}, id("M300"), 0, 4, none3, "Vesk Option Found...", 3},
        {"Profibus", id("N100"), {}, 8, 0, "Profibus Option Found...", none5},
        {"two-wire network, digital", {}, id("P100"), 0, 16, none3, "Corvasc Option Found..."},
        {"two-wire network, analogue", id("A100"), {}, 32, 0, "Corvasc Analog Option Found...", none5},
        {"DeviceNet", {}, id("K100"), 0, 256, none3, "Devicenet Option Found..."},
        {"part-turn module on 5", {}, id("Q1.2"), 0, 512, none3, "ZRT Option Found...", 0, "", "", "Q1.2"},
        {"Profibus on 3 beside the part-turn module on 5", id("N100"), id("Q101"), 8, 512, "Profibus Option Found...",
         "ZRT Option Found...", 0, "", "", "Q101"},
        {"part-turn letter on 3 is unknown there", id("Q101"), {}, 64, 0, "Unrecognised Option Found...", none5, 0,
         "", "", "", "ZR Indicated unrecognised option 'Q' installed on channel 3"},
        {"letters are case-sensitive", id("m105"), {}, 64, 0, "Unrecognised Option Found...", none5, 0, "", "", "",
         "ZR Indicated unrecognised option 'm' installed on channel 3"},
        {"a control code is a blank", {}, id("\x07" "ABC"), 0, 64, none3, "Unrecognised Option Found...", 0, "", "",
         "", "ZR Indicated unrecognised option ' ' installed on channel 5"},
    };
    for (const LetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once; running it again per row clears the words,
        // versions and texts the previous row recorded. It does not touch the message boxes, which
        // is why they are cleared by hand.
        SetUp();
        boxes.messages.clear();
        fit(c.on3, c.on5);
        RecordingView view;

        // Called directly instead of through CheckOptions, so that progress and messages reach the
        // recording view and not the dialog.
        OptionProbe::RunProbe(view);

        EXPECT_EQ(OptionDefs::OptionSlot3Types, c.slot3);
        EXPECT_EQ(OptionDefs::OptionSlot5Types, c.slot5);
        EXPECT_EQ(view.messages, (QStringList{"Testing for Option 1...", c.status3, "Testing for Option 2...", c.status5}));
        // The steps are the same for every row: a channel without a module, or with an unknown
        // one, moves the bar just as a recognised module does.
        EXPECT_EQ(view.progress, (std::vector<int>{1, 20, 25, 50, 60, 95, 100}));
        EXPECT_EQ(OptionDefs::ModbusInstalledType, c.modbusType);
        EXPECT_EQ(OptionDefs::TrevolantCardIdent, QLatin1String(c.trevolantIdent));
        EXPECT_EQ(OptionDefs::OptionSoftwareVersion, QLatin1String(c.optionSoftwareVersion));
        const auto& zrt = OptionDefs::ZRTModuleIdent;
        // The ident is an array of bytes without a terminator, hence the explicit length of 4. It
        // is looked at only when slot 5 holds 512; for other rows both sides are empty texts and
        // the array is not checked.
        EXPECT_EQ(c.slot5 == 512 ? QString::fromLatin1(reinterpret_cast<const char*>(zrt.data()), 4) : QString(),
                  QLatin1String(c.zrtBoardVersion));
        // The probe is the record of the actuator now connected; the settings held may be another
        // actuator's, and a Save writes them with the card version they were read with.
        EXPECT_TRUE(OptionDefs::Settings == OptionCardSettings{}) << "the settings held are left alone";
        // Only the part-turn module on channel 5 sets the flag. The same letter on channel 3 gives
        // 64 there and leaves it false.
        EXPECT_EQ(OptionDefs::IsZRTActuator, c.slot5 == 512);
        // Must be an ASSERT: the next check indexes the first box, which does not exist if none
        // was shown.
        ASSERT_EQ(boxes.messages.size(), c.box ? 1u : 0u) << boxes.texts().join('|').toStdString();
        if (c.box) {
            EXPECT_EQ(boxes.messages[0].text, QLatin1String(c.box));
        }
    }
}

// The module's ident bytes as answered; a configuration read takes them into the part-turn
// settings, with their text in code page 1252.
TEST_F(Probe, PartTurnModuleKeepsItsVersionBytes) {
    // The literal is split because a hex escape takes every hex digit that follows: written as one
    // piece, the 9 would become part of the escape. The control-code row above is split before
    // "ABC" for the same reason.
    sim.model().channel5.fit(0x51, "\xB5" "9Z");  // "Q", then a byte of code page 1252 and "9Z"
    const std::array<std::uint8_t, 4> ident{0x51, 0xB5, '9', 'Z'};
    RecordingView view;
    OptionProbe::RunProbe(view);
    EXPECT_EQ(OptionDefs::ZRTModuleIdent, ident);
    EXPECT_TRUE(OptionDefs::IsZRTActuator);

    // The probe has to come first, since the read copies the ident that the probe left in
    // OptionDefs into the settings. Byte 0xB5 is U+00B5 in code page 1252, so four bytes become
    // four characters.
    ASSERT_EQ(FetchActuatorConfig(), ConfigFetchResult::Success);
    EXPECT_EQ(OptionDefs::Settings.ZRTModuleVersion, ident);
    EXPECT_EQ(OptionDefs::Settings.ZRTBoardVersion, QString::fromUtf8("Q\u00B59Z"));
    EXPECT_EQ(OptionDefs::Settings.FoundSlot5Types, OptionTypeBits::ZRT);
}

// A Modbus card and a Vesk module both answer "M": each channel keeps its own card's version and
// ident, and a configuration read keeps them with the settings, whichever channel was probed last.
TEST_F(Probe, EachChannelKeepsItsOwnModbusTypeCard) {
    using OptionCards::Kind;
    // An empty kind means that no card is expected on that channel. ident5 is the text kept for
    // channel 5, which has its own field beside the one for channel 3.
    struct Case {
        const char* name;
        Ident on3, on5;
        std::optional<Kind> kind3, kind5;
        const char* ident5;
        std::int16_t settingsType;  // the Modbus settings' version after a read
    };
    // There is one settings version for two channels, so with both cards fitted the Modbus card
    // decides it, in either order: M202 with M301 gives Second. Vesk is expected only where no
    // Modbus card is fitted.
    const std::vector<Case> cases = {
        {"M202 on 3, M301 on 5", id("M202"), id("M301"), Kind::Modbus, Kind::Vesk, "M301", ModbusCardVersion::Second},
        {"M301 on 3, M202 on 5", id("M301"), id("M202"), Kind::Vesk, Kind::Modbus, "M202", ModbusCardVersion::Second},
        {"M301 alone on 5", {}, id("M301"), std::nullopt, Kind::Vesk, "M301", ModbusCardVersion::Vesk},
        {"M301 alone on 3", id("M301"), {}, Kind::Vesk, std::nullopt, "", ModbusCardVersion::Vesk},
        {"M202 alone on 3", id("M202"), {}, Kind::Modbus, std::nullopt, "", ModbusCardVersion::Second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // What an earlier probe found on both channels is not this one's.
        OptionDefs::OptionSlot3CardVersion = OptionDefs::OptionSlot5CardVersion = ModbusCardVersion::First;
        // Set after SetUp, which would wipe it. No row expects M105, so the rows with channel 5
        // empty pass only if the probe itself clears the text.
        OptionDefs::OptionSlot5SoftwareVersion = QStringLiteral("M105");
        fit(c.on3, c.on5);
        RecordingView view;
        OptionProbe::RunProbe(view);

        const OptionCards::Slots found = OptionCards::FoundSlots();
        EXPECT_EQ(found.kindOn(3), c.kind3);
        EXPECT_EQ(found.kindOn(5), c.kind5);
        EXPECT_EQ(OptionDefs::OptionSoftwareVersion, c.on3 ? QString::fromLatin1(reinterpret_cast<const char*>(c.on3->data()), 4)
                                                           : QString());
        EXPECT_EQ(OptionDefs::OptionSlot5SoftwareVersion, QLatin1String(c.ident5));

        ASSERT_EQ(FetchActuatorConfig(), ConfigFetchResult::Success);
        // The same kinds are expected twice, first from the probe's own record and now from the
        // settings, which shows that the read carried each channel's card over without swapping or
        // merging them.
        const OptionCards::Slots held = OptionCards::SettingsSlots(OptionDefs::Settings);
        EXPECT_EQ(held.kindOn(3), c.kind3);
        EXPECT_EQ(held.kindOn(5), c.kind5);
        EXPECT_EQ(OptionDefs::Settings.ModbusSettingsType, c.settingsType);
    }
}

// A fitted card and an old slot word of 4 are set up first, so that 128 can only come from this
// probe. It is a different answer from 0, which means that the channel was asked and had no
// module.
TEST_F(Probe, SilentActuatorMarksBothWordsAndAsksNoChannel) {
    sim.model().channel3.fit("M105");
    sim.faults().silentAlways = true;
    OptionDefs::OptionSlot3Types = 4;
    RecordingView view;

    OptionProbe::RunProbe(view);

    EXPECT_EQ(OptionDefs::OptionSlot3Types, 128);
    EXPECT_EQ(OptionDefs::OptionSlot5Types, 128);
    EXPECT_EQ(view.progress, (std::vector<int>{1, 100}));
    EXPECT_TRUE(view.messages.isEmpty());
    // The probe runs here without its dialog, so the bench's two retries apply and the list holds
    // "0B:0" twice. Through the dialog a silent actuator gets a single request.
    EXPECT_EQ(requests(), QStringList(kRetries, QStringLiteral("0B:0"))) << "only the version request, as retried";
}

// Through the dialog: the three requests, each sent once, and the comms settings as before.
TEST_F(Probe, CheckOptionsSendsThreeRequestsOnceEachAndRestoresTheCommsSettings) {
    struct Case {
        const char* name;
        Ident on3, on5;
        bool silent;
        QStringList requests;
        std::size_t boxes;
    };
    // In order: the version request, then channel 3, then channel 5. The silent row stops after
    // the first of them.
    const QStringList all{"0B:0", "3B:0", "5B:0"};
    const std::vector<Case> cases = {
        {"modules on both channels", id("M105"), id("Q101"), false, all, 0},
        {"no module", {}, {}, false, all, 0},
        {"unrecognised letter", id("Z999"), {}, false, all, 1},
        {"silent actuator: one version request", {}, {}, true, {"0B:0"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        sim.clearRequestLog();
        boxes.messages.clear();
        fit(c.on3, c.on5);
        sim.faults().silentAlways = c.silent;
        // These differ both from the bench's values (5 and 2) and from those the dialog sets, so
        // finding 300 and 3 afterwards proves that they were put back. With 3 retries still in
        // force, the silent row would show three requests, not one.
        CommDef::CommsTimeout = 300;
        CommDef::CommsRetries = 3;

        CheckOptions();

        EXPECT_EQ(requests(), c.requests);
        for (const QByteArray& r : sim.requestLog()) {
            // Bytes 0 to 4 are the fixed start, byte 5 is the function code that requests() lists,
            // and bytes 6 to 9 are the parameters, all zero for the probe.
            EXPECT_EQ(r.left(5), QByteArray("HHC02"));
            EXPECT_EQ(r.mid(6, 4), QByteArray(4, '\0')) << "parameters of " << r.toHex().toStdString();
        }
        EXPECT_EQ(boxes.messages.size(), c.boxes);
        EXPECT_EQ(CommDef::CommsTimeout, 300);
        EXPECT_EQ(CommDef::CommsRetries, 3);
    }
}

TEST_F(Probe, DialogHoldsTheProbeSettingsWhileLoadedAndCannotBeCancelled) {
    // Drops the quick timing installed by SetUp; otherwise the 500 ms interval and the timeout of
    // 180 checked below would not be the ones found.
    OptionProbe::reset();  // the probe's own waits
    CommDef::CommsTimeout = 300;
    CommDef::CommsRetries = 3;
    {
        dlgDialog dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Checking ZR for Options..."));
        EXPECT_EQ(dialog.lblMessage->text(),
                  QStringLiteral("Please wait a few moments while ZO2 is interrogated to determine which options are "
                                 "installed..."));
        EXPECT_EQ(dialog.ProgressBar1->minimum(), 0);
        EXPECT_EQ(dialog.ProgressBar1->maximum(), 100);
        // The constructor starts the timer, but the dialog is gone before it fires; the empty
        // request log after the block confirms that no probe ran.
        EXPECT_TRUE(dialog.Timer1->isActive());
        EXPECT_EQ(dialog.Timer1->interval(), 500);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(CommDef::CommsRetries, 1);
        EXPECT_EQ(CommDef::CommsTimeout, 180);

        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        EXPECT_TRUE(dialog.isVisible()) << "no cancel: the probe runs to its end";
        EXPECT_EQ(CommDef::CommsRetries, 1);
    }
    // The closing brace above destroys the dialog, and that is what puts the comms settings back.
    // Neither Escape nor close() did so, as the retries were still 1 after both.
    EXPECT_TRUE(sim.requestLog().isEmpty());
    EXPECT_EQ(CommDef::CommsTimeout, 300);
    EXPECT_EQ(CommDef::CommsRetries, 3);
}

}  // namespace
