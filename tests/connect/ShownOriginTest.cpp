// The stamp of what a window shows: the link its fill came over, the values the fill could not
// show (with what was read), and the one gate its Send asks. A value left out refuses a Send that
// writes it until the user chooses one in its control; values of an earlier link are refused
// first, naming the window's own read commands as its buttons read.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <functional>

#include "app/common/CommDef.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkState.h"
#include "app/links/EditableList.h"
#include "app/pages/ShownOrigin.h"
#include "tests/support/MsgBoxRecorder.h"

namespace {

// A window's configuration that came from `origin`, its image of the same source.
HeldConfiguration configurationOf(LinkGate::Origin origin) {
    HeldConfiguration held;
    held.origin = origin;
    return held;
}

class ShownOriginTest : public ::testing::Test {
protected:
    void SetUp() override {
        CommDef::ConnectMode = 3;  // on line
        LinkState::Clear();        // a log-in
        window.show();
    }
    void TearDown() override {
        CommDef::ConnectMode = 0;
        LinkState::Clear();
    }

    // The gate, with what it said.
    bool pass(const ShownOrigin& shown, std::initializer_list<const QObject*> sent = {}) {
        boxes.messages.clear();
        return shown.PassToSend(sent);
    }

    MsgBoxRecorder boxes;
    QWidget window;
};

TEST_F(ShownOriginTest, TheStampEndingAFillKeepsWhatItLeftOutAndTheNextFillForgetsIt) {
    QScrollBar speed(&window), slow(&window);
    ShownOrigin shown;
    shown.NoteLeftOut(&speed, QStringLiteral("Speed"), QStringLiteral("10"));
    shown.NoteLeftOut(&slow, QStringLiteral("Slow Speed"), QStringLiteral("7"));
    shown.NoteLeftOut(&speed, QStringLiteral("Speed"), QStringLiteral("9"));  // the later note stands
    shown.FilledOverThisLink();
    EXPECT_FALSE(shown.Whole());
    EXPECT_EQ(shown.Told(QStringLiteral("ZR Data Retrieved Successfully")),
              QStringLiteral("ZR Data Retrieved Successfully - not shown: Slow Speed (read 7), Speed (read 9)"));
    EXPECT_EQ(shown.Told(QString()), QStringLiteral("Not shown: Slow Speed (read 7), Speed (read 9)"));

    shown.FilledOverThisLink();
    EXPECT_TRUE(shown.Whole());
    EXPECT_EQ(shown.Told(QStringLiteral("File Loaded")), QStringLiteral("File Loaded"));
    EXPECT_TRUE(pass(shown));
    EXPECT_TRUE(boxes.messages.empty());
}

// What the user does in each kind of control clears the value left out there; the same change
// made by the program (a fill, a command) does not.
TEST_F(ShownOriginTest, OnlyTheUsersChoiceInTheControlLetsTheSendGo) {
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        std::function<void(QWidget*)> program;
        std::function<void(QWidget*)> user;
    };
    const Case cases[] = {
        {"scroll bar", [](QWidget* p) { return new QScrollBar(Qt::Horizontal, p); },
         [](QWidget* w) { static_cast<QScrollBar*>(w)->setValue(5); },
         [](QWidget* w) { static_cast<QScrollBar*>(w)->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"list",
         [](QWidget* p) {
             auto* list = new QComboBox(p);
             list->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
             return list;
         },
         [](QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(2); },
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_Up); }},
        {"list the user may type into",
         [](QWidget* p) {
             auto* list = new QComboBox(p);
             EditableList::Make(list);
             list->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
             return list;
         },
         [](QWidget* w) { static_cast<QComboBox*>(w)->setEditText(QStringLiteral("1")); },
         [](QWidget* w) { QTest::keyClicks(static_cast<QComboBox*>(w)->lineEdit(), QStringLiteral("2")); }},
        {"box", [](QWidget* p) { return new QLineEdit(p); },
         [](QWidget* w) { static_cast<QLineEdit*>(w)->setText(QStringLiteral("12")); },
         [](QWidget* w) { QTest::keyClicks(w, QStringLiteral("3")); }},
        {"button", [](QWidget* p) { return new QPushButton(p); },
         [](QWidget* w) { static_cast<QPushButton*>(w)->setDown(true); },
         [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* control = c.make(&window);
        control->show();
        ShownOrigin shown;
        shown.ChosenIn(control);
        shown.NoteLeftOut(control, QStringLiteral("Display language"), QStringLiteral("3"));
        shown.FilledOverThisLink();

        c.program(control);
        EXPECT_FALSE(pass(shown));
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                     "This window could not show the value read over the link now up: Display language "
                                     "(read 3). What it shows there was not read from the actuator now connected, so "
                                     "nothing is sent. Choose a value there before sending.")});

        c.user(control);
        EXPECT_TRUE(pass(shown));
        EXPECT_TRUE(boxes.messages.empty());
        delete control;
    }
}

// A command refuses only for the values it writes; values left out that no one control can give
// back (the display stopped before them) refuse every Send until a read shows them.
TEST_F(ShownOriginTest, ACommandIsRefusedOnlyForTheValuesItWrites) {
    QScrollBar low(&window), deadband(&window);
    QPushButton get(QStringLiteral("&Get Setting"), &window), load(QStringLiteral("Load && &Profile"), &window);
    ShownOrigin shown;
    shown.ReadBy({&get, &load});
    shown.NoteLeftOut(&low, QStringLiteral("Low Set Point"), QStringLiteral("120"));
    shown.FilledOverThisLink();
    EXPECT_TRUE(pass(shown, {&deadband}));
    EXPECT_FALSE(pass(shown, {&low}));
    EXPECT_FALSE(pass(shown));

    shown.NoteLeftOut(&low, QStringLiteral("Low Set Point"), QStringLiteral("120"));
    shown.NoteLeftOut(nullptr, QStringLiteral("every setting after Low Set Point"), QString());
    shown.FilledOverThisLink();
    EXPECT_FALSE(pass(shown, {&deadband}));
    EXPECT_FALSE(pass(shown));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                 "This window could not show these values read over the link now up: Low Set Point "
                                 "(read 120), every setting after Low Set Point. What it shows there was not read from the "
                                 "actuator now connected, so nothing is sent. Use Get Setting (or Load & Profile) to "
                                 "show them before sending.")});
}

// After a new log-in the values shown are an earlier link's: the refusal says so, naming the
// window's reads, whatever else has been read since and whatever was left out.
TEST_F(ShownOriginTest, ValuesOfAnEarlierLinkAreRefusedNamingTheWindowsReads) {
    QScrollBar bar(&window);
    QPushButton get(QStringLiteral("&Get Setting"), &window), load(QStringLiteral("&Load Profile"), &window);
    ShownOrigin shown;
    shown.ReadBy({&get, &load});
    shown.NoteLeftOut(&bar, QStringLiteral("Close Minimum Level"), QStringLiteral("101"));
    shown.FilledOverThisLink();
    LinkState::Clear();  // a new log-in
    LinkGate::NoteRead(LinkGate::Read::Settings);  // another window's read
    EXPECT_FALSE(pass(shown));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                 "What this window shows was not read over the link now up (since the last Log In or "
                                 "call), and the actuator now connected may not be the one it came from. Use Get "
                                 "Setting (or Load Profile) before sending.")});
    // A window that named no reads: those of the settings.
    EXPECT_FALSE(pass(ShownOrigin()));
    EXPECT_EQ(boxes.texts(), QStringList{LinkGate::ReadBeforeSendingText(QStringLiteral("Get Settings (or Load)"))});
}

// A Save into the configuration a window holds with its values asks for no link: values of that
// configuration's own fill save after any log-in, on line or off; values of no source save with
// any; values read apart from it would join two configurations and are refused with one message.
// A value left out is refused naming it, with no word of a link.
TEST_F(ShownOriginTest, ASaveIntoTheHeldConfigurationIsDecidedByWhereTheValuesCameFrom) {
    QScrollBar bar(&window);
    QPushButton get(QStringLiteral("&Get Setting"), &window);
    const LinkGate::Origin fill = LinkGate::Origin::ThisLink();
    const LinkGate::Origin file = LinkGate::Origin::FileThisLink();
    const struct {
        const char* name;
        LinkGate::Origin shown, configuration;
        int connectMode;
        bool newLogIn;
        bool passes;
    } rows[] = {
        {"the fill's own configuration", fill, fill, 3, false, true},
        {"the fill's own configuration after a new log-in", fill, fill, 3, true, true},
        {"a file's own configuration after an off-line log-in", file, file, 0, true, true},
        {"values of no source", LinkGate::Origin(), file, 3, false, true},
        {"values read apart from the configuration", fill, file, 3, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CommDef::ConnectMode = row.connectMode;
        ShownOrigin shown;
        shown.ReadBy({&get});
        shown.FilledWith(row.shown);
        if (row.newLogIn) LinkState::Clear();
        boxes.messages.clear();
        EXPECT_EQ(shown.PassToSaveInto(configurationOf(row.configuration)), row.passes);
        EXPECT_EQ(boxes.texts(), row.passes ? QStringList{} : QStringList{LinkGate::AnotherConfigurationText(QStringLiteral("Get Setting"))});
        CommDef::ConnectMode = 3;
    }

    ShownOrigin shown;
    shown.NoteLeftOut(&bar, QStringLiteral("Close Minimum Level"), QStringLiteral("101"));
    shown.FilledWith(file);
    LinkState::Clear();
    boxes.messages.clear();
    EXPECT_FALSE(shown.PassToSaveInto(configurationOf(file)));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                 "This window could not show the value read from the file loaded: Close Minimum Level "
                                 "(read 101). What it shows there is not what the file holds, so nothing is saved. "
                                 "Choose a value there before saving.")});
}

// A command that exchanges two controls' values (the torque profile's Swap) moves what was left
// out with the value: the other control now shows it, and the user's choice there clears it.
TEST_F(ShownOriginTest, ExchangedValuesTakeWhatWasLeftOutAlong) {
    QScrollBar close(&window), open(&window);
    ShownOrigin shown;
    shown.ChosenIn(&close);
    shown.ChosenIn(&open);
    shown.NoteLeftOut(&close, QStringLiteral("Close Minimum Level"), QStringLiteral("101"));
    shown.FilledOverThisLink();
    shown.Exchanged(&close, QStringLiteral("Close Minimum Level"), &open, QStringLiteral("Open Minimum Level"));
    EXPECT_EQ(shown.Told(QString()), QStringLiteral("Not shown: Open Minimum Level (read 101)"));
    close.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FALSE(pass(shown));
    open.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(pass(shown));
}

// Settings taken from a window into the settings variables count as read over this link only
// while all the window shows was: a value left out goes in as the control holds it.
TEST_F(ShownOriginTest, SettingsCopiedFromAWindowWithAValueLeftOutNoLongerCountAsRead) {
    QScrollBar bar(&window);
    for (const bool leftOut : {false, true}) {
        SCOPED_TRACE(leftOut ? "a value left out" : "every value shown");
        LinkGate::NoteRead(LinkGate::Read::Settings);
        ShownOrigin shown;
        if (leftOut) shown.NoteLeftOut(&bar, QStringLiteral("Speed"), QStringLiteral("10"));
        shown.FilledOverThisLink();
        shown.CopiedIntoSettings();
        EXPECT_EQ(LinkGate::ReadOverThisLink(LinkGate::Read::Settings), !leftOut);
    }
}

}  // namespace
