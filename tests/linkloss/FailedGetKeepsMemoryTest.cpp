// A Get that fails part of the way leaves memory as it was. Over A, B's configuration file is
// loaded on the configuration page; then a Get over A (Get Settings, a card page's or the torque
// profile page's Get, the main menu's Control Options; or a read of the image alone, the EEPROM
// page's Get data or the Virtual Nameplate's Get) stops: the answer to its last EEPROM block
// does not arrive whole, or A's Modbus card stops answering at register 52. A window opened
// afterwards saves and sends exactly what it would have before that Get: B's configuration as the
// file gave it (a part-turn actuator's, a card line the file did not give still not given),
// nothing of A's read mixed in, and nothing written into A that it would not have written before.
#include <QAbstractButton>
#include <QFile>
#include <QRegularExpression>
#include <QTabWidget>

#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmVirtualNameplate.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/options/frmModbus.h"
#include "app/session/frmMenuPage.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

constexpr int kFailedGetCloseTorqueRam = 42;
constexpr std::uint8_t kFailedGetCloseTorqueOfB = 73;

class FailedGetKeepsMemory : public TwoActuators {
public:
    // What a window opened after B's file was loaded did: its Save's boxes and file, its Send's
    // boxes and what A holds afterwards.
    struct Outcome {
        QString seen;
        QStringList saveSaid;
        QStringList saved;
        QStringList sendSaid;
        sim::ActuatorModel a;
    };
};

// A window opened after the load: its Save, its Send (none where the row leaves it out), and what
// it shows of the configuration beside its values.
struct FailedGetOpened {
    QAbstractButton* save;
    QAbstractButton* send;
    QString seen;
};
struct FailedGetWindow {
    const char* name;
    std::function<FailedGetOpened()> open;
};

template <typename W>
FailedGetWindow failedGetWindow(const char* name, bool send) {
    return {name, [send] {
                auto* w = linkLossShown(new W);
                return FailedGetOpened{w->cmdSave, send ? w->cmdSendToZR : nullptr, QString()};
            }};
}

// The configuration page, and the tabs it offers: a part-turn actuator's limits or a multi-turn's.
FailedGetWindow failedGetConfigurationPage(bool send) {
    return {"a new configuration page", [send] {
                auto* w = linkLossShown(new frmConfigure);
                QStringList tabs;
                for (int i = 0; i < w->SSTab1->count(); ++i)
                    if (w->SSTab1->isTabEnabled(i)) tabs << w->SSTab1->tabText(i);
                return FailedGetOpened{w->cmdSave, send ? w->cmdSendToZR : nullptr, tabs.join(QLatin1Char('|'))};
            }};
}

// A Get that reads the whole configuration, in the window that offers it.
struct FailedGetBy {
    const char* name;
    std::function<void()> click;
};

template <typename W, typename B>
FailedGetBy failedGetBy(const char* name, B button) {
    return {name, [button] { linkLossClick(linkLossShown(new W)->*button); }};
}

struct FailedGetRow {
    const char* name;
    LinkLossFit fitA, fitB;
    // B's file's line of this key replaced by `line` (none: the file as saved).
    const char* key;
    QString line;
    // Makes A's next Get stop part of the way.
    std::function<void(sim::ActuatorSim&)> stop;
    std::vector<FailedGetBy> gets;
    std::vector<FailedGetWindow> windows;
};

// B's close torque differs from A's.
void failedGetCloseTorqueOfB(sim::ActuatorModel& m) {
    m.ram[kFailedGetCloseTorqueRam] = kFailedGetCloseTorqueOfB;
    m.eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(kFailedGetCloseTorqueRam))] = kFailedGetCloseTorqueOfB;
}

void failedGetLastBlockLost(sim::ActuatorSim& s) {
    s.faults().badCrcBlock = 3;
    s.faults().badCrcAlways = true;
}

TEST_F(FailedGetKeepsMemory, AWindowOpenedAfterAFailedGetHoldsWhatItWouldHaveHeldBefore) {
    const FailedGetBy configurationGet = failedGetBy<frmConfigure>("Get Settings", &frmConfigure::cmdGetFromZR);
    const FailedGetBy controlOptions{"Control Options", [] {
                                         auto* menu = linkLossShown(new frmMenuPage);
                                         linkLossClick(menu->cmdOptions);
                                         menu->mnOptions->hide();
                                     }};
    const FailedGetRow rows[] = {
        {"the last EEPROM block's answer lost, over a positioner and a fieldbus module",
         [](sim::ActuatorModel& m) {
             sim::FitTrevolantCard(m, 3);
             sim::FitVeskModule(m.channel5, 1);
         },
         [](sim::ActuatorModel& m) {
             sim::FitModbusCard(m.channel3);
             failedGetCloseTorqueOfB(m);
         },
         nullptr, QString(), failedGetLastBlockLost,
         {configurationGet, failedGetBy<frmTorqueProfile>("the torque profile page's Get", &frmTorqueProfile::cmdGetFromZR),
          controlOptions, failedGetBy<frmSoftware>("the EEPROM page's Get data", &frmSoftware::CmdGet),
          failedGetBy<frmVirtualNameplate>("the Virtual Nameplate's Get", &frmVirtualNameplate::cmdGet)},
         {failedGetWindow<frmTorqueProfile>("a new torque profile page", true),
          failedGetConfigurationPage(true)}},
        {"the last EEPROM block's answer lost, B's file of a part-turn actuator", linkLossFitModbus,
         [](sim::ActuatorModel& m) {
             sim::FitPartTurnDrive(m);
             failedGetCloseTorqueOfB(m);
         },
         nullptr, QString(), failedGetLastBlockLost,
         {configurationGet, controlOptions},
         {failedGetConfigurationPage(false),
          failedGetWindow<frmZRT>("a new part-turn page", false)}},
        {"the Modbus card stopping at register 52, B's Modbus line not given", linkLossFitModbus,
         [](sim::ActuatorModel& m) {
             sim::FitModbusCard(m.channel3);
             m.channel3.registers[54] = 42;  // B's card's address
         },
         "MODBUS_3", QStringLiteral("MODBUS_3\t07055F0F05"),
         [](sim::ActuatorSim& s) { s.model().channel3.silentRegisters = {52}; },
         {configurationGet, failedGetBy<frmModbus>("the Modbus page's Get", &frmModbus::cmdGetFromZR)},
         {failedGetWindow<frmModbus>("a new Modbus page", false),
          failedGetConfigurationPage(false)}},
    };
    for (const FailedGetRow& row : rows) {
        for (const FailedGetWindow& window : row.windows) {
            // B's file loaded over A, then the Get (when given) stopped part of the way, then the
            // window opened: what it saved and sent.
            const auto outcome = [&](const FailedGetBy* get) {
                QString path = fileOfB(row.fitA, row.fitB);
                if (row.key) {
                    QFile in(path);
                    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
                    QString text = QString::fromLatin1(in.readAll());
                    const QRegularExpression keyed(QStringLiteral("(?m)^%1\t[^\r\n]*").arg(QLatin1String(row.key)));
                    EXPECT_TRUE(text.contains(keyed)) << row.key;
                    path = session.env.writeFile(QStringLiteral("b-cut.ucf"), text.replace(keyed, row.line).toLatin1());
                }
                boxes.fileAnswers.assign(1, path);
                linkLossClick(linkLossShown(new frmConfigure)->cmdLoad);
                closeWindows();
                if (get) {
                    row.stop(sim);
                    CommDef::CommsTimeout = 10;  // a silent card register costs its retries, not seconds
                    boxes.messages.clear();
                    const LinkGate::Origin file = LinkGate::OriginOf(LinkGate::Read::Settings);
                    get->click();
                    closeWindows();
                    CommDef::CommsTimeout = kTimeoutSteps;
                    sim.faults() = sim::PeerFaults{};
                    sim.model().channel3.silentRegisters.clear();
                    EXPECT_FALSE(LinkState::Lost());
                    EXPECT_TRUE(LinkGate::OriginOf(LinkGate::Read::Settings) == file) << "memory holds the file";
                }
                const FailedGetOpened opened = window.open();
                Outcome o;
                o.seen = opened.seen;
                const QString saved = saveInto(opened.save, "window.ucf");
                o.saveSaid = boxes.texts();
                o.saved = savedLines(saved);
                if (opened.send) o.sendSaid = sendBy(opened.send);
                o.a = sim.model();
                closeWindows();
                return o;
            };
            const Outcome before = outcome(nullptr);
            for (const FailedGetBy& get : row.gets) {
                SCOPED_TRACE(std::string(row.name) + ", " + get.name + ", " + window.name);
                const Outcome after = outcome(&get);
                const auto said = [](const QStringList& boxes) { return boxes.join(QLatin1Char('|')).toStdString(); };
                EXPECT_EQ(after.seen.toStdString(), before.seen.toStdString());
                EXPECT_EQ(said(after.saveSaid), said(before.saveSaid));
                EXPECT_TRUE(after.saved == before.saved) << linesApart(after.saved, before.saved);
                EXPECT_EQ(said(after.sendSaid), said(before.sendSaid));
                EXPECT_EQ(after.a.ram, before.a.ram) << "A holds what the Send wrote before";
                EXPECT_EQ(after.a.eeprom, before.a.eeprom);
                EXPECT_EQ(after.a.channel3.registers, before.a.channel3.registers);
                EXPECT_EQ(after.a.channel5.registers, before.a.channel5.registers);
            }
        }
    }
}

}  // namespace
