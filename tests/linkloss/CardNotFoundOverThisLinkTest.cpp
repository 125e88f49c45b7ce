// A window that shows one option card's settings (a card page, the Vesk module's page, the
// part-turn page) stands for the actuator now connected. After a Get over actuator A, which has
// the card, a new log-in to B, which has none of its kind, and a read over that link (Control
// Options, or the window's own Get) that found none: the window shows none of A's card, greyed,
// its status line says the card is not fitted, and every command of it that writes is refused
// with nothing sent to B. A file with the card, or a Get over A, fills it again. A window greyed
// for what it withholds (the card not fitted, or a file that holds none of it) stays greyed
// whatever user type a log-in or the wizard mode brings, and its monitor of the card starts
// nothing and shows nothing read before.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "app/common/UserDefs.h"
#include "app/pages/options/frmCorvascMonitor.h"
#include "app/pages/options/frmProfMonitor.h"
#include "app/config/ConfigFile.h"
#include "app/pages/options/OptionPageRules.h"
#include "app/session/frmMenuPage.h"
#include "tests/linkloss/CardWindows.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

const QString kNotFitted = QStringLiteral("Option card not fitted - no settings read");

class CardNotFoundOverThisLink : public TwoActuators {
protected:
    // Control Options on the main menu (which reads the actuator's cards), its pop-up closed.
    void scanControlOptions() {
        if (!menu) menu = linkLossShown(new frmMenuPage);
        linkLossClick(menu->cmdOptions);
        menu->mnOptions->hide();
    }
    // A's card read on the row's window (its Get) and filed as A's file (`ofA`), over a log-in to
    // A; B holds the row's other card. The window, what it showed before and after the Get.
    NotGivenCardWindow readOverA(const NoCardRow& row, std::vector<ShownSetting>& opened,
                                 std::vector<ShownSetting>& filled, const QString& ofA) {
        logInToNewA(row.fit, row.otherCard);
        UserDefs::CurrentUserType = QString::fromLatin1(row.userType);
        NotGivenCardWindow w = row.open();
        opened = shownSettingsOf(w.window, w.alert);
        linkLossClick(w.get);
        EXPECT_NE(w.alert->text(), kNotFitted);
        filled = shownSettingsOf(w.window, w.alert);
        QFile::remove(ofA);
        EXPECT_TRUE(ConfigFile::SaveConfigFile(ofA));
        return w;
    }
    // The window says its card is not fitted and shows none of what A's Get showed (`filled`, of
    // the window that showed `opened` before it). What it shows.
    static std::vector<ShownSetting> expectShowsNotFitted(const NotGivenCardWindow& w, const std::vector<ShownSetting>& opened,
                                                          const std::vector<ShownSetting>& filled) {
        EXPECT_EQ(w.alert->text(), kNotFitted);
        const std::vector<ShownSetting> blanked = shownSettingsOf(w.window, w.alert);
        expectShowsNoneOf(blanked, opened, filled, blanked);
        return blanked;
    }
    // Each command of the window that writes, clicked and every question answered Yes: one
    // message each (or none for a command out of reach), and nothing reaches the actuator
    // connected (`actuator`) at all.
    void expectEveryWriteRefused(const NoCardRow& row, const NotGivenCardWindow& w, const sim::ActuatorSim& actuator) {
        const sim::ActuatorModel before = actuator.model();
        const qsizetype requests = actuator.requestLog().size();
        const auto click = [this](QAbstractButton* command) {
            boxes.messages.clear();
            boxes.answers.assign(4, platform::MsgResult::Yes);
            linkLossClick(command);
            boxes.answers.clear();
            return boxes.texts();
        };
        EXPECT_EQ(click(w.send).size(), 1) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        boxes.fileDialogs.clear();
        const QString saved = saveInto(w.save, "refused.ucf");
        boxes.fileAnswers.clear();
        EXPECT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(boxes.fileDialogs.empty()) << "refused before the dialog";
        EXPECT_FALSE(QFile::exists(saved));
        for (const char* name : row.writing) {
            SCOPED_TRACE(name);
            auto* command = w.window->findChild<QAbstractButton*>(QLatin1String(name));
            ASSERT_NE(command, nullptr);
            if (!command->isVisible() || !command->isEnabled()) continue;  // out of reach: nothing to refuse
            EXPECT_LE(click(command).size(), 1) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        }
        EXPECT_EQ(actuator.requestLog().size(), requests) << "no request reaches the actuator";
        expectNothingWritten(actuator.model(), before);
    }

    QPointer<frmMenuPage> menu;
};

// How the read over B's link that finds no card of the window's kind comes before the window.
enum class ReadOverB { ControlOptionsThenFirstOpened, OwnGetOfTheOpenWindow };

// After A's card was read, the read over B's link finds none of its kind: the window (opened for
// the first time after Control Options, or open all along and doing its own Get) shows none of
// A's card, greyed, with the status line saying the card is not fitted, as does a window opened
// afresh over the same memory; its Send, its Save and every command that writes into the card
// are refused with nothing sent. A's file fills it again; a Get over B empties it again; a Get
// after a new log-in to A fills it again, every control as A's first Get left it.
TEST_F(CardNotFoundOverThisLink, AWindowAfterAReadWithoutItsCardShowsAndWritesNoneOfTheEarlierCard) {
    for (const NoCardRow& row : kNoCardRows) {
        for (const ReadOverB read : {ReadOverB::ControlOptionsThenFirstOpened, ReadOverB::OwnGetOfTheOpenWindow}) {
            SCOPED_TRACE(std::string(row.name) + (read == ReadOverB::ControlOptionsThenFirstOpened
                                                      ? ", opened first after Control Options over B"
                                                      : ", its own Get over B"));
            std::vector<ShownSetting> opened, filled;
            const QString ofA = file("a.ucf");
            NotGivenCardWindow w = readOverA(row, opened, filled, ofA);

            if (read == ReadOverB::ControlOptionsThenFirstOpened) {
                closeWindows();
                switchTo(bLink);
                boxes.messages.clear();
                scanControlOptions();
                EXPECT_EQ(boxes.texts(), QStringList{});
                w = row.open();
            } else {
                switchTo(bLink);
                linkLossClick(w.get);
            }
            const std::vector<ShownSetting> blanked = expectShowsNotFitted(w, opened, filled);
            {
                NotGivenCardWindow again = row.open();
                EXPECT_EQ(again.alert->text(), kNotFitted);
                expectShowsNoneOf(shownSettingsOf(again.window, again.alert), opened, filled, blanked);
                again.window->close();
            }

            expectEveryWriteRefused(row, w, b);

            // A's file fills the window again over B's link. (The Vesk page's base board version is
            // that of the module the probe of the link found, none on B: no setting of a file.)
            boxes.messages.clear();
            boxes.fileAnswers.assign(1, ofA);
            linkLossClick(w.load);
            boxes.fileAnswers.clear();
            const auto settingsOnly = [](std::vector<ShownSetting> shown) {
                std::erase_if(shown, [](const ShownSetting& s) { return s.name == QLatin1String("lblversion"); });
                return shown;
            };
            expectShowsAsFilled(settingsOnly(shownSettingsOf(w.window, w.alert)), settingsOnly(filled));

            // B's own read empties it again; a Get over A fills it.
            linkLossClick(w.get);
            expectShowsNotFitted(w, opened, filled);
            switchTo(link);
            linkLossClick(w.get);
            EXPECT_NE(w.alert->text(), kNotFitted);
            expectShowsAsFilled(shownSettingsOf(w.window, w.alert), filled);
            closeWindows();
        }
    }
}

// Why the window shows none of its card.
enum class Withheld { NotFittedOverB, FileHoldsNone };

// A window greyed for what it withholds stays greyed, and writes nothing, through every change of
// the session's type (a log-in of another type, the wizard mode), whatever that type lets the
// user change; a Get over A then fills it as before.
TEST_F(CardNotFoundOverThisLink, AGreyedCardWindowStaysGreyedWhateverTheUserType) {
    const char* const kTypes[] = {UserDefs::kEndUser, UserDefs::kCommissioning, UserDefs::kServiceUser,
                                  UserDefs::kMakerUser, UserDefs::kWizardType, UserDefs::kEndUser,
                                  UserDefs::kWizardType};
    for (const NoCardRow& row : kNoCardRows) {
        for (const Withheld why : {Withheld::NotFittedOverB, Withheld::FileHoldsNone}) {
            SCOPED_TRACE(std::string(row.name) +
                         (why == Withheld::NotFittedOverB ? ", no such card over B" : ", B's file holding none"));
            const QString fileOfB = why == Withheld::FileHoldsNone ? this->fileOfB(row.fit, row.otherCard) : QString();
            std::vector<ShownSetting> opened, filled;
            NotGivenCardWindow w = readOverA(row, opened, filled, file("a.ucf"));
            if (why == Withheld::FileHoldsNone) {
                boxes.fileAnswers.assign(1, fileOfB);
                linkLossClick(w.load);
                boxes.fileAnswers.clear();
                EXPECT_TRUE(w.alert->text().endsWith(QStringLiteral("(the file holds none)"))) << w.alert->text().toStdString();
            } else {
                switchTo(bLink);
                linkLossClick(w.get);
                expectShowsNotFitted(w, opened, filled);
            }
            const std::vector<ShownSetting> blanked = shownSettingsOf(w.window, w.alert);
            expectShowsNoneOf(blanked, opened, filled, blanked);

            for (const char* type : kTypes) {
                SCOPED_TRACE(type);
                UserDefs::SetSessionType(QString::fromLatin1(type));
                expectShowsNoneOf(shownSettingsOf(w.window, w.alert), opened, filled, blanked);
                expectEveryWriteRefused(row, w, why == Withheld::NotFittedOverB ? b : sim);
            }

            UserDefs::SetSessionType(QString::fromLatin1(row.userType));
            switchTo(link);
            linkLossClick(w.get);
            expectShowsAsFilled(shownSettingsOf(w.window, w.alert), filled);
            closeWindows();
        }
    }
}

// A page's monitor of its card: its Run, one poll, and every reading it shows (on the page and in
// a lamp window).
struct CardMonitor {
    NotGivenCardWindow w;
    QAbstractButton* runStop;
    std::function<void()> poll;
    std::function<std::string()> readings;  // joined, as a failure shows them
};

// Each value label's text, and each bar's place and width.
std::string readingsOn(const std::vector<const QLabel*>& values, const std::vector<const QFrame*>& bars) {
    QStringList out;
    for (const QLabel* value : values) out << value->objectName() + QLatin1Char('=') + value->text();
    for (const QFrame* bar : bars) {
        const QRect g = bar->geometry();
        out << bar->objectName() + QStringLiteral("@%1+%2").arg(g.left()).arg(g.width());
    }
    // A lamp window left on screen shows its lamps.
    for (QWidget* window : QApplication::topLevelWidgets())
        if ((qobject_cast<frmCorvascMonitor*>(window) || qobject_cast<frmProfMonitor*>(window)) && window->isVisible())
            out << window->objectName() + QStringLiteral(" shown");
    return out.join(QStringLiteral(" | ")).toStdString();
}

std::vector<const QFrame*> shapes(const QWidget* page, std::initializer_list<const char*> names) {
    std::vector<const QFrame*> out;
    for (const char* name : names) out.push_back(page->findChild<QFrame*>(QLatin1String(name)));
    return out;
}

// The pages with a monitor of their card, as kNoCardRows has them (A holds the card, B another).
struct CardMonitorRow {
    const NoCardRow& row;
    std::function<CardMonitor()> open;
};

const NoCardRow& noCardRow(OptionCards::Kind card) {
    return *std::find_if(std::begin(kNoCardRows), std::end(kNoCardRows), [card](const NoCardRow& r) { return r.card == card; });
}

const CardMonitorRow kCardMonitorRows[] = {
    {noCardRow(OptionCards::Kind::Corvasc),
     [] {
         auto* p = linkLossShown(new frmCorvasc);
         return CardMonitor{notGivenWindowOf(p), p->cmdRunStop, [p] { p->tmrMonitorLoop_Timer(); }, [p] {
                                return readingsOn({p->lblPosDmdRead, p->lblPosFb},
                                                  {p->shpPosit[1], p->shpDmdCursor, p->shpPosit[0], p->shpActCursor});
                            }};
     }},
    {noCardRow(OptionCards::Kind::Profibus),
     [] {
         auto* p = linkLossShown(new frmProfibus);
         return CardMonitor{notGivenWindowOf(p), p->cmdRunStop, [p] { p->tmrMonitorLoop_Timer(); }, [p] {
                                return readingsOn({p->lblTorque, p->lblPosMon},
                                                  {p->shpTorque, p->shpTPointer, p->shpPosition, p->shpPPointer});
                            }};
     }},
    {noCardRow(OptionCards::Kind::Trevolant),
     [] {
         auto* p = linkLossShown(new frmTrevolant);
         return CardMonitor{notGivenWindowOf(p), p->cmdRunStop, [p] { p->tmrMonitorLoop_Timer(); }, [p] {
                                return readingsOn({p->lblProcDmd, p->lblProcFb, p->lblProcErr, p->lblPosDmd, p->lblPosFb,
                                                   p->lblPosErr, p->lblStatOpMode, p->lblStatMIT, p->lblStatInput,
                                                   p->lblStatReq},
                                                  shapes(p, {"shpPosit_0", "shpPosit_1", "shpPosit_4", "shpPosit_6",
                                                             "Shape1", "Shape2", "Shape3", "shpPpointer"}));
                            }};
     }},
    {noCardRow(OptionCards::Kind::PartTurn),
     [] {
         auto* p = linkLossShown(new frmZRT);
         return CardMonitor{notGivenWindowOf(p), p->cmdRunStop, [p] { p->tmrMonitorLoop_Timer(); }, [p] {
                                QStringList out;
                                for (const QLineEdit* value : p->txtMdata)
                                    out << value->objectName() + QLatin1Char('=') + value->text() +
                                               (value->isEnabled() ? QString() : QStringLiteral(" (greyed)"));
                                for (const QCheckBox* bit : p->chkStatus)
                                    if (bit->isChecked()) out << bit->objectName();
                                return out.join(QStringLiteral(" | ")).toStdString();
                            }};
     }},
};

// A card's monitor on a window that shows none of the card (the probe of B's link found none, or
// the file loaded over A's holds none) starts nothing: its Run is refused with one message, no
// poll reaches the actuator connected, and what the monitor read of A's card before (a run over A,
// stopped) is no longer shown: every reading is as the window showed it when it opened.
TEST_F(CardNotFoundOverThisLink, AMonitorOnAWindowShowingNoCardReadsAndShowsNothing) {
    for (const CardMonitorRow& monitorRow : kCardMonitorRows) {
        const NoCardRow& row = monitorRow.row;
        for (const Withheld why : {Withheld::NotFittedOverB, Withheld::FileHoldsNone}) {
            SCOPED_TRACE(std::string(row.name) +
                         (why == Withheld::NotFittedOverB ? ", no such card over B" : ", B's file holding none"));
            const QString fileOfB = why == Withheld::FileHoldsNone ? this->fileOfB(row.fit, row.otherCard) : QString();
            if (why == Withheld::NotFittedOverB) logInToNewA(row.fit, row.otherCard);
            UserDefs::CurrentUserType = QString::fromLatin1(row.userType);
            const CardMonitor m = monitorRow.open();
            const std::string asOpened = m.readings();

            // A run over A, which has the card, stopped.
            linkLossClick(m.w.get);
            linkLossClick(m.runStop);
            m.poll();
            ASSERT_NE(m.readings(), asOpened) << "the poll shows A's card";
            linkLossClick(m.runStop);
            ASSERT_EQ(m.runStop->text(), QStringLiteral("Run"));

            const sim::ActuatorSim& connected = why == Withheld::NotFittedOverB ? b : sim;
            if (why == Withheld::FileHoldsNone) {
                boxes.fileAnswers.assign(1, fileOfB);
                linkLossClick(m.w.load);
                boxes.fileAnswers.clear();
                EXPECT_TRUE(m.w.alert->text().endsWith(QStringLiteral("(the file holds none)"))) << m.w.alert->text().toStdString();
            } else {
                switchTo(bLink);
                linkLossClick(m.w.get);
                EXPECT_EQ(m.w.alert->text(), kNotFitted);
            }
            EXPECT_EQ(m.readings(), asOpened) << "none of what was read of A's card";

            const qsizetype requests = connected.requestLog().size();
            boxes.messages.clear();
            linkLossClick(m.runStop);
            EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(m.runStop->text(), QStringLiteral("Run"));
            m.poll();
            EXPECT_EQ(connected.requestLog().size(), requests) << "no poll reaches the actuator";
            EXPECT_EQ(m.readings(), asOpened);
            closeWindows();
        }
    }
}

}  // namespace
