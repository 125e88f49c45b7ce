// A session's rights on every page, as the user changes the session on the log-in window: Log Out
// and Log In as another type, Log In over a session without logging out, the wizard mode entered
// while pages are loaded. Each page is opened from the main menu, as a user opens it, and shows
// exactly what the session's type has now, whatever type first loaded it. A command whose control
// the type lacks runs nothing even where the control was left usable.
//
// On line, with a simulated actuator: a change of session chooses nothing. The EEPROM page's send
// boxes keep the user's ticks (and Send data writes what they show), and the configuration page's
// defaults view stays locked.
#include "tests/connect/ConnectFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/config/OptionProbe.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/frmDatalog.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/monitor/frmShadow.h"
#include "app/pages/monitor/frmSpool.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "app/session/SingleCopy.h"
#include "app/session/frmMenuPage.h"
#include "tests/support/TopLevelWindows.h"

namespace {

enum class Type { EndUser, Service, Wizard };

const char* nameOf(Type t) {
    switch (t) {
    case Type::EndUser: return "End User";
    case Type::Service: return "Tazmek Service";
    case Type::Wizard: return "Wizard";
    }
    return "";
}

bool shown(QWidget* page, const char* control) {
    QWidget* w = page->findChild<QWidget*>(QLatin1String(control));
    EXPECT_NE(w, nullptr) << control;
    return w && !w->isHidden();
}
bool enabled(QWidget* page, const char* control) {
    QWidget* w = page->findChild<QWidget*>(QLatin1String(control));
    EXPECT_NE(w, nullptr) << control;
    return w && w->isEnabled();
}

// A page as the user opens it from the menu, and what it shows to each type.
struct PageRow {
    const char* name;
    std::function<void(frmMenuPage&)> open;
    std::function<void(QWidget* page, Type type)> expect;
};

const PageRow kPages[] = {
    {"frmSoftware", [](frmMenuPage& m) { m.cmdSoftware->click(); },
     [](QWidget* p, Type t) {
         const bool engineer = t != Type::EndUser;
         for (const char* frame : {"Frame1", "FrmComp", "FrmCal"}) EXPECT_EQ(shown(p, frame), engineer) << frame;
         EXPECT_EQ(shown(p, "fraWizard"), t == Type::Wizard);
         EXPECT_EQ(enabled(p, "fraWizard"), t == Type::Wizard);
     }},
    {"frmDatalog", [](frmMenuPage& m) { m.cmdDatalogger->click(); },
     [](QWidget* p, Type t) { EXPECT_EQ(shown(p, "cmdZeroAll"), t != Type::EndUser); }},
    {"frmConfigure", [](frmMenuPage& m) { m.cmdConfiguration->click(); },
     [](QWidget* p, Type t) { EXPECT_EQ(shown(p, "CmdAdvanced"), t != Type::EndUser); }},
    {"frmTorqueProfile", [](frmMenuPage& m) { m.cmdTorque->click(); },
     [](QWidget* p, Type t) {
         const bool editor = t != Type::EndUser;
         EXPECT_EQ(enabled(p, "fraClose"), editor);
         EXPECT_EQ(enabled(p, "fraOpen"), editor);
         EXPECT_EQ(enabled(p, "cmdSendToZR"), editor);
         for (const char* b : {"cmdReverse", "cmdSwap", "cmdFlip"}) EXPECT_EQ(shown(p, b), editor) << b;
     }},
    {"frmSpool", [](frmMenuPage& m) { m.cmdMonitor->click(); },
     [](QWidget* p, Type t) { EXPECT_EQ(shown(p, "txtTextDebug"), t == Type::Wizard); }},
    {"frmDevicenet", [](frmMenuPage& m) { m.mnDevicenet->trigger(); },
     [](QWidget* p, Type t) {
         EXPECT_EQ(shown(p, "cmdSetSerNo"), t == Type::Wizard);
         EXPECT_EQ(enabled(p, "txtSerNo_0"), t == Type::Wizard);
     }},
    {"frmVeskOption", [](frmMenuPage& m) { m.mnVeskOption->trigger(); },
     [](QWidget* p, Type t) {
         auto* id = p->findChild<QLineEdit*>(QStringLiteral("txtProfibusID"));
         ASSERT_NE(id, nullptr);
         EXPECT_EQ(id->isReadOnly(), t == Type::EndUser);
     }},
    // An end user asking for the part-turn page gets the configuration page.
    {"frmZRT", [](frmMenuPage& m) { m.mnZRT->trigger(); },
     [](QWidget* p, Type t) {
         if (t == Type::EndUser) {
             EXPECT_EQ(p->objectName(), QStringLiteral("frmConfigure"));
             return;
         }
         ASSERT_EQ(p->objectName(), QStringLiteral("frmZRT"));
         for (const char* c : {"txtRamp", "txtSlwRamp", "txtPICont", "txtPIIntTime", "fraRamp", "fraCont"})
             EXPECT_EQ(shown(p, c), t == Type::Wizard) << c;
     }},
};

QWidget* visiblePage() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().startsWith(QLatin1String("frm")) &&
            w->objectName() != QLatin1String("frmMenuPage") && w->objectName() != QLatin1String("frmConnect"))
            return w;
    return nullptr;
}

class SessionRights : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        writeUsers({{"alice", "Secret1", kEndUser}, {"bob", "Hammer", kService}});
        setStored("ConnectMode", "0");  // off line: the pages need no link to show their controls
        menu = new frmMenuPage;
        menu->show();
    }
    void TearDown() override {
        delete menu.data();
        deleteTopLevelWindows();
        Pages::reset();
        SingleCopy::Release();
        LinkTest::TearDown();
    }

    // The log-in window, from the menu's "User Log-In", as the user reaches it from a page's
    // Main Menu.
    frmConnect& logInWindow() {
        if (QWidget* page = visiblePage()) page->hide();
        menu->show();
        menu->cmdUserLogin->click();
        window = Pages::loaded<frmConnect>();
        EXPECT_TRUE(window && window->isVisible());
        return *window;
    }
    // Logs in on the log-in window as the user of the type; the wizard logs in as the service
    // user and enters the wizard mode at the hidden strip.
    void logInAs(Type type) {
        frmConnect& w = logInWindow();
        w.optMode[linkOption]->click();
        if (type == Type::EndUser)
            logIn(0, QStringLiteral("Secret1"));
        else
            logIn(1, QStringLiteral("Hammer"));
        if (type == Type::Wizard) enterWizardMode();
        ASSERT_EQ(UserDefs::CurrentUserType, QLatin1String(nameOf(type)));
    }
    void enterWizardMode() {
        boxes.inputAnswers.push_back({true, UserDefs::WizardUserName()});
        for (int i = 0; i < 3; ++i) window->lblSecret->clicked();
        ASSERT_EQ(UserDefs::CurrentUserType, QStringLiteral("Wizard"));
    }
    void logOut() {
        logInWindow().cmdLogout->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(UserDefs::LoggedInUser.isEmpty());
    }
    // Opens each page from the menu and checks what it shows to the type.
    void expectEveryPageFor(Type type) {
        SCOPED_TRACE(nameOf(type));
        for (const PageRow& row : kPages) {
            SCOPED_TRACE(row.name);
            if (QWidget* page = visiblePage()) page->hide();
            menu->show();
            row.open(*menu);
            QWidget* page = visiblePage();
            ASSERT_NE(page, nullptr);
            row.expect(page, type);
        }
    }

    // Opens the page from the menu, as the user does after the log-in window.
    template <class Page>
    Page& reopen(const std::function<void(frmMenuPage&)>& open) {
        if (QWidget* page = visiblePage()) page->hide();
        menu->show();
        open(*menu);
        auto* page = Pages::loaded<Page>();
        EXPECT_TRUE(page && page->isVisible());
        return *page;
    }

    QPointer<frmMenuPage> menu;
    int linkOption = 0;  // the log-in window's connection option: off line
};

// Through a real Log Out and Log In, both ways: no page keeps the controls of the type that first
// loaded it.
TEST_F(SessionRights, EveryPageShowsTheTypeOfTheSessionAfterLogOutAndLogIn) {
    const struct {
        Type first, second;
    } orders[] = {
        {Type::Service, Type::EndUser},
        {Type::Wizard, Type::EndUser},
        {Type::EndUser, Type::Service},
        {Type::EndUser, Type::Wizard},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(std::string(nameOf(order.first)) + " then " + nameOf(order.second));
        logInAs(order.first);
        expectEveryPageFor(order.first);
        logOut();
        EXPECT_EQ(Pages::loaded<frmSoftware>(), nullptr) << "Log Out unloads every page";
        logInAs(order.second);
        expectEveryPageFor(order.second);
        logOut();
    }
}

// A Log In over a session, without Log Out, and the wizard mode entered or left while the pages
// stay loaded: the loaded pages follow at once.
TEST_F(SessionRights, LoadedPagesFollowALogInOverASessionAndTheWizardMode) {
    logInAs(Type::Service);
    expectEveryPageFor(Type::Service);
    logInWindow();
    enterWizardMode();
    expectEveryPageFor(Type::Wizard);
    // The toolbox's engineering windows, open beside the EEPROM page, go with the toolbox.
    auto* eeprom = Pages::loaded<frmSoftware>();
    ASSERT_NE(eeprom, nullptr);
    eeprom->cmdShadowRAM->click();
    eeprom->cmdFill->click();
    ASSERT_TRUE(frmShadow::loaded() && frmShadow::loaded()->isVisible());
    ASSERT_TRUE(frmSRAMfill::loaded() && frmSRAMfill::loaded()->isVisible());
    logInAs(Type::EndUser);  // the wizard mode's Log In takes the chosen user's type
    EXPECT_FALSE(frmShadow::loaded() && frmShadow::loaded()->isVisible());
    EXPECT_FALSE(frmSRAMfill::loaded() && frmSRAMfill::loaded()->isVisible());
    expectEveryPageFor(Type::EndUser);
    logOut();
    logInAs(Type::Wizard);
    expectEveryPageFor(Type::Wizard);
    logInAs(Type::Service);
    expectEveryPageFor(Type::Service);
}

// The configuration page's power options with D4 and its special-valve group follow the type while
// the page shows settings (a file loaded off line), as the session changes over the loaded page.
TEST_F(SessionRights, TheConfigurationPagesPowerOptionsFollowTheTypeWhileItShowsSettings) {
    logInAs(Type::Service);
    menu->cmdConfiguration->click();
    auto* page = Pages::loaded<frmConfigure>();
    ASSERT_NE(page, nullptr);
    boxes.fileAnswers.push_back(QStringLiteral(ZR_TEST_DATA "/small-config.ucf"));
    page->cmdLoad->click();
    ASSERT_TRUE(page->cmdSave->isEnabled()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    const auto expectFor = [page](Type t) {
        SCOPED_TRACE(nameOf(t));
        const bool power = t != Type::EndUser;  // Tazmek Service and the wizard
        EXPECT_EQ(page->cmdUD4->isEnabled(), power);
        EXPECT_EQ(page->fraPower->isEnabled(), power);
        EXPECT_EQ(page->fraFeterrolf->isEnabled(), t != Type::EndUser);
        EXPECT_EQ(page->CmdAdvanced->isHidden(), t == Type::EndUser);
    };
    expectFor(Type::Service);
    logInAs(Type::EndUser);
    expectFor(Type::EndUser);
    logInAs(Type::Wizard);
    expectFor(Type::Wizard);
}

// A command is asked the session's type as it runs: a control still usable when the type changed
// without its window hearing of it runs nothing (off line, a command that ran would at least say
// that no link is up, or ask for a file).
TEST_F(SessionRights, ACommandTheTypeLacksRunsNothingWhereItsControlWasLeftUsable) {
    const struct {
        const char* name;
        std::function<void(frmMenuPage&)> open;
        const char* command;
    } rows[] = {
        {"the EEPROM page's Half Protected", [](frmMenuPage& m) { m.cmdSoftware->click(); }, "cmdHalfProt"},
        {"the EEPROM page's Factory Defaults", [](frmMenuPage& m) { m.cmdSoftware->click(); }, "cmdFD"},
        {"the EEPROM page's Compare", [](frmMenuPage& m) { m.cmdSoftware->click(); }, "cmdComp"},
        {"the data logger's Zero All", [](frmMenuPage& m) { m.cmdDatalogger->click(); }, "cmdZeroAll"},
        {"the configuration page's Advanced Settings", [](frmMenuPage& m) { m.cmdConfiguration->click(); },
         "CmdAdvanced"},
    };
    logInAs(Type::Wizard);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UserDefs::CurrentUserType = QLatin1String(nameOf(Type::Wizard));
        if (QWidget* page = visiblePage()) page->hide();
        menu->show();
        row.open(*menu);
        QWidget* page = visiblePage();
        ASSERT_NE(page, nullptr);
        auto* button = page->findChild<QPushButton*>(QLatin1String(row.command));
        ASSERT_NE(button, nullptr);
        UserDefs::CurrentUserType = QLatin1String(nameOf(Type::EndUser));  // unannounced
        boxes.messages.clear();
        boxes.fileDialogs.clear();
        emit button->clicked(false);  // as a click, whatever the page's own state allows now
        EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxes.fileDialogs.empty());
        EXPECT_EQ(Pages::loaded<frmZRT>(), nullptr);
        EXPECT_TRUE(page->isVisible()) << "the page stays where it is";
    }
}

// --- On line: a change of session chooses nothing ---

// What the actuator's EEPROM holds when the page reads it: no two neighbours alike.
std::uint8_t pattern(int i) { return std::uint8_t((i * 7 + 1) & 0xFF); }

// The send options' regions by the EEPROM address each reaches (the RAM writes reach their
// EEPROM copies, the EEPROM being unprotected while the page sends). "Configuration" stands for
// its bytes before the first calibration byte, "Calibration" for the torque calibration bytes.
struct Region {
    const char* name;
    int first, last;
};
const Region kRegions[] = {
    {"ID codes", 12, 254},   {"Position", 0, 4},     {"Configuration", 262, 270}, {"Calibration", 271, 275},
    {"Customer", 298, 339},  {"Defaults", 341, 366}, {"Batt. Posn.", 6, 10},
};

// A simulated actuator on the USB IrDA link, logged in to through the log-in window.
class SessionOnLine : public SessionRights {
protected:
    void SetUp() override {
        SessionRights::SetUp();
        setStored("Dongle Type", "2");
        // The configuration Get's option probe without its pauses.
        probeTiming = OptionProbe::timing();
        OptionProbe::setTiming({.startDelayMs = 0, .versionTimeoutSteps = 50, .optionTimeoutSteps = 25,
                                .pauseBetweenMs = 0, .pauseAtEndMs = 0});
        actuator.model().fillDemoConfiguration();
        for (int i = 0; i < sim::ActuatorModel::kEepromSize; ++i) actuator.model().eeprom[std::size_t(i)] = pattern(i);
        runOnPort(actuator);
        linkOption = 3;
    }
    void TearDown() override {
        SessionRights::TearDown();
        OptionProbe::setTiming(probeTiming);
    }

    // The session changes over the loaded pages: the wizard mode entered at the strip, or a Log In
    // as the type without a Log Out. The wizard mode greets its user; a Log In shows no box.
    void changeTo(Type type) {
        boxes.messages.clear();
        if (type == Type::Wizard) {
            logInWindow();
            enterWizardMode();
        } else {
            logInAs(type);
        }
        const QStringList greeting{QStringLiteral("Welcome, O Master!")};
        EXPECT_EQ(boxes.texts(), type == Type::Wizard ? greeting : QStringList{});
    }
    // The first session: the wizard mode is entered from a service user's session.
    void startAs(Type type) {
        changeTo(type == Type::Wizard ? Type::Service : type);
        if (type == Type::Wizard) changeTo(Type::Wizard);
    }

    // The regions that reached the actuator's EEPROM since every byte of it was changed.
    QStringList reachedRegions() {
        decltype(actuator.model().eeprom) now{};
        runner->call([&] { now = actuator.model().eeprom; });
        QStringList reached;
        for (const Region& r : kRegions) {
            int sent = 0;
            for (int a = r.first; a <= r.last; ++a) sent += now[std::size_t(a)] == pattern(a);
            if (sent == r.last - r.first + 1)
                reached << QLatin1String(r.name);
            else if (sent > 0)
                reached << QStringLiteral("part of ") + QLatin1String(r.name);
        }
        return reached;
    }

    OptionProbe::Timing probeTiming;
};

QStringList ticked(const frmSoftware& page) {
    QStringList names;
    for (const QCheckBox* box : {page.chkID, page.chkPosn, page.chkConf, page.chkCalibration, page.chkCust,
                                 page.chkDef, page.chkBattPosn})
        if (box->isChecked()) names << box->text();
    return names;
}

// The EEPROM page's send boxes keep the user's ticks while the session changes to a type that
// may use them; boxes the type before could not use start as the page starts them for the new
// type. Send data then writes what the boxes show.
TEST_F(SessionOnLine, TheEepromPagesSendBoxesKeepTheUsersTicksOverAChangeOfSession) {
    const auto eeprom = [](frmMenuPage& m) { m.cmdSoftware->click(); };
    const QStringList serviceStart{"Configuration", "Customer", "Defaults", "Batt. Posn."};
    const struct {
        const char* name;
        Type first;
        std::function<void(frmSoftware&)> choose;
        std::vector<Type> changes;
        QStringList ticks;  // and Send data writes these regions
    } rows[] = {
        {"service, then the wizard mode",
         Type::Service,
         [](frmSoftware& p) {
             p.chkPosn->setChecked(true);
             p.chkDef->setChecked(false);
         },
         {Type::Wizard},
         {"Position", "Configuration", "Customer", "Batt. Posn."}},
        {"the wizard mode, then a Log In as service over it",
         Type::Wizard,
         [](frmSoftware& p) {
             p.chkCalibration->setChecked(false);
             p.chkCust->setChecked(false);
             p.chkPosn->setChecked(true);
         },
         {Type::Service},
         {"ID codes", "Position", "Configuration", "Defaults", "Batt. Posn."}},
        {"the wizard mode, then an end user, then service: the boxes shown again start as for service",
         Type::Wizard, [](frmSoftware& p) { p.chkPosn->setChecked(true); }, {Type::EndUser, Type::Service},
         serviceStart},
        {"service, then an end user, then service again", Type::Service,
         [](frmSoftware& p) {
             p.chkID->setChecked(true);
             p.chkPosn->setChecked(true);
             p.chkCust->setChecked(false);
         },
         {Type::EndUser, Type::Service}, serviceStart},
        {"an end user, then service", Type::EndUser, [](frmSoftware&) {}, {Type::Service}, serviceStart},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        runner->call([this] {
            for (int i = 0; i < sim::ActuatorModel::kEepromSize; ++i) actuator.model().eeprom[std::size_t(i)] = pattern(i);
        });
        startAs(row.first);
        row.choose(reopen<frmSoftware>(eeprom));
        for (Type t : row.changes) changeTo(t);

        frmSoftware& page = reopen<frmSoftware>(eeprom);
        EXPECT_FALSE(page.Frame1->isHidden());
        EXPECT_TRUE(page.chkID->isEnabled() && page.chkCalibration->isEnabled());
        EXPECT_EQ(ticked(page), row.ticks);

        boxes.messages.clear();
        QTest::mouseClick(page.CmdGet, Qt::LeftButton);
        ASSERT_EQ(page.txtResult->toPlainText(), QStringLiteral("All Blocks Fetched - No Errors"));
        runner->call([this] {
            for (auto& b : actuator.model().eeprom) b = std::uint8_t(~b);
        });
        QTest::mouseClick(page.cmdSend, Qt::LeftButton);
        EXPECT_EQ(page.txtResult->toPlainText(), QStringLiteral("ZR EEPROM updated"));
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_EQ(reachedRegions(), row.ticks);
        logOut();
    }
}

// The configuration page in the defaults view keeps its setting frames locked over a change of
// session, the power options with D4 and the special-valve group among them; back on the current
// settings they follow the session's type.
TEST_F(SessionOnLine, TheConfigurationPagesDefaultsViewStaysLockedOverAChangeOfSession) {
    const auto configuration = [](frmMenuPage& m) { m.cmdConfiguration->click(); };
    const struct {
        const char* name;
        Type change;
        bool power;  // the power options and D4 after View Current
    } rows[] = {
        {"the wizard mode", Type::Wizard, true},
        {"a Log In as service over the session", Type::Service, true},
        {"a Log In as an end user over the session", Type::EndUser, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startAs(Type::Service);
        frmConfigure& page = reopen<frmConfigure>(configuration);
        boxes.messages.clear();
        QTest::mouseClick(page.cmdGetFromZR, Qt::LeftButton);
        ASSERT_TRUE(page.cmdSave->isEnabled()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        QTest::mouseClick(page.cmdDefaults, Qt::LeftButton);
        ASSERT_EQ(page.cmdDefaults->text(), QStringLiteral("View Cu&rrent"));
        EXPECT_EQ(boxes.texts(), QStringList{});

        changeTo(row.change);
        boxes.messages.clear();
        reopen<frmConfigure>(configuration);
        EXPECT_EQ(page.cmdDefaults->text(), QStringLiteral("View Cu&rrent")) << "still the defaults";
        for (QWidget* w : std::initializer_list<QWidget*>{page.fraPower, page.optThreePhase, page.optSinglePhase,
                                                          page.optDirectCurrent, page.cmdUD4,
                                                          page.fraFeterrolf, page.optVelan, page.CmdAdvanced,
                                                          page.cmdSendToZR, page.cmdSave})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

        QTest::mouseClick(page.cmdDefaults, Qt::LeftButton);
        EXPECT_EQ(page.cmdDefaults->text(), QStringLiteral("View De&faults"));
        EXPECT_EQ(page.fraPower->isEnabled(), row.power);
        EXPECT_EQ(page.optThreePhase->isEnabled(), row.power);
        EXPECT_EQ(page.cmdUD4->isEnabled(), row.power);
        EXPECT_EQ(page.fraFeterrolf->isEnabled(), row.change != Type::EndUser);
        EXPECT_TRUE(page.cmdSendToZR->isEnabled());
        EXPECT_EQ(boxes.texts(), QStringList{});
        logOut();
    }
}

}  // namespace
