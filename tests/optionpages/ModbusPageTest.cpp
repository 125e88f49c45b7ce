// The Modbus page against the simulated actuator: Get and Send on either channel, the exact
// writes and their order by card version, the stop at the first write the card does not echo,
// the version refusals, what the fill makes of the card's values, the address boxes, the
// aux-input editor, Save, Load and Print Screen.
#include <QFile>
#include <QTest>
#include <functional>
#include <QLineEdit>
#include <QRadioButton>

#include "app/common/ConfigControlSettings.h"
#include "app/common/SessionState.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/pages/options/frmModbus.h"
#include "sim/OptionCardDemo.h"
#include "tests/optionpages/OptionPageFixture.h"
#include "tests/support/PdfPages.h"

namespace {

using platform::MsgResult;

class ModbusPage : public OptionPageFixture {
protected:
    // A second-version card with the demo settings on the given channel.
    frmModbus* openWithCard(int channel, const char* ident = "M202") {
        sim::FitModbusCard(sim.model().channel(channel));
        sim.model().channel(channel).fit(ident);
        return openPage<frmModbus>();
    }
    std::uint8_t cardRegister(int channel, int reg) { return sim.model().channel(channel).registers[std::size_t(reg)]; }
};

// Get Settings against an actuator without the card reads no register and says so; the page
// keeps what it showed instead of calling its old values the actuator's. A Vesk option card
// answers the probe with the Modbus card's bit, in another card version: no Modbus card either.
TEST_F(ModbusPage, GetWithoutTheCardSaysItIsNotFitted) {
    for (const bool veskModule : {false, true}) {
        SCOPED_TRACE(veskModule ? "a Vesk option card on channel 3" : "no card");
        SetUp();
        if (veskModule) sim::FitVeskModule(sim.model().channel3, 1);
        frmModbus* page = openPage<frmModbus>();
        page->hsbDeadband->setValue(12);
        const QString address = page->txtModBusAddDec->text();
        click(page->cmdGetFromZR);
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Option card not fitted - no settings read"));
        EXPECT_EQ(page->hsbDeadband->value(), 12);
        EXPECT_EQ(page->txtModBusAddDec->text(), address);
        EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
        TearDown();
    }
}

TEST_F(ModbusPage, SendThenGetRoundTripOnEitherChannel) {
    for (const int channel : {3, 5}) {
        SCOPED_TRACE(channel);
        SetUp();
        frmModbus* page = openWithCard(channel);
        click(page->cmdGetFromZR);
        ASSERT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Retrieved Successfully"));
        EXPECT_EQ(page->lblVersion->text(), QStringLiteral("Mark 2"));
        EXPECT_EQ(page->txtModBusAddDec->text(), QStringLiteral(" 17"));
        EXPECT_EQ(page->txtModBusAddHex->text(), QStringLiteral("11"));
        EXPECT_EQ(page->cbBaudRate->currentText(), QStringLiteral("9600"));
        EXPECT_EQ(page->cboParity->currentText(), QStringLiteral("Even"));
        EXPECT_EQ(page->cboSigLoss->currentText(), QStringLiteral("Stay Put on loss of Bus Comms"));
        EXPECT_EQ(page->lblDeadband->text(), QStringLiteral("2.0%"));
        EXPECT_EQ(page->lblAuxHex->text(), QStringLiteral("DF"));
        EXPECT_FALSE(page->fraESDDis->isHidden());

        // Edits, then Send.
        page->hsbDeadband->setValue(57);
        EXPECT_EQ(page->lblDeadband->text(), QStringLiteral("5.7%"));
        page->hsbMIT->setValue(30);
        EXPECT_EQ(page->lblMIT->text(), QStringLiteral("30s"));
        page->txtModBusAddDec->setText(QStringLiteral("100"));
        page->cbBaudRate->setCurrentIndex(9);  // 115K2
        page->cboStopBit->setCurrentIndex(1);
        page->cboParity->setCurrentIndex(2);  // Odd
        page->cbAuxInput[2]->setCurrentIndex(2);
        page->hsbWatchdog->setValue(99);
        page->optChannel[1]->setChecked(true);
        EXPECT_EQ(page->lblAlert->text(), language::LangText[316]);
        sim.clearRequestLog();
        send(page->cmdSendToZR);
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Settings Updated"));
        const char* poke = channel == 5 ? "53" : "33";
        EXPECT_EQ(pokes().size(), 20);
        EXPECT_TRUE(pokes().first().startsWith(QLatin1String(poke)));
        EXPECT_EQ(cardRegister(channel, 52), 57);
        EXPECT_EQ(cardRegister(channel, 53), 30);
        EXPECT_EQ(cardRegister(channel, 54), 100);
        EXPECT_EQ(cardRegister(channel, 55), 10);
        EXPECT_EQ(cardRegister(channel, 56), 0xDB);  // input 3: bit 2 cleared, bit 6 set
        EXPECT_EQ(cardRegister(channel, 57), 5);     // two stop bits, odd parity
        EXPECT_EQ(cardRegister(channel, 65), 99);
        EXPECT_EQ(cardRegister(channel, 66), 1);
        EXPECT_EQ(cardRegister(channel, 67), 0x03) << "the analogue maximum as fetched";
        EXPECT_EQ(cardRegister(channel, 68), 0xE8);

        // Forget everything, then Get again: the page shows what the card now holds.
        OptionDefs::Settings = {};
        click(page->cmdGetFromZR);
        EXPECT_EQ(page->lblDeadband->text(), QStringLiteral("5.7%"));
        EXPECT_EQ(page->txtModBusAddDec->text(), QStringLiteral(" 100"));
        EXPECT_EQ(page->cbBaudRate->currentText(), QStringLiteral("115K2"));
        EXPECT_EQ(page->cboParity->currentText(), QStringLiteral("Odd"));
        EXPECT_EQ(page->cboStopBit->currentText(), QStringLiteral("2"));
        EXPECT_EQ(page->cbAuxInput[2]->currentIndex(), 2);
        EXPECT_EQ(page->lblAuxHex->text(), QStringLiteral("DB"));
        EXPECT_TRUE(page->optChannel[1]->isChecked());
        EXPECT_EQ(OptionDefs::Settings.ModbusBaudCode, 10);
        TearDown();
    }
}

// The write order and bytes: the first version writes its twelve registers, the second twenty;
// 68 and 67 carry the analogue maximum the fetch read, not zero.
TEST_F(ModbusPage, SendWritesEachVersionsRegistersInOrder) {
    const struct {
        const char* ident;
        std::vector<int> registers;
    } cases[] = {
        {"M105", {49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 68, 67}},
        {"M202", {49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 68, 67, 59, 60, 61, 62, 63, 65, 66, 69}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ident);
        SetUp();
        frmModbus* page = openWithCard(3, c.ident);
        click(page->cmdGetFromZR);
        const auto before = sim.model().channel3.registers;
        sim.clearRequestLog();
        send(page->cmdSendToZR);
        EXPECT_EQ(pokes(), expectedPokes("33", c.registers, [&](int r) { return before[std::size_t(r)]; }));
        EXPECT_EQ(sim.model().channel3.registers, before) << "a Send of the fetched settings changes nothing";
        TearDown();
    }
}

TEST_F(ModbusPage, SendStopsAtTheFirstWriteTheCardDoesNotEcho) {
    frmModbus* page = openWithCard(3);
    click(page->cmdGetFromZR);
    page->hsbDeadband->setValue(40);
    page->hsbMIT->setValue(40);
    page->txtModBusAddDec->setText(QStringLiteral("40"));
    sim.model().channel3.fixedRegisters = {53};
    std::vector<bool> sendEnabledAtWrite;
    pageLink.atWrite = [&] { sendEnabledAtWrite.push_back(page->cmdSendToZR->isEnabled() || page->lblMain->isEnabled()); };
    sim.clearRequestLog();
    send(page->cmdSendToZR);
    pageLink.atWrite = nullptr;
    EXPECT_EQ(pokes(), QStringList({"33:49=5", "33:50=5", "33:51=95", "33:52=40", "33:53=40"}));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Communications Error"));
    EXPECT_EQ(sim.model().channel3.registers[52], 40) << "written before the failure";
    EXPECT_EQ(sim.model().channel3.registers[54], 17) << "not reached";
    EXPECT_TRUE(std::none_of(sendEnabledAtWrite.begin(), sendEnabledAtWrite.end(), [](bool b) { return b; }))
        << "Send, Get and the Main Menu are disabled while the writes run";
    EXPECT_TRUE(page->cmdSendToZR->isEnabled());
    EXPECT_TRUE(page->fraResponse->isEnabled());
    EXPECT_FALSE(page->Busy());
}

// A Vesk module found in the slot is another kind of card than the page's: the card gate names
// it before the versions are compared.
TEST_F(ModbusPage, SendIsRefusedForAnotherVersionAndForTheVeskModule) {
    const QString mismatch = QStringLiteral("ModBus Version Mismatch - not updated");
    const struct {
        std::int16_t installed, settings;
        QString title, alert;
    } cases[] = {{1, 2, mismatch + QLatin1Char('!'), mismatch},
                 {2, 1, mismatch + QLatin1Char('!'), mismatch},
                 {3, 3, QStringLiteral("ZR-Kestrix"), QString()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.installed << "/" << c.settings);
        SetUp();
        sim.model().channel3.fit("M202");
        OptionDefs::OptionSlot3Types = OptionTypeBits::ModbusType;  // as the probe found the module
        OptionDefs::ModbusInstalledType = c.installed;
        OptionDefs::Settings.ModbusSettingsType = c.settings;
        OptionDefs::Settings.ModbusAddress = 17;  // an address the box takes: the versions decide
        frmModbus* page = openPage<frmModbus>();
        click(page->cmdSendToZR);
        ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join('|').toStdString();
        EXPECT_EQ(boxes.messages[0].title, c.title) << boxes.messages[0].text.toStdString();
        if (c.installed == ModbusCardVersion::Vesk) {
            EXPECT_EQ(boxes.messages[0].text, LinkGate::CardNotFoundText(OptionCards::Kind::Modbus, 3));
        }
        EXPECT_EQ(page->lblAlert->text(), c.alert);
        EXPECT_TRUE(pokes().isEmpty());
        TearDown();
    }
}

TEST_F(ModbusPage, SendAnsweredNoWritesNothing) {
    frmModbus* page = openWithCard(3);
    click(page->cmdGetFromZR);
    sim.clearRequestLog();
    boxes.answers.push_back(MsgResult::No);
    click(page->cmdSendToZR);
    EXPECT_EQ(boxes.messages.back().title, QStringLiteral("Warning - About to modify Actuator Settings!"));
    EXPECT_EQ(boxes.messages.back().defaultButton, 1) << "No preselected";
    EXPECT_TRUE(sim.requestLog().isEmpty());
}

TEST_F(ModbusPage, OffLineGetAndSendShowOnlyTheOffLineMessage) {
    frmModbus* page = openWithCard(3);
    CommDef::ConnectMode = 0;
    page->lblAlert->setText(QStringLiteral("before"));
    for (QPushButton* b : {page->cmdGetFromZR, page->cmdSendToZR}) {
        boxes.messages.clear();
        click(b);
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Not Connected...."));
    }
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("before"));
    EXPECT_TRUE(sim.requestLog().isEmpty());
}

TEST_F(ModbusPage, GetWhoseCardReadFailsKeepsThePageAndEnablesIt) {
    frmModbus* page = openWithCard(3);
    sim.model().channel3.silentRegisters = {55};
    const QString before = page->txtModBusAddDec->text();
    click(page->cmdGetFromZR);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Error: 0"));
    EXPECT_EQ(page->txtModBusAddDec->text(), before) << "not refilled";
    EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
    EXPECT_FALSE(page->Busy());
}

// What the fill makes of values from the card.
TEST_F(ModbusPage, FillShowsCardCodesByTheListsOfItsVersion) {
    const struct {
        std::int16_t version;
        std::uint8_t baud, loss, format;
        const char *baudText, *lossText, *parity, *stop;
        std::uint8_t baudAfter, lossAfter;
    } cases[] = {
        {2, 10, 1, 5, "115K2", "Move Valve to open position", "Odd", "2", 10, 1},
        {2, 9, 7, 0, "57K6", "Move Valve to Defined position", "None", "1", 9, 7},
        // A code without an item chooses none of the list, and the setting keeps it.
        {2, 0, 2, 6, "300", "Feature Inhibit", "", "1", 1, 2},  // baud 0 becomes 1; format 6: no parity item
        {2, 11, 9, 7, "300", "", "", "2", 1, 9},  // baud 11 becomes 1; loss 9 and parity 3: no items
        {1, 9, 7, 3, "", "", "Even", "2", 9, 7},  // baud 9 and loss 7: no items on the first version
        {1, 8, 3, 4, "38K4", "Move Valve to close position", "Odd", "1", 8, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " baud " << int(c.baud) << " loss " << int(c.loss));
        SetUp();
        auto& s = OptionDefs::Settings;
        s.ModbusSettingsType = c.version;
        s.ModbusBaudCode = c.baud;
        s.ModbusLossAction = c.loss;
        s.ModbusLineFormat = c.format;
        s.ModbusAddress = 10;
        GetAndSaveSettings::SettingsLoaded = true;
        frmModbus* page = openPage<frmModbus>();
        EXPECT_EQ(page->cbBaudRate->currentText(), QLatin1String(c.baudText));
        EXPECT_EQ(page->cboSigLoss->currentText(), QLatin1String(c.lossText));
        EXPECT_EQ(page->cboParity->currentText(), QLatin1String(c.parity));
        EXPECT_EQ(page->cboStopBit->currentText(), QLatin1String(c.stop));
        EXPECT_EQ(s.ModbusBaudCode, c.baudAfter);
        EXPECT_EQ(s.ModbusLossAction, c.lossAfter);
        EXPECT_EQ(page->lblVersion->text(), c.version == 2 ? QStringLiteral("Mark 2") : QStringLiteral("Mark 1"));
        EXPECT_EQ(page->fraESDDis->isHidden(), c.version != 2);
        TearDown();
    }
}

TEST_F(ModbusPage, FirstVersionLayoutShowsOnlyItsSliders) {
    OptionDefs::Settings.ModbusSettingsType = 1;
    frmModbus* page = openPage<frmModbus>();
    for (QWidget* shown : std::initializer_list<QWidget*>{page->hsbDeadband, page->hsbMIT, page->hsbTimeout, page->cboSigLoss})
        EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
    for (QWidget* hidden : std::initializer_list<QWidget*>{page->hsbHyst, page->hsbWatchdog, page->hsbPosition,
                                                           page->fraESDDis, page->fraAnInpMax})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
}

// Values no control can show are shown nowhere: the control shows nothing (not what it showed
// before, nor a value clamped into its range), the variable keeps its value, the status line
// names each, and Send writes nothing until the user chooses a value in each.
TEST_F(ModbusPage, OutOfRangeValuesAtLoadShowNothingAndAreNamed) {
    sim.model().channel3.fit("M202");
    auto& s = OptionDefs::Settings;
    s.ModbusSettingsType = 2;
    OptionDefs::ModbusInstalledType = 2;
    s.ModbusDeadband = 255;  // 25.5 %, which its slider shows
    s.ModbusLowSetPoint = 200;
    s.ModbusLossPosition = 180;
    s.ModbusAddress = 250;
    s.ModbusBaudCode = 6;
    GetAndSaveSettings::SettingsLoaded = true;
    OptionDefs::OptionSlot3Types = OptionTypeBits::ModbusType;  // as the probe found the card
    frmModbus* page = openPage<frmModbus>();
    EXPECT_EQ(page->lblAlert->text(),
              QStringLiteral("Not shown from ZR: Address (read 250), Low-Point (read 200), Position (read 180)"));
    EXPECT_EQ(page->lblDeadband->text(), QStringLiteral("25.5%")) << "within its slider's range";
    for (const QLabel* label : {page->lblPLowSet, page->lblPosition})
        EXPECT_EQ(label->text(), QString()) << label->objectName().toStdString();
    EXPECT_EQ(page->txtModBusAddDec->text(), QString());
    EXPECT_EQ(page->txtModBusAddHex->text(), QString());
    EXPECT_EQ(s.ModbusLowSetPoint, 200);
    EXPECT_EQ(s.ModbusAddress, 250);
    send(page->cmdSendToZR);
    ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes.messages[0].text.startsWith(QStringLiteral("This window could not show these values read over "
                                                                 "the link now up: Address (read 250), Low-Point (read 200)")))
        << boxes.messages[0].text.toStdString();
    EXPECT_TRUE(pokes().isEmpty()) << "nothing written";
}

// Nothing held: the address 0, outside 1-247, is shown nowhere, and stays 0 until the user types
// an address (Send refuses it meanwhile).
TEST_F(ModbusPage, NothingHeldShowsNoAddressAndTheFirstBaud) {
    frmModbus* page = openPage<frmModbus>();
    EXPECT_EQ(page->txtModBusAddDec->text(), QString());
    EXPECT_EQ(OptionDefs::Settings.ModbusAddress, 0);
    EXPECT_EQ(page->cbBaudRate->currentText(), QStringLiteral("300"));
    EXPECT_EQ(OptionDefs::Settings.ModbusBaudCode, 1);
    EXPECT_EQ(page->lblVersion->text(), QStringLiteral("Mark 1"));
    EXPECT_NE(page->lblAlert->text(), language::LangText[316]) << "no notice while the page loads";
}

TEST_F(ModbusPage, AddressBoxesKeepEachOtherInStep) {
    frmModbus* page = openPage<frmModbus>();
    const struct {
        bool hex;
        const char* typed;
        const char* decimal;
        const char* hexText;
        int address;
    } cases[] = {
        {false, "07", " 7", "07", 7},      {true, "00F7", " 247", "F7", 247}, {true, "2a", " 42", "2A", 42},
        // Refused: the box keeps the text, the other box and the address stay at 42.
        {false, "300", "300", "2A", 42},   {false, "", "", "2A", 42},         {false, "0", "0", "2A", 42},
        {true, "FF", " 42", "FF", 42},     {true, "0", " 42", "0", 42},       {true, "x1", " 42", "x1", 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        page->txtModBusAddDec->setText(QStringLiteral("42"));
        if (c.hex) {
            page->txtModBusAddHex->setText(QString::fromLatin1(c.typed));
            page->txtModBusAddHex_Validate();
        } else {
            page->txtModBusAddDec->setText(QString::fromLatin1(c.typed));
        }
        EXPECT_EQ(page->txtModBusAddDec->text(), QLatin1String(c.decimal));
        EXPECT_EQ(page->txtModBusAddHex->text(), QLatin1String(c.hexText));
        EXPECT_EQ(page->udnModBusAdd->value(), c.address);
        EXPECT_EQ(OptionDefs::Settings.ModbusAddress, c.address);
    }
}

// Typed keys are taken only once the box is finished (left, Return, or a command that uses it
// pressed, its shortcut included): a refused "300" leaves the hex box and the address as they
// were, where the hex box used to show "1E" and the address hold 30, the "30" typed on the way.
TEST_F(ModbusPage, TypedAddressIsTakenOnlyWhenTheBoxIsFinished) {
    frmModbus* page = openPage<frmModbus>();
    QLineEdit* box = page->txtModBusAddDec;
    const struct {
        const char* typed;
        std::function<void()> finish;
        const char* decimal;
        const char* hex;
        int address;
    } cases[] = {
        {"300", [box] { QTest::keyClick(box, Qt::Key_Return); }, "300", "2A", 42},
        {"123", [box] { QTest::keyClick(box, Qt::Key_Return); }, " 123", "7B", 123},
        {"77", [page] { page->cmdSave->click(); }, " 77", "4D", 77},  // a shortcut: the focus stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setText(QStringLiteral("42"));
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QLatin1String(c.typed));
        EXPECT_EQ(page->txtModBusAddHex->text(), QStringLiteral("2A")) << "nothing taken while typing";
        EXPECT_EQ(OptionDefs::Settings.ModbusAddress, 42);
        c.finish();
        EXPECT_EQ(box->text(), QLatin1String(c.decimal));
        EXPECT_EQ(page->txtModBusAddHex->text(), QLatin1String(c.hex));
        EXPECT_EQ(page->udnModBusAdd->value(), c.address);
        EXPECT_EQ(OptionDefs::Settings.ModbusAddress, c.address);
    }
}

TEST_F(ModbusPage, AuxListsEditTheAuxByte) {
    frmModbus* page = openWithCard(3);
    for (QComboBox* list : page->cbAuxInput) EXPECT_EQ(list->currentIndex(), 0);  // the byte 0
    sim.model().channel(3).registers[56] = 0xFF;  // the card's aux-input byte
    click(page->cmdGetFromZR);
    EXPECT_EQ(page->lblAuxBin->text(), QStringLiteral("11111111"));
    page->cbAuxInput[1]->setCurrentIndex(1);  // "Report 1 for s/c" on input 2
    EXPECT_EQ(OptionDefs::Settings.ModbusAuxInputMask, 0xDF);
    EXPECT_EQ(page->lblAuxBin->text(), QStringLiteral("11011111"));
    EXPECT_EQ(page->lblAuxHex->text(), QStringLiteral("DF"));
    EXPECT_EQ(page->lblAlert->text(), language::LangText[316]);
}

// --- Save, Load, Print Screen ---

TEST_F(ModbusPage, SaveThenLoadBringsTheCardSettingsBack) {
    frmModbus* page = openWithCard(3);
    click(page->cmdGetFromZR);
    page->hsbDeadband->setValue(33);
    const QString path = session.env.filePath(QStringLiteral("card.ucf"));
    boxes.fileAnswers.push_back(path);
    click(page->cmdSave);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("File Saved"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(ConfigPageStore::loadConfigFilePath(), path);
    EXPECT_EQ(boxes.fileDialogs.back().title, language::LangText[198]);

    page->hsbDeadband->setValue(1);
    boxes.fileAnswers.push_back(path);
    click(page->cmdLoad);
    EXPECT_EQ(page->lblAlert->text(), language::LangText[195] + QStringLiteral(" card.ucf"));
    EXPECT_EQ(page->hsbDeadband->value(), 33);
    EXPECT_EQ(OptionDefs::Settings.ModbusDeadband, 33);
    EXPECT_EQ(boxes.fileDialogs.back().title, language::LangText[178]);
    EXPECT_EQ(boxes.fileDialogs.back().initialPath, path) << "the dialog opens on the last path";
    EXPECT_TRUE(GetAndSaveSettings::SettingsLoaded);
}

TEST_F(ModbusPage, FailedSaveAndLoadSayTheyFailed) {
    frmModbus* page = openWithCard(3);
    click(page->cmdGetFromZR);
    boxes.fileAnswers.push_back(session.env.filePath(QStringLiteral("no/such/folder/card.ucf")));
    click(page->cmdSave);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("File Not Saved"));

    SessionState::ConfigFilePath = QStringLiteral("earlier.ucf");
    const auto before = OptionDefs::Settings;
    const QString bad = session.env.writeFile(QStringLiteral("bad.ucf"), QByteArray("not a configuration\r\n"));
    boxes.fileAnswers.push_back(session.env.filePath(QStringLiteral("missing.ucf")));
    click(page->cmdLoad);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("No File Loaded"));
    EXPECT_EQ(SessionState::ConfigFilePath, QStringLiteral("earlier.ucf"));
    EXPECT_TRUE(OptionDefs::Settings == before);
    Q_UNUSED(bad);

    click(page->cmdSave);  // cancelled
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("No File Selected"));
    click(page->cmdLoad);  // cancelled
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("No File Loaded"));
}

TEST_F(ModbusPage, PrintScreenPrintsThePageToOnePage) {
    frmModbus* page = openWithCard(3);
    printPath = session.env.filePath(QStringLiteral("page.pdf"));
    boxes.answers.push_back(MsgResult::No);
    click(page->cmdPrintScreen);
    EXPECT_FALSE(QFile::exists(printPath));
    EXPECT_EQ(boxes.messages.back().title, QStringLiteral("Print Window?"));

    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdPrintScreen);
    QFile pdf(printPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 2000);
    EXPECT_EQ(PdfPageCount(bytes), 1);
}

TEST_F(ModbusPage, MainMenuHidesThePageAndKeepsItsValues) {
    frmModbus* page = openPage<frmModbus>();
    page->hsbDeadband->setValue(12);
    page->imgMainMenu_Click();
    EXPECT_FALSE(page->isVisible());
    page->show();
    EXPECT_EQ(page->hsbDeadband->value(), 12);
    EXPECT_TRUE(page->imgHelp->isHidden()) << "the Modbus page offers no help";
}

}  // namespace
