#pragma once
// Two simulated actuators, A and B, with a new link between them: A on the lost-link fixture's
// link, B on a link of its own. For the tables that read or load something over the link to A and
// then see what a window does with it over the link to B.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <string>

#include "app/comms/CommsLinks.h"
#include "app/config/HeldConfiguration.h"
#include "app/pages/configuration/frmConfigure.h"
#include "tests/linkloss/LinkLossFixture.h"
#include "tests/support/SavedConfigurationLines.h"

// Actuator A on the fixture's link, actuator B behind a log-in on a link of its own. The boxes
// stay up for a short read: no monitor runs behind them here.
class TwoActuators : public LinkLoss {
public:
    void SetUp() override {
        LinkLoss::SetUp();
        boxes.readingMs = 100;
        link.dieAfter = bLink.dieAfter = 1 << 30;  // both links stay whole
        b.model().setVersion("V205");
    }
    void TearDown() override {
        CommsLinks::serialLinkUnloaded(active);
        active = &link;
        LinkLoss::TearDown();
    }

    // A log-in to A with nothing read yet; A holds `fitA`, B holds `fitB` (each may be empty).
    void logInToA(const LinkLossFit& fitA, const LinkLossFit& fitB) {
        closeWindows();
        CommsLinks::serialLinkUnloaded(active);
        active = &link;
        LinkState::Clear();
        resetConfigurationState();
        prepare(sim.model(), fitA);
        prepare(b.model(), fitB);
        boxes.answers.clear();
        boxes.fileAnswers.clear();
    }
    // Both actuators new, as SetUp made them, before a log-in to A: nothing an earlier log-in
    // wrote into either stays. (prepare's demonstration configuration leaves the bytes it does not
    // set, those from image 368 on among them, as a Send left them.)
    void logInToNewA(const LinkLossFit& fitA, const LinkLossFit& fitB) {
        sim.model() = sim::ActuatorModel{};
        demoActuatorA();
        b.model() = sim::ActuatorModel{};
        b.model().setVersion("V205");
        logInToA(fitA, fitB);
    }
    // An actuator as a log-in finds it: the demonstration configuration, and no option card but
    // what `fit` places (it may be empty).
    static void prepare(sim::ActuatorModel& m, const LinkLossFit& fit) {
        m.fillDemoConfiguration();
        m.channel3 = sim::OptionChannel{};
        m.channel5 = sim::OptionChannel{};
        if (fit) fit(m);
    }
    // Actuator B's configuration, with a Modbus card (or what `fitB` fits), read and saved into a
    // file by the configuration page; then a new log-in to A. The file's path.
    QString fileOfB(const LinkLossFit& fitA, const LinkLossFit& fitB = linkLossFitModbus) {
        logInToNewA(fitA, fitB);
        switchTo(bLink);
        auto* page = linkLossShown(new frmConfigure);
        linkLossClick(page->cmdGetFromZR);
        const QString path = file("b.ucf");
        saveBy(page->cmdSave, path);
        closeWindows();
        switchTo(link);
        return path;
    }
    // A new log-in, over a link to B.
    void logInToB() {
        closeWindows();
        switchTo(bLink);
    }
    // A new log-in over `to` (A's link or B's), the windows left open: the program's serial link
    // is now that one.
    void switchTo(DyingLink& to) {
        LinkState::Clear();
        CommsLinks::serialLinkUnloaded(active);
        active = &to;
    }
    // Get Settings on the configuration page.
    void getSettings() {
        linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
        closeWindows();
    }
    void closeWindows() {
        deleteTopLevelWindows();
        Pages::reset();
    }
    // Clicks a command that writes to the actuator, answering its questions `go`: what it said,
    // and whether anything went to B.
    QStringList clickOnB(QAbstractButton* command, platform::MsgResult go = platform::MsgResult::Yes) {
        boxes.messages.clear();
        boxes.answers.assign(4, go);
        const int before = bLink.writes;
        linkLossClick(command);
        sentToB = bLink.writes != before;
        return boxes.texts();
    }
    QString file(const char* name) const { return session.env.filePath(QLatin1String(name)); }
    // The lines of a configuration file as saved, "DATIM" left out (it names the time of writing).
    static QStringList savedLines(const QString& path) {
        return SavedConfigurationLines(path);
    }
    // A window's Save (`save`) into the file `name`, which it replaces, the dialog answered with
    // it: the file's path. What the Save said is in `boxes`.
    QString saveInto(QAbstractButton* save, const char* name) {
        const QString path = file(name);
        QFile::remove(path);
        boxes.messages.clear();
        boxes.fileAnswers.assign(1, path);
        linkLossClick(save);
        return path;
    }
    // A window's read (`get`) saved (`save`) into `path`, which it replaces.
    void getAndSave(QAbstractButton* get, QAbstractButton* save, const QString& path) {
        QFile::remove(path);
        linkLossClick(get);
        boxes.fileAnswers.push_back(path);
        linkLossClick(save);
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }

    // A command that saves, its file dialog answered `path` (replaced): the file's lines, and
    // nothing said.
    QStringList saveBy(QAbstractButton* command, const QString& path) {
        QFile::remove(path);
        QCoreApplication::processEvents();
        boxes.messages.clear();
        boxes.fileAnswers.assign(1, path);
        linkLossClick(command);
        boxes.fileAnswers.clear();
        EXPECT_EQ(boxes.texts(), QStringList{});
        return savedLines(path);
    }
    // A command that writes to the actuator, its questions answered Yes: what it said. The notice
    // that the settings were modified, which comes up once an edit is done, is read first.
    QStringList sendBy(QAbstractButton* command) {
        QCoreApplication::processEvents();
        boxes.messages.clear();
        boxes.answers.assign(4, platform::MsgResult::Yes);
        linkLossClick(command);
        boxes.answers.clear();
        QStringList said;
        for (const platform::MsgBoxRequest& m : boxes.messages)
            if (m.buttons == platform::MsgButtons::Ok) said << m.text;
        return said;
    }
    // The actuator's configuration as a fresh Get Settings reads it, filed with no window's values.
    QStringList asTheActuatorHoldsIt() {
        getSettings();
        const QString path = file("read.ucf");
        QFile::remove(path);
        EXPECT_TRUE(HeldConfigurationSave::Write(HeldConfiguration::FromMemory(LinkGate::Origin::ThisLink()), [] {}, path));
        return savedLines(path);
    }
    static void typeInto(QLineEdit* box, const char* text) {
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(text));
    }
    // The calibration window's six values typed as the user types them: close and open offsets,
    // close and open scales, normalisation, gain.
    static void typeCalibration(frmTorqueCal& w, const char* const (&texts)[6]) {
        QLineEdit* const boxes[] = {w.txtCLOffset, w.txtACLOffset, w.txtCLScale, w.txtACLScale, w.txtNormal, w.txtGain};
        for (int i = 0; i < 6; ++i) typeInto(boxes[i], texts[i]);
    }
    // The lines of `a` that `b` does not hold, and those of `b` that `a` does not: empty when equal.
    static std::string linesApart(const QStringList& a, const QStringList& b) {
        std::string out;
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
            const QString x = i < a.size() ? a[i] : QString();
            const QString y = i < b.size() ? b[i] : QString();
            if (x != y) out += "\n  " + x.toStdString() + "\n  " + y.toStdString();
        }
        return out;
    }

    sim::ActuatorSim b;
    DyingLink bLink{b};
    bool sentToB = false;
};
