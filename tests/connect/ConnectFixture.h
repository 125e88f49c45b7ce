#pragma once
// The log-in window's tests: a temporary program folder with the real language file, a user
// file written by the user-file module, recorded message boxes, no program end, quick IrDA link
// windows on fake stacks, and the link windows gone at the end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "app/common/CommDef.h"
#include "app/links/Comms.h"
#include "app/comms/CommsLinks.h"
#include "app/links/IrDAComms.h"
#include "app/comms/IrDAStackFactory.h"
#include "app/comms/ModemDialling.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"
#include "app/session/ConnectSettings.h"
#include "app/common/Language.h"
#include "app/common/PageOpenFlags.h"
#include "app/session/Pages.h"
#include "app/session/PasswordHash.h"
#include "app/session/ProgramEnd.h"
#include "app/session/RememberedLogin.h"
#include "app/common/SessionState.h"
#include "app/links/ShowMessageDialog.h"
#include "app/common/UserDefs.h"
#include "app/session/UserFile.h"
#include "app/session/frmConnect.h"
#include "platform/PortMap.h"
#include "platform/SettingsStore.h"
#include "sim/ActuatorSim.h"
#include "sim/PtyPeerRunner.h"
#include "sim/SettingToolSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/FakeIrDAStack.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/QtPrinters.h"

struct Person {
    QString name, password, type;
};

inline const QString kEndUser = QStringLiteral("End User");
inline const QString kService = QStringLiteral("Tazmek Service");

class ConnectTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        OptionDefs::reset();
        GetAndSaveSettings::reset();
        language::reset();
        QFile::copy(QStringLiteral(ZR_PROGRAM_FOLDER "/english.txt"), env.filePath(QStringLiteral("english.txt")));
        language::LoadLanguageFile(QStringLiteral("english.txt"));
        ASSERT_EQ(language::LangText[16], QStringLiteral("Configure PC-Actuator Connection and Log-In"));
        UserDefs::setUserDataFolder(env.filePath(QStringLiteral("data")));
        PasswordHash::setDefaultIterationsForTest(3);
        ProgramEnd::setHook([this] { ++programEnds; });
        frmConnect::IrDAConnectWaitMs = 50;
        IrDAComms::waits = {0, 0, 0, 0};
        IrDAComms::setAlertHook([](const QString&, const QString&, int) {});
        IrDAStackFactory::setIrDAStackCreator([this]() -> ZandrellIrDA::IIrDAStack* {
            stacks.push_back(std::make_unique<FakeIrDAStack>());
            if (prepareStack) prepareStack(*stacks.back());
            return stacks.back().get();
        });
        // Requests give up quickly: one try of five 20 ms steps (the serial link window reads these).
        platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("Timeout"), QStringLiteral("5"));
        platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("Retries"), QStringLiteral("1"));
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
    }

    void TearDown() override {
        delete window.data();
        if (auto* serial = Comms::loadedWindow()) serial->Unload();
        if (auto* irda = IrDAComms::loadedWindow()) irda->Unload();
        if (dlgDialogMessage* alert = dlgDialogMessage::loaded()) alert->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CommsLinks::reset();
        IrDAStackFactory::reset();
        IrDAComms::setAlertHook({});
        ProgramEnd::setHook({});
        frmConnect::IrDAConnectWaitMs = 12000;
        frmConnect::ModemCallWaitMs = 120000;
        PasswordHash::setDefaultIterationsForTest(0);
        UserDefs::setUserDataFolder(QString());
    }

    // The user file holding these users, written by the user-file module; the table is left empty.
    static void writeUsers(const std::vector<Person>& people) {
        UserDefs::resetUserTable();
        int slot = 0;
        for (const Person& p : people) {
            UserDefs::UserRecord& r = UserDefs::Users[std::size_t(++slot)];
            r = {QStringLiteral("#USER RECORD"), p.name, UserDefs::HashPassword(p.password), p.type, false, true};
        }
        UserDefs::UserCount = std::int16_t(people.size());
        ASSERT_TRUE(UserDefs::WriteUserFile());
        UserDefs::resetUserTable();
    }
    static void writeStandardUsers() {
        writeUsers({{"alice", "Secret1", kEndUser}, {"bob", "Hammer", kService}, {"carol", "pw", kEndUser}});
    }

    // The window as the menu brings it up: created, then shown, which loads it.
    frmConnect& open() {
        window = Pages::load<frmConnect>();
        window->show();
        return *window;
    }

    // Logs in as the given entry with the given password, from the window's own controls.
    void logIn(int entry, const QString& password) {
        window->cboName->setCurrentIndex(entry);
        window->txtPassword->setText(password);
        window->cmdLogin->click();
    }

    // The store as a remembered log-in of the user in this slot of the current file leaves it.
    static void rememberUser(int slot) {
        ASSERT_TRUE(UserDefs::ReadUsersForLogin());
        RememberedLogin::Identity user;
        ASSERT_TRUE(RememberedLogin::IdentityOfSlot(slot, user));
        UserDefs::resetUserTable();
        setStored("Remember Last User Name & Password", "1");
        setStored("CurrentUserType", user.type);
        setStored("OperatorName", user.name);
        setStored("OperatorNameIndex", QString::number(slot - 1));
        setStored("OperatorPassword", RememberedLogin::Verifier(user));
    }

    static void setStored(const QString& key, const QString& value) {
        platform::SaveSetting(ConnectSettings::kSection, key, value);
    }
    static QString stored(const QString& key) {
        return platform::GetSetting(ConnectSettings::kSection, key, QStringLiteral("<missing>"));
    }

    // Closes the modal window that opens next (the explorer), after `before` has looked at it.
    void closeNextModal(std::function<void(QWidget*)> before = {}) {
        modalCloser.disconnect();
        QObject::connect(&modalCloser, &QTimer::timeout, [this, before] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            modalCloser.stop();
            ++modalsClosed;
            if (before) before(modal);
            modal->close();
        });
        modalCloser.start(10);
    }

    TempEnvironment env;
    MsgBoxRecorder boxes;
    int programEnds = 0;
    QTimer modalCloser;
    int modalsClosed = 0;
    QPointer<frmConnect> window;
    std::function<void(FakeIrDAStack&)> prepareStack;
    std::vector<std::unique_ptr<FakeIrDAStack>> stacks;  // outlive the link windows that release them
};

// Log-ins over a link: a simulated actuator or setting tool on a pseudo-terminal behind COM3,
// reached through the serial link window; quick modem waits; a page open, so that the link
// windows stay.
class LinkTest : public ConnectTest {
protected:
    static constexpr int kPort = 3;  // the IrDA stack takes COM1 to COM4

    void SetUp() override {
        ConnectTest::SetUp();
        ModemDialling::reset();
        ModemDialling::Timings& t = ModemDialling::timings();
        t.loadPauseMs = 0;
        t.answerWaitMs = 100;
        setStored("ConnectChan", QString::number(kPort));
        PageOpenFlags::MenuPageOpen = true;
    }
    void TearDown() override {
        ConnectTest::TearDown();
        runner.reset();
        ModemDialling::reset();
    }

    // `bitRate`: the peer's bytes reach the port at that line speed, one by one (0: at once).
    void runOnPort(sim::PeerSim& peer, int bitRate = 0) {
        runner = std::make_unique<sim::PtyPeerRunner>(peer, bitRate);
        ASSERT_TRUE(runner->isRunning());
        platform::setDevicePathForPort(kPort, runner->devicePath());
        Comms::InstallAsSerialLink();
    }
    static Comms* serialWindow() { return Comms::loadedWindow(); }

    sim::ActuatorSim actuator;
    sim::SettingToolSim tool;
    std::unique_ptr<sim::PtyPeerRunner> runner;  // ends before the peers
};
