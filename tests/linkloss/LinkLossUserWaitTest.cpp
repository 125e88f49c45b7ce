// Commands that wait on the user after passing the gate: a file dialog or a question that stays up
// while the link goes. The notice comes as the link goes; the user then clicks in the dialog
// (which starts the user's next action) and chooses a file, or answers the question. The command
// looks at the link again before it asks or sends anything more: the notice stays the one box,
// and no exchange is tried.
//
// And what the link brought ends with it: the main menu's option pop-up offers no cards of an
// earlier scan after a loss or a new log-in, and the part-turn monitor's readings go grey.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "app/links/frmZRModemControl.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/frmDatalog.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/monitor/frmSpool.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/session/frmMenuPage.h"
#include "tests/linkloss/LinkLossFixture.h"

namespace {

// The data logger's Get Data From ZR and the event monitor's Get Datalog, clicked once `arrange`
// has set how the user's wait goes (the answers, the dialog's file, the loss).
LinkLossRow dataloggerGetRow(const char* name, std::function<void(LinkLoss&)> arrange) {
    return {name, 1000, [arrange](LinkLoss& f) {
                auto* page = linkLossShown(new frmDatalog);
                arrange(f);
                linkLossClick(page->cmdGet);
                return page->cmdGet->isEnabled() && page->cmdFileSave->isEnabled();
            }};
}

LinkLossRow eventMonitorGetRow(const char* name, std::function<void(LinkLoss&)> arrange) {
    return {name, 1000, [arrange](LinkLoss& f) {
                auto* page = linkLossShown(new frmSpool);
                page->OptMode[frmSpool::GetDatalogMode]->click();
                arrange(f);
                linkLossClick(page->cmdGet);
                return page->cmdGet->isEnabled() && page->cmdFile->isEnabled();
            }};
}

// The link goes while the command's file dialog is up; the dialog then gives `file` (empty: Cancel).
std::function<void(LinkLoss&)> loseWhileTheDialogIsUp(QString (LinkLoss::*file)() const) {
    return [file](LinkLoss& f) {
        f.boxes.answers.assign(4, platform::MsgResult::Yes);
        f.loseWhileFileDialogIsUp(file ? (f.*file)() : QString());
    };
}

TEST_F(LinkLoss, TheLinkLostWhileAFileDialogIsUpGivesTheNoticeAlone) {
    runRows({
        dataloggerGetRow("data logger Get Data From ZR with no file chosen", loseWhileTheDialogIsUp(&LinkLoss::earlierFile)),
        eventMonitorGetRow("event monitor Get Datalog with no file chosen", loseWhileTheDialogIsUp(&LinkLoss::earlierFile)),
        // The dialog asks nothing of its own about a file that exists: the page asks, after the gate.
        dataloggerGetRow("data logger Get Data From ZR, an existing file's name typed without its extension",
                         loseWhileTheDialogIsUp(&LinkLoss::earlierFileTyped)),
        eventMonitorGetRow("event monitor Get Datalog, an existing file's name typed without its extension",
                           loseWhileTheDialogIsUp(&LinkLoss::earlierFileTyped)),
        // Cancel is a press in the dialog too: the loss told, it says nothing more.
        dataloggerGetRow("data logger Get Data From ZR, Cancel in the dialog", loseWhileTheDialogIsUp(nullptr)),
        eventMonitorGetRow("event monitor Get Datalog, Cancel in the dialog", loseWhileTheDialogIsUp(nullptr)),
    });
}

// The message that no file is chosen is up as the link goes: after it, the command opens no file
// dialog and asks nothing more.
TEST_F(LinkLoss, TheLinkLostWhileAMessageIsUpGivesTheNoticeAlone) {
    const auto loseWhileTheMessageIsUp = [](LinkLoss& f) {
        f.boxes.answers.assign(4, platform::MsgResult::Yes);
        f.boxes.fileAnswers.push_back(f.earlierFile());
        f.loseWhileMessageIsUp();
    };
    runRows({
        dataloggerGetRow("data logger Get Data From ZR with no file chosen", loseWhileTheMessageIsUp),
        eventMonitorGetRow("event monitor Get Datalog with no file chosen", loseWhileTheMessageIsUp),
        // The file choice's own replace question, answered No (choose again): no second dialog.
        eventMonitorGetRow("event monitor Get Datalog, its file choice's replace question answered No",
                           [](LinkLoss& f) {
                               f.boxes.answers.assign(4, platform::MsgResult::No);
                               f.boxes.fileAnswers.push_back(f.earlierFile());
                               f.boxes.whileQuestionIsUp = [&f] {
                                   f.boxes.whileQuestionIsUp = {};
                                   f.boxes.messages.clear();  // "No File Selected" came before the loss
                                   f.active->dieAfter = 0;
                                   f.active->die();
                               };
                           }),
    });
}

// With the link up, a file that exists is asked about once, by the page (which replaces it only
// with a whole download), even when its name was typed without the extension the dialog adds.
TEST_F(LinkLoss, AFileThatExistsIsAskedAboutOnceWithTheLinkUp) {
    link.dieAfter = 1 << 30;  // the link stays whole
    const struct {
        const char* name;
        std::function<QAbstractButton*()> open;  // shows the page and gives its Get button
        QString question;                        // %1: the file's path
    } cases[] = {
        {"data logger Get Data From ZR", [] { return linkLossShown(new frmDatalog)->cmdGet; },
         QStringLiteral("Warning - A Log File has already been saved named:%1 - Delete & Replace?")},
        {"event monitor Get Datalog",
         [] {
             auto* page = linkLossShown(new frmSpool);
             page->OptMode[frmSpool::GetDatalogMode]->click();
             return page->cmdGet;
         },
         QStringLiteral("Warning - File already exists. Delete & Replace?")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkState::Clear();
        QAbstractButton* get = c.open();
        const QString typed = earlierFileTyped();
        boxes.messages.clear();
        boxes.fileAnswers = {typed};
        boxes.answers.assign(4, platform::MsgResult::No);
        const int writesBefore = link.writes;  // the page's own reads as it opened
        linkLossClick(get);
        QStringList questions;
        for (const platform::MsgBoxRequest& m : boxes.messages)
            if (m.buttons != platform::MsgButtons::Ok) questions << m.text;
        EXPECT_EQ(questions, QStringList{QString(c.question).replace(QStringLiteral("%1"), typed + QStringLiteral(".dfg"))});
        QFile earlier(typed + QStringLiteral(".dfg"));
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), QByteArray("an earlier log"));
        EXPECT_EQ(link.writes, writesBefore) << "No: nothing is asked of the actuator";
        deleteTopLevelWindows();
    }
}

// A command whose question is up as the link goes: the window opened (and its Get done, when
// `get` is given) on a whole link, the loss while the question waits, then the answer that goes on.
template <typename W, typename G, typename C>
LinkLossRow linkLossQuestionRow(const char* name, G get, C command, LinkLossFit fit = {},
                                platform::MsgResult answer = platform::MsgResult::Yes) {
    return {name, 1000, [=](LinkLoss& f) {
                if (fit) fit(f.sim.model());
                auto* w = linkLossShown(new W);
                if constexpr (!std::is_null_pointer_v<G>) linkLossClick(w->*get);
                f.boxes.messages.clear();
                f.loseWhileQuestionIsUp(answer);
                linkLossClick(w->*command);
                return (w->*command)->isEnabled();
            }};
}

TEST_F(LinkLoss, TheLinkLostWhileAQuestionIsUpGivesTheNoticeAlone) {
    runRows({
        linkLossQuestionRow<frmConfigure>("configuration Send Settings", &frmConfigure::cmdGetFromZR, &frmConfigure::cmdSendToZR),
        linkLossQuestionRow<frmConfigure>("configuration Set Open Limit", &frmConfigure::cmdGetFromZR, &frmConfigure::cmdSetLimOpen, {},
                                          platform::MsgResult::Ok),
        linkLossQuestionRow<frmZRT>("part-turn Send", &frmZRT::cmdGetFromZR, &frmZRT::cmdSendToZR, linkLossFitPartTurn),
        linkLossQuestionRow<frmModbus>("Modbus Send", &frmModbus::cmdGetFromZR, &frmModbus::cmdSendToZR, linkLossFitModbus),
        linkLossQuestionRow<frmProfibus>("Profibus test command Open", &frmProfibus::cmdGetFromZR, &frmProfibus::cmdOpen,
                                         linkLossFitProfibus),
        {"EEPROM page Factory Defaults", 1000,
         [](LinkLoss& f) {
             UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kWizardType);  // the toolbox's user
             auto* page = linkLossShown(new frmSoftware);
             f.loseWhileQuestionIsUp();
             linkLossClick(page->cmdFD);
             UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kServiceUser);
             return page->cmdFD->isEnabled();
         }},
        linkLossQuestionRow<frmDatalog>("data logger Zero All", nullptr, &frmDatalog::cmdZeroAll),
        linkLossQuestionRow<frmSpool>("event monitor Zero Datalog Data", nullptr, &frmSpool::cmdClear),
        linkLossQuestionRow<frmZRModemControl>("actuator modem Set ZR", nullptr, &frmZRModemControl::cmdSetZO2ModemMode),
    });
}

QStringList linkLossOptionCaptions(const frmMenuPage* menu) {
    QStringList captions;
    for (const QAction* item : {menu->mnTrevolant, menu->mnCorvasc, menu->mnVeskOption, menu->mnModbus, menu->mnProfibus,
                                menu->mnDevicenet, menu->mnZRT})
        captions << item->text();
    return captions;
}

const QStringList kNoCardFound = {"(Trevolant)", "(Corvasc)", "(Vesk Option)", "(Modbus)",
                                  "(Profibus)",  "(Devicenet)", "(ZRT)"};

// The menu's Control Options, scanned on a whole link with a Profibus card fitted.
frmMenuPage* linkLossMenuScanned(LinkLoss& f) {
    linkLossFitProfibus(f.sim.model());
    auto* menu = linkLossShown(new frmMenuPage);
    linkLossClick(menu->cmdOptions);
    menu->mnOptions->hide();
    EXPECT_EQ(menu->mnProfibus->text(), QStringLiteral("Profibus")) << "the scan found the card";
    return menu;
}

// After a loss, Control Options has nothing to scan: the notice alone, and no pop-up offering the
// cards the last scan found.
TEST_F(LinkLoss, ControlOptionsAfterTheLossGivesTheNoticeAlone) {
    runRows({
        {"Control Options", 1000,
         [](LinkLoss& f) {
             frmMenuPage* menu = linkLossMenuScanned(f);
             f.loseNow();
             f.boxes.answers.assign(4, platform::MsgResult::Yes);
             linkLossClick(menu->cmdOptions);
             EXPECT_FALSE(menu->mnOptions->isVisible()) << "no pop-up";
             EXPECT_EQ(linkLossOptionCaptions(menu), kNoCardFound) << "nothing of the last scan is offered";
             return menu->cmdOptions->isEnabled();
         }},
        {"hot image 5", 1000,
         [](LinkLoss& f) {
             frmMenuPage* menu = linkLossMenuScanned(f);
             f.loseNow();
             platform::NextUserAction();  // the user's click on the picture
             menu->imgHot_Click(5);
             EXPECT_FALSE(menu->mnOptions->isVisible()) << "no pop-up";
             return menu->cmdOptions->isEnabled();
         }},
        {"Control Options, the link lost in the scan", 1000,
         [](LinkLoss& f) {
             frmMenuPage* menu = linkLossMenuScanned(f);
             f.dieAfterMore(2);
             linkLossClick(menu->cmdOptions);
             EXPECT_FALSE(menu->mnOptions->isVisible()) << "no pop-up";
             EXPECT_EQ(linkLossOptionCaptions(menu), kNoCardFound) << "nothing of the last scan is offered";
             return menu->cmdOptions->isEnabled();
         }},
    });
}

// A new log-in to an actuator that does not answer the scan: the pop-up names none of the
// cards the earlier actuator had, whether Control Options or the picture's option region opens it.
TEST_F(LinkLoss, ControlOptionsAfterANewLogInOffersNoCardOfTheEarlierActuator) {
    const std::function<void(frmMenuPage*)> opens[] = {
        [](frmMenuPage* menu) { linkLossClick(menu->cmdOptions); },
        [](frmMenuPage* menu) { menu->imgHot_Click(5); },
    };
    for (const auto& open : opens) {
        LinkState::Clear();
        sim.faults().silentAlways = false;
        CommDef::CommsTimeout = kTimeoutSteps;
        CommDef::CommsRetries = 3;
        boxes.readingMs = kReadingMs;
        link.dieAfter = 1000;
        frmMenuPage* menu = linkLossMenuScanned(*this);
        LinkState::Clear();  // the new log-in
        sim.faults().silentAlways = true;
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
        boxes.readingMs = 0;
        open(menu);
        EXPECT_EQ(linkLossOptionCaptions(menu), kNoCardFound);
        EXPECT_EQ(OptionDefs::OptionSlot3Types & OptionTypeBits::Profibus, 0);
        deleteTopLevelWindows();
    }
}

}  // namespace
