// A window that shows one option card's settings (a card page, the Vesk module's page, the
// part-turn page) stands for the actuator now connected. After a Get over actuator A, which has
// the card, a new log-in to B, which has none of its kind, and a read over that link (Control
// Options, or the window's own Get) that found none: the window shows none of A's card, greyed,
// its status line says the card is not fitted, and every command of it that writes is refused
// with nothing sent to B. A file with the card, or a Get over A, fills it again. A window greyed
// for what it withholds (the card not fitted, or a file that holds none of it) stays greyed
// whatever user type a log-in or the wizard mode brings.
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <string>

#include "app/common/UserDefs.h"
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

}  // namespace
