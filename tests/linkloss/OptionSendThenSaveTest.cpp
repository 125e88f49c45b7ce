// A Send the actuator took is a read of it: once a card page's Send (or one of its own buttons that
// writes into the card) has gone through whole, a window opened afterwards files what the actuator
// now holds, line for line what it files after a fresh Get Settings. A command that fails part-way
// changes nothing in memory.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QScrollBar>

#include "app/common/EEPromDatDefs.h"
#include "app/common/OptionDefs.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

struct SendSaveRow {
    const char* name;
    LinkLossFit fit;  // actuator A's card, on channel 3
    std::function<OptionPageBase*()> open;
    std::function<void(OptionPageBase*)> edit;   // the user's edits
    std::function<void(OptionPageBase*)> write;  // the command that writes them (questions answered Yes)
    int refused = 0;  // a register the command writes, which a card may not take (0: none)
    // A file's lines with the values the user changed and the command did not write put aside:
    // the page's edits are in memory's card settings as they are made, sent or not.
    std::function<QStringList(QStringList)> unsentAside = [](QStringList lines) { return lines; };
};

template <typename W>
SendSaveRow sendSaveRow(const char* name, LinkLossFit fit, std::function<void(W&)> edit,
                        std::function<void(W&)> write, int refused = 0) {
    return {name, std::move(fit), [] { return linkLossShown(new W); },
            [edit](OptionPageBase* p) { edit(*static_cast<W*>(p)); },
            [write](OptionPageBase* p) { write(*static_cast<W*>(p)); }, refused};
}

template <typename W>
void sendSaveSend(W& w) {
    linkLossClick(w.cmdSendToZR);
}

std::vector<SendSaveRow> sendSaveRows() {
    std::vector<SendSaveRow> rows = {
        // The address is changed but not enabled for change, so it is not sent: the card keeps its own.
        sendSaveRow<frmProfibus>(
            "Profibus Send: deadband, bus channel 2, an address not sent", linkLossFitProfibus,
            [](frmProfibus& w) {
                w.hsbDeadband->setValue(40);
                w.optChannel[1]->setChecked(true);
                w.chkAddressChange->setChecked(true);
                w.udnProfAdd->setValue(99);
                w.chkAddressChange->setChecked(false);
            },
            sendSaveSend<frmProfibus>, 52),
        sendSaveRow<frmModbus>(
            "Modbus Send: deadband", linkLossFitModbus, [](frmModbus& w) { w.hsbDeadband->setValue(33); },
            sendSaveSend<frmModbus>, 52),
        sendSaveRow<frmDevicenet>(
            "DeviceNet Send: deadband", linkLossFitDeviceNet, [](frmDevicenet& w) { w.hsbDeadband->setValue(18); },
            sendSaveSend<frmDevicenet>, 52),
        // The card's maximum was another than the one the button sets (1000); its frame is hidden.
        sendSaveRow<frmDevicenet>(
            "DeviceNet analogue input maximum",
            [](sim::ActuatorModel& m) {
                linkLossFitDeviceNet(m);
                m.channel3.registers[66] = 1;
                m.channel3.registers[67] = 44;
            },
            [](frmDevicenet&) {}, [](frmDevicenet& w) { w.cmdSetAnalogInputMax_Click(); }, 67),
        sendSaveRow<frmCorvasc>(
            "two-wire network Send: deadband", linkLossFitCorvasc, [](frmCorvasc& w) { w.hsbPDeadband->setValue(44); },
            sendSaveSend<frmCorvasc>, 52),
        // The low set point moved but not sent: Send writes neither set point.
        sendSaveRow<frmTrevolant>(
            "analogue positioner Send: feedback sense, voltage 10 V, deadband, a set point not sent",
            linkLossFitTrevolant,
            [](frmTrevolant& w) {
                w.optFeedback[1]->setChecked(true);
                w.optV->setChecked(true);
                w.cboRanges->setCurrentIndex(1);
                w.hsbDeadband->setValue(40);
                w.hsbLowSet->setValue(30);
            },
            sendSaveSend<frmTrevolant>, 52),
        sendSaveRow<frmTrevolant>(
            "analogue positioner high Set Now, a deadband not sent", linkLossFitTrevolant,
            [](frmTrevolant& w) {
                w.hsbHighSet->setValue(80);
                w.hsbDeadband->setValue(40);
            },
            [](frmTrevolant& w) { linkLossClick(w.cmdSetHigh); }, 51),
        sendSaveRow<frmVeskOption>(
            "fieldbus option module Send: deadband", linkLossFitVesk, [](frmVeskOption& w) { w.hsbDeadband->setValue(33); },
            sendSaveSend<frmVeskOption>),
    };
    // The Profibus address typed, not enabled for change: memory's card holds it, the card its own.
    rows[0].unsentAside = [](QStringList lines) {
        constexpr qsizetype kAddressDigits = 10;  // the card line's sixth byte
        for (QString& line : lines)
            if (line.startsWith(QStringLiteral("PROFIBUS_3\t")))
                line.replace(line.indexOf(QLatin1Char('\t')) + 1 + kAddressDigits, 2, QStringLiteral("??"));
        return lines;
    };
    return rows;
}

class OptionSendThenSave : public TwoActuators {
protected:
    // A window's Save (`save`) into `name`: the file's lines, or "(not saved)" and what was said.
    QStringList savedBy(QAbstractButton* save, const char* name) {
        const QString path = saveInto(save, name);
        if (!QFile::exists(path)) return QStringList{QStringLiteral("(not saved)")} + boxes.texts();
        return savedLines(path);
    }
    void writeOn(const SendSaveRow& row, OptionPageBase* page) {
        boxes.answers.assign(8, platform::MsgResult::Yes);
        row.write(page);
        boxes.answers.clear();
    }
};

// The lines of `a` that `b` lacks ("- ") and those of `b` that `a` lacks ("+ ").
QStringList sendSaveDifference(const QStringList& a, const QStringList& b) {
    QStringList out;
    for (const QString& line : a)
        if (!b.contains(line)) out << QStringLiteral("- ") + line;
    for (const QString& line : b)
        if (!a.contains(line)) out << QStringLiteral("+ ") + line;
    return out;
}

// Each command taken whole, the page closed: the same page opened again files what its Get reads
// then, and what it files differs from what the first page's Get read.
TEST_F(OptionSendThenSave, AWindowOpenedAfterwardsFilesWhatTheActuatorTook) {
    for (const SendSaveRow& row : sendSaveRows()) {
        SCOPED_TRACE(row.name);
        logInToA(row.fit, {});
        OptionPageBase* page = row.open();
        linkLossClick(page->cmdGetFromZR);
        const QStringList asRead = savedBy(page->cmdSave, "as-read.ucf");
        row.edit(page);
        writeOn(row, page);
        closeWindows();

        page = row.open();
        const QStringList afterTheWrite = row.unsentAside(savedBy(page->cmdSave, "after-write.ucf"));
        linkLossClick(page->cmdGetFromZR);
        const QStringList freshRead = savedBy(page->cmdSave, "fresh-read.ucf");
        EXPECT_EQ(sendSaveDifference(afterTheWrite, row.unsentAside(freshRead)).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_FALSE(sendSaveDifference(freshRead, asRead).isEmpty()) << "the command changed the actuator";
        closeWindows();
    }
}

// Each command failing at a register the card does not take: the settings variables and the image
// in memory are as the page's edits left them.
TEST_F(OptionSendThenSave, ACommandThatFailsPartWayChangesNothingInMemory) {
    for (const SendSaveRow& row : sendSaveRows()) {
        if (row.refused == 0) continue;
        SCOPED_TRACE(row.name);
        logInToA(
            [&row](sim::ActuatorModel& m) {
                row.fit(m);
                m.channel3.fixedRegisters = {std::uint8_t(row.refused)};
            },
            {});
        OptionPageBase* page = row.open();
        linkLossClick(page->cmdGetFromZR);
        row.edit(page);
        const OptionCardSettings cards = OptionDefs::Settings;
        const EEPromDatDefs::Image image = EEPromDatDefs::EEPROMImage;
        writeOn(row, page);
        EXPECT_TRUE(OptionDefs::Settings == cards);
        EXPECT_TRUE(EEPromDatDefs::EEPROMImage == image);
        closeWindows();
    }
}

// B's configuration file, loaded on the configuration page after the Modbus page's Get over A: the
// page's Send goes to A's card, and memory still holds B's file (with the page's edit, which went
// into memory as it was made), joined with nothing of A's.
TEST_F(OptionSendThenSave, AFileLoadedSinceThePagesGetStaysInMemory) {
    constexpr int kCloseTorqueRam = 42;
    logInToA(linkLossFitModbus, [](sim::ActuatorModel& m) {
        linkLossFitModbus(m);
        m.ram[kCloseTorqueRam] = 55;
        m.eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(kCloseTorqueRam))] = 55;
    });
    switchTo(bLink);
    const QString ofB = file("b.ucf");
    auto* configuration = linkLossShown(new frmConfigure);
    getAndSave(configuration->cmdGetFromZR, configuration->cmdSave, ofB);
    closeWindows();

    switchTo(link);  // a new log-in to A
    auto* page = linkLossShown(new frmModbus);
    linkLossClick(page->cmdGetFromZR);
    boxes.fileAnswers.assign(1, ofB);
    linkLossClick(linkLossShown(new frmConfigure)->cmdLoad);
    page->hsbDeadband->setValue(33);
    writeOn(sendSaveRows()[1], page);
    ASSERT_EQ(page->lblAlert->text(), QStringLiteral("ZR Settings Updated"));
    EXPECT_EQ(sim.model().channel3.registers[52], 33);

    QStringList expected = savedLines(ofB), saved = savedBy(linkLossShown(new frmConfigure)->cmdSave, "after-send.ucf");
    for (QStringList* lines : {&expected, &saved})
        lines->removeIf([](const QString& l) { return l.startsWith(QLatin1String("MODBUS_3")); });
    EXPECT_EQ(sendSaveDifference(saved, expected).join(QLatin1Char('\n')).toStdString(), "");
    closeWindows();
}

}  // namespace
