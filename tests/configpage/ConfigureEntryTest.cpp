// What the configuration page lets reach the actuator from what a user types, clicks or loads:
// a scroll-bar arrow moves its bar one step however long the notice it raises stays open, the
// limits boxes refuse a text that is no number in range before their question, the editable
// lists insert nothing and a text that names no entry stops Send, and a loaded file fills the
// page without the hand-edit questions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "app/common/ConfigControlSettings.h"
#include "app/common/Language.h"
#include "app/common/OptionDefs.h"
#include "app/common/Relays.h"
#include "app/common/UserDefs.h"
#include "app/links/EditableList.h"
#include "app/pages/configuration/ConfigureCollect.h"
#include "app/pages/configuration/ConfigureLimits.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/session/Pages.h"
#include "platform/FileDialogs.h"
#include "sim/OptionCardDemo.h"
#include "tests/configpage/ActuatorConfiguration.h"
#include "tests/configpage/ConfigureBench.h"
#include "tests/support/PrivateTempDir.h"

namespace C = ConfigControlSettings;
using platform::MsgResult;

namespace {

const QString kNotice =
    QStringLiteral("You have modified the settings. Remember to save your work before leaving this screen!");

class ConfigureEntry : public ConfigureBench {
protected:
    frmConfigure* openPageAndGet(const std::function<void()>& settings = [] {}) {
        configpagetest::putConfiguration(sim.model(), 4, settings);
        auto* page = new frmConfigure;
        page->show();
        page->cmdGetFromZR->click();
        EXPECT_EQ(page->lblAlert->text(), language::LangText[188]);
        QApplication::processEvents();
        boxes.messages.clear();
        sim.clearRequestLog();
        return page;
    }

    // Brings the tab that holds the control to the front, enabled, as a user would.
    static void bringToFront(frmConfigure* page, QWidget* control) {
        for (QWidget* w = control; w && w != page; w = w->parentWidget()) {
            w->setEnabled(true);
            const int tab = page->SSTab1->indexOf(w);
            if (tab < 0) continue;
            page->SSTab1->setTabEnabled(tab, true);
            page->SSTab1->setCurrentIndex(tab);
        }
        QApplication::processEvents();
    }
};

// --- Scroll-bar arrows ---

// The notice of a changed setting is answered only after a while, as a user reads it; meanwhile
// the events run, as they do under a real message box. The bar must then still stand one step
// from where the click on its arrow found it: the notice waits until the arrow is let go, so
// the bar's auto-repeat never runs behind it.
TEST_F(ConfigureEntry, AScrollBarArrowMovesItsBarOneStepWhileTheNoticeIsRead) {
    frmConfigure* page = openPageAndGet();
    std::vector<QScrollBar*> bars{page->hsbOpenTorque};
    for (QScrollBar* level : page->hsbLevel) bars.push_back(level);
    // The relays trip at their levels, so that their position bars show.
    for (QComboBox* tripOn : page->cboTrigger) tripOn->setCurrentIndex(2);
    QApplication::processEvents();
    int notices = 0;
    platform::setMsgBoxHook([&notices](const platform::MsgBoxRequest& box) {
        if (box.text == kNotice) ++notices;
        QTest::qWait(800);  // longer than the arrow's delay before it repeats
        return MsgResult::Ok;
    });
    for (QScrollBar* bar : bars) {
        SCOPED_TRACE(bar->objectName().toStdString());
        bringToFront(page, bar);
        ASSERT_TRUE(bar->isVisible());
        page->lblAlert->clear();  // arms the notice again
        bar->setValue(bar->minimum() + 2 * bar->singleStep());
        const int before = bar->value();
        const int noticesBefore = notices;
        const QPoint addArrow(bar->width() - 3, bar->height() / 2);
        QTest::mousePress(bar, Qt::LeftButton, {}, addArrow);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, addArrow);
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices > noticesBefore; }, 10000));
        QTest::qWait(100);
        EXPECT_EQ(bar->value(), before + bar->singleStep());
        EXPECT_EQ(notices, noticesBefore + 1);
    }
    EXPECT_TRUE(sim.requestLog().isEmpty());
}

// --- The limits boxes ---

// A text that is no number in the box's range is refused with one message naming the box,
// before the question; the box keeps it, and nothing reaches the actuator. "abc" once asked
// "change the Current Position to: abc turns" and wrote 0, the closed limit; a span of "abc"
// became 2.5 turns, and one of "2,500" (two thousand five hundred?) 2.5 turns too.
TEST_F(ConfigureEntry, LimitsBoxesRefuseATextThatIsNoNumberInRangeBeforeTheirQuestion) {
    const struct {
        bool partTurn;
        const char* box;
        const char* command;
        const char* name;  // what the message calls the box
        std::vector<const char*> texts;
    } cases[] = {
        {false, "txtCurrentPosition", "cmdSetCurrentPosition", "Current Position",
         {"abc", "", "12abc", "10000", "-9999.991", "1e3", "12,5"}},
        {false, "txtTurns", "cmdSetTurns", "Number of Turns", {"abc", "", "2.4", "10000", "5 turns", "2,500"}},
        {true, "txtZRTCurrentPosition", "cmdSetZRTCurrentPosition", "Current Position (turns)", {"abc", "", "3566"}},
        {true, "txtZRTTurns", "cmdSetZRTTurns", "Degrees / Turns (turns)", {"abc", "", "3566", "0x10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        frmConfigure* page = openPageAndGet();
        OptionDefs::IsZRTActuator = c.partTurn;
        OptionDefs::Settings.ZRTType = 2;  // 4228 counts a turn
        auto* box = page->findChild<QLineEdit*>(QLatin1String(c.box));
        auto* command = page->findChild<QPushButton*>(QLatin1String(c.command));
        ASSERT_TRUE(box && command);
        for (const char* text : c.texts) {
            SCOPED_TRACE(text);
            box->setText(QString::fromLatin1(text));
            boxes.messages.clear();
            boxes.answers = {MsgResult::Ok, MsgResult::Yes};
            emit command->clicked();  // the part-turn tab is not the one the fetch enabled
            ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join('\n').toStdString();
            EXPECT_TRUE(boxes.messages[0].text.startsWith(QLatin1String(c.name) + QStringLiteral(": ")))
                << boxes.messages[0].text.toStdString();
            EXPECT_TRUE(boxes.messages[0].text.contains(u'"' + QString::fromLatin1(text) + u'"'));
            EXPECT_TRUE(sim.requestLog().isEmpty());
            EXPECT_EQ(box->text(), QLatin1String(text));
            EXPECT_TRUE(page->cmdGetFromZR->isEnabled()) << "the page is not left disabled";
        }
        deleteTopLevelWindows();
    }
}

TEST_F(ConfigureEntry, LimitsBoxesStillTakeTheirWholeRanges) {
    frmConfigure* page = openPageAndGet();
    for (const char* text : {"-9999.99", "9999.99", "12.5"}) {
        SCOPED_TRACE(text);
        page->txtCurrentPosition->setText(QString::fromLatin1(text));
        boxes.messages.clear();
        boxes.answers = {MsgResult::Ok};
        page->cmdSetCurrentPosition->click();
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0].text, QStringLiteral("You are about to change the Current Position to: ") +
                                              QLatin1String(text) +
                                              QStringLiteral(" turns - are you sure you want to do this?"));
        EXPECT_FALSE(sim.requestLog().isEmpty());
        sim.clearRequestLog();
    }
}

// --- Editable lists ---

// Typing into a list and pressing Enter adds no entry; a text that names none is error 6 when
// the settings are collected, and Send stops there: nothing is sent. Once the part-turn size
// went out as 5, a size with no counts a turn, and the language as 3.
TEST_F(ConfigureEntry, EditableListsInsertNothingAndATextNamingNoEntryStopsSend) {
    const struct {
        const char* list;
        bool partTurn;
    } cases[] = {{"cmbLanguage", false}, {"cbType", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        if (c.partTurn) sim::FitPartTurnDrive(sim.model());  // the module a part-turn Send writes into
        frmConfigure* page = openPageAndGet([] { C::DisplayLanguage = 1; });
        OptionDefs::IsZRTActuator = c.partTurn;
        auto* list = page->findChild<QComboBox*>(QLatin1String(c.list));
        ASSERT_TRUE(list);
        bringToFront(page, list);
        page->txtZRTTurns->setText(QStringLiteral("0.25"));  // a part-turn travel to collect
        if (c.partTurn) list->setCurrentIndex(1);
        const int entries = list->count();
        EXPECT_EQ(list->insertPolicy(), QComboBox::NoInsert);
        const auto type = [list](const QString& text) {
            list->setFocus();
            list->lineEdit()->selectAll();
            QTest::keyClicks(list->lineEdit(), text);
        };
        type(QStringLiteral("Extra"));
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(list->count(), entries) << "nothing inserted";
        type(QStringLiteral("Extra"));
        EXPECT_EQ(EditableList::ChosenIndex(list), -1);

        boxes.messages.clear();
        boxes.answers = {MsgResult::Yes, MsgResult::Yes};
        page->cmdSendToZR->click();
        ASSERT_FALSE(boxes.messages.empty());
        EXPECT_EQ(boxes.messages[0].text, ConfigureCollect::failureText(6));
        EXPECT_TRUE(sim.requestLog().isEmpty()) << "nothing sent, not even the version read";
        EXPECT_EQ(C::DisplayLanguage, 1) << "nothing collected";

        // A text that names an entry selects it, in any case.
        list->lineEdit()->setText(list->itemText(1).toLower());
        EXPECT_EQ(EditableList::ChosenIndex(list), 1);
        deleteTopLevelWindows();
    }
}

// --- Load ---

// A file's settings fill the page as a Get does: the thermostat-bypass question and the N/C ESD
// notice are for a user's own ticks. Cancel to the question once silently unticked the loaded
// thermostat bypass.
TEST_F(ConfigureEntry, LoadFillsThePageWithoutTheHandEditQuestions) {
    PrivateTempDir dir;
    const QString path = dir.filePath(QStringLiteral("bypass.ucf"));
    frmConfigure* page = openPageAndGet([] { C::CtrlConfig = 1 << 5 | 1 << 6; });  // N/C ESD, T.stat bypass
    ASSERT_TRUE(page->chkTB->isChecked());
    ASSERT_TRUE(page->optNCESD->isChecked());
    platform::setFileDialogHook([&path](const platform::FileDialogRequest&) { return path; });
    page->cmdSave->click();
    ASSERT_TRUE(page->PageFileSaved);

    page->chkTB->click();  // unticking asks nothing
    page->optNOESD->click();
    QApplication::processEvents();
    ASSERT_FALSE(page->chkTB->isChecked());
    boxes.messages.clear();
    boxes.answers = {MsgResult::Cancel, MsgResult::Cancel, MsgResult::Cancel};
    page->cmdLoad->click();
    QApplication::processEvents();
    EXPECT_TRUE(page->chkTB->isChecked());
    EXPECT_TRUE(page->optNCESD->isChecked());
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("bypass.ucf ") + language::LangText[195]);
}

}  // namespace
