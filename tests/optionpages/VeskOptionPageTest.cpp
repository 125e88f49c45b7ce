// The Vesk fieldbus option module page against the simulated actuator: Get shows the module's
// words, Send writes the word set of its fieldbus type and user type, Send then Get brings the
// edits back, a type without settings and a Profibus ID that is not hex write nothing and say
// so, the calibration goes to the module, and the layout follows the fieldbus type.
#include <QApplication>
#include <QLineEdit>

#include "app/common/GetAndSaveSettings.h"
#include "app/pages/settingtool/VeskOptionRules.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "sim/OptionCardDemo.h"
#include "tests/optionpages/OptionPageFixture.h"

namespace {

using platform::MsgResult;

class VeskOptionPage : public OptionPageFixture {
protected:
    // Sets the C locale after the base setup, so numbers formatted through Qt's default locale use
    // a decimal point, as in "2.0%", whatever the language of the machine.
    void SetUp() override {
        OptionPageFixture::SetUp();
        QLocale::setDefault(QLocale::c());
    }
    // Brings the page to the state after a Get. The user type and the module are set before the
    // page opens, and the messages and request log of that Get are then dropped, so a test sees
    // just the results of its own actions. A test that needs the Get's own messages must open the
    // page by hand.
    frmVeskOption* openWithModule(int channel, int fieldbusType, const char* userType = UserDefs::kCommissioning) {
        UserDefs::CurrentUserType = QLatin1String(userType);
        sim::FitVeskModule(sim.model().channel(channel), fieldbusType);
        auto* page = openPage<frmVeskOption>();
        click(page->cmdGetFromZR);
        boxes.messages.clear();
        sim.clearRequestLog();
        return page;
    }
    std::uint16_t& moduleWord(int channel, int w) { return sim.model().channel(channel).eepromWords[std::size_t(w)]; }
    // The word writes the module received, as "58:22=4142" (function, word, value in hex).
    QStringList wordWrites() const {
        QStringList out;
        for (const QByteArray& r : sim.requestLog()) {
            const int function = std::uint8_t(r[5]);
            // Function 0x38 writes a word on channel 3 and 0x58 on channel 5, in a frame of 11
            // bytes; other requests are skipped.
            if (r.size() != 11 || (function != 0x38 && function != 0x58)) continue;
            // The value travels low byte first: bytes 0x42 then 0x41 give 0x4142, printed as
            // "4142" beside the word number in decimal.
            const int value = std::uint8_t(r[7]) | (std::uint8_t(r[8]) << 8);
            out << QStringLiteral("%1:%2=%3").arg(function, 2, 16).arg(std::uint8_t(r[6])).arg(value, 4, 16, QLatin1Char('0'));
        }
        return out;
    }
    // Keeps order and repeats, so a retried write shows up twice. "58:22=4142" is cut after the
    // colon to "22=4142", then before the equals sign to "22".
    static QStringList writtenWords(const QStringList& writes) {
        QStringList words;
        for (const QString& w : writes) words << w.section(QLatin1Char(':'), 1).section(QLatin1Char('='), 0, 0);
        return words;
    }
};

TEST_F(VeskOptionPage, GetShowsTheModulesWords) {
    frmVeskOption* page = openWithModule(3, 2);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Retrieved Successfully"));
    EXPECT_EQ(page->lbltype->text(), QStringLiteral("Profibus"));
    EXPECT_EQ(page->lblversion->text(), QStringLiteral("M301"));
    EXPECT_EQ(page->lblPNIC->text(), QStringLiteral("PN 2.10"));
    EXPECT_EQ(page->txtTag->text(), QStringLiteral("FV-101"));
    EXPECT_EQ(page->txtProfibusID->text(), QStringLiteral("0A05"));
    EXPECT_EQ(page->cboActtype->currentText(), QStringLiteral("ZR"));
    EXPECT_EQ(page->txtVskBusAddDec->text(), QStringLiteral(" 17"));
    EXPECT_EQ(page->txtVskBusAddHex->text(), QStringLiteral("11"));
    EXPECT_EQ(page->cboSigLoss->currentText(), QStringLiteral("Stay Put on loss of Bus Comms"));
    EXPECT_EQ(page->cboParity->currentText(), QStringLiteral("Even"));
    EXPECT_EQ(page->lblDeadband->text(), QStringLiteral("2.0%"));
    EXPECT_EQ(page->lblPartialTimer->text(), QStringLiteral("60s"));
    EXPECT_TRUE(page->OptPart[1]->isChecked());
    EXPECT_TRUE(page->OptGSD[1]->isChecked());
    EXPECT_EQ(page->lblAuxHex->text(), QStringLiteral("DF"));
}

// Compares the complete ordered list of word numbers, so a missing, extra, repeated or misplaced
// write fails. Against type 1, type 2 drops words 7 and 9 and adds 51; the service user also gets
// 54, the Profibus ID. Type 3 drops 6, 7, 9 and 19, and has no 54 even for the maker user.
TEST_F(VeskOptionPage, SendWritesTheWordsOfTheTypeAndUserType) {
    const struct {
        int type;
        const char* user;
        QStringList words;
    } cases[] = {
        {1, UserDefs::kCommissioning,
         QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 14 15 17 18 19 21 22 23 24 25 26 27 46 47 48 49").split(' ')},
        {2, UserDefs::kCommissioning,
         QStringLiteral("1 2 3 4 5 6 8 10 11 12 14 15 17 18 19 21 22 23 24 25 26 27 46 47 48 49 51").split(' ')},
        {2, UserDefs::kServiceUser,
         QStringLiteral("1 2 3 4 5 6 8 10 11 12 14 15 17 18 19 21 22 23 24 25 26 27 46 47 48 49 51 54").split(' ')},
        {3, UserDefs::kMakerUser,
         QStringLiteral("1 2 3 4 5 8 10 11 12 14 15 17 18 21 22 23 24 25 26 27 46 47 48 49").split(' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.user);
        SetUp();
        frmVeskOption* page = openWithModule(5, c.type, c.user);
        send(page->cmdSendToZR);
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Settings Updated"));
        const QStringList writes = wordWrites();
        EXPECT_EQ(writtenWords(writes), c.words);
        EXPECT_TRUE(writes.first().startsWith(QLatin1String("58:"))) << "channel 5";
        // The equality works both ways: types 1 and 2 must write word 19 as 0x1234, and type 3,
        // whose list has no word 19, must not.
        EXPECT_EQ(writes.contains(QStringLiteral("58:19=1234")), c.type != 3) << "both bytes as held";
        EXPECT_TRUE(writes.contains(QStringLiteral("58:12=000a"))) << "one-byte settings with high byte 0";
        // 0x803C is the top bit, 0x8000, plus 0x3C, the 60 seconds of the partial timer.
        EXPECT_TRUE(writes.contains(QStringLiteral("58:49=803c"))) << "the open-limit bit with the timer";
        TearDown();
    }
}

TEST_F(VeskOptionPage, SendThenGetBringsTheEditsBack) {
    frmVeskOption* page = openWithModule(3, 1);
    page->txtTag->setText(QStringLiteral("AB"));
    page->cboActtype->setCurrentIndex(3);  // "Quadrel", 11
    page->hsbDeadband->setValue(33);
    page->hsbPartialTimer->setValue(10);  // keeps "Open Limit"
    page->OptPart[0]->setChecked(true);
    page->optdata[1]->setChecked(true);
    page->optChannel[1]->setChecked(true);
    page->txtVskBusAddDec->setText(QStringLiteral("247"));
    EXPECT_EQ(page->txtVskBusAddDec->text(), QStringLiteral(" 247"));
    page->cboParity->setCurrentIndex(2);
    page->cboStopBit->setCurrentIndex(1);
    // Index 1 holds the first letter of the old tag "FV-101", because a word is stored low byte
    // first and the first of its two characters is the high byte. For "AB" that gives 0x4142 in
    // word 22.
    EXPECT_EQ(OptionDefs::Settings.VeskBusTagBytes[1], 'F') << "the tag is taken only by Send";
    send(page->cmdSendToZR);
    EXPECT_EQ(moduleWord(3, 22), 0x4142);
    // The tag fills the six words 22 to 27, twelve characters in total; a shorter text is padded
    // with spaces, 0x20, so nothing of the old tag stays behind.
    for (int w = 23; w <= 27; ++w) EXPECT_EQ(moduleWord(3, w), 0x2020) << w;
    EXPECT_EQ(moduleWord(3, 46), 11);
    EXPECT_EQ(moduleWord(3, 4), 33);
    EXPECT_EQ(moduleWord(3, 49), 10);
    EXPECT_EQ(moduleWord(3, 18), 0x03);
    EXPECT_EQ(moduleWord(3, 6), 247);
    // Word 9 packs the two serial choices: stop-bit index 1 in bit 0 and parity index 2 from bit 1
    // up, 1 + 4 = 5.
    EXPECT_EQ(moduleWord(3, 9), 1 + 2 * 2);

    // Spoils the copy in memory, so the 33 found after the Get must have come from the module.
    OptionDefs::Settings.VeskBusDeadband = 0;
    click(page->cmdGetFromZR);
    EXPECT_EQ(page->txtTag->text(), QStringLiteral("AB          "));
    EXPECT_EQ(page->cboActtype->currentText(), QStringLiteral("Quadrel"));
    EXPECT_EQ(page->hsbDeadband->value(), 33);
    EXPECT_EQ(page->hsbPartialTimer->value(), 10);
    EXPECT_TRUE(page->OptPart[0]->isChecked());
    EXPECT_TRUE(page->optdata[1]->isChecked());
    EXPECT_EQ(page->cboParity->currentText(), QStringLiteral("Odd"));
    EXPECT_EQ(page->cboStopBit->currentText(), QStringLiteral("2"));
}

TEST_F(VeskOptionPage, TypeWithoutSettingsWritesNothingAndSaysSo) {
    for (const int type : {0, 4, 5}) {
        SCOPED_TRACE(type);
        SetUp();
        frmVeskOption* page = openWithModule(3, type);
        send(page->cmdSendToZR);
        EXPECT_TRUE(wordWrites().isEmpty());
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Nothing Sent - no settings for fieldbus type ") +
                                              *VeskOptionRules::FieldbusTypeName(type));
        EXPECT_TRUE(page->cmdSendToZR->isEnabled());
        TearDown();
    }
}

// Runs as the maker user, for whom type 2 sends word 54; the commissioning user's word set leaves
// it out, so the module could not show the result.
TEST_F(VeskOptionPage, ProfibusIdThatIsNotHexIsRefusedWithAMessage) {
    frmVeskOption* page = openWithModule(3, 2, UserDefs::kMakerUser);
    page->txtProfibusID->setText(QStringLiteral("1G05"));
    click(page->cmdSendToZR);
    ASSERT_EQ(boxes.messages.size(), 1u) << "refused before the question";
    EXPECT_EQ(boxes.messages[0].text,
              QStringLiteral("Profibus ID: \"1G05\" is not valid - enter a number from 00 to FFFF (hexadecimal)."));
    EXPECT_TRUE(sim.requestLog().isEmpty());
    EXPECT_EQ(OptionDefs::Settings.VeskBusProfibusId, 0x0A05);
    // Three digits are accepted and read as 0x0A05. The module held that value already, so the
    // later send of "1A05" is the one that proves a changed ID is written.
    page->txtProfibusID->setText(QStringLiteral("A05"));
    send(page->cmdSendToZR);
    EXPECT_EQ(moduleWord(3, 54), 0x0A05);
    page->txtProfibusID->setText(QStringLiteral("1A05"));
    send(page->cmdSendToZR);
    EXPECT_EQ(moduleWord(3, 54), 0x1A05);
}

TEST_F(VeskOptionPage, UnansweredWriteStopsTheSend) {
    frmVeskOption* page = openWithModule(3, 1);
    sim.faults().silentAlways = true;
    send(page->cmdSendToZR);
    sim.faults().silentAlways = false;
    const QStringList words = writtenWords(wordWrites());
    // Without this the next check would pass on an empty list, since 0 equals 0. The counts match
    // when the log holds nothing but word 1, which shows that the send stopped before word 2.
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.count(QStringLiteral("1")), words.size()) << "the first word, and its retries, only";
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Communications Error"));
    EXPECT_TRUE(page->cmdSendToZR->isEnabled());
}

TEST_F(VeskOptionPage, CalibrateWritesRegister67IntoTheModule) {
    frmVeskOption* page = openWithModule(5, 2);
    page->lblAlert->setText(QStringLiteral("before"));
    click(page->cmdAnaInpMax);
    EXPECT_EQ(pokes(), QStringList{QStringLiteral("53:67=255")}) << "on the module's channel";
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("before")) << "no success text";
    // The first click left 255 in register 67. It is set to 0 and held there, so the second write
    // does not take and the page must report an error.
    sim.model().channel5.registers[67] = 0;
    sim.model().channel5.fixedRegisters = {67};
    click(page->cmdAnaInpMax);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Communications Error"));
}

// Refits the module under one open page, types 3, 2 and 1 in turn, so a Get must both show and
// hide parts. isVisibleTo asks whether a widget would show if the page did, so the page need not
// be on screen.
TEST_F(VeskOptionPage, LayoutFollowsTheFieldbusType) {
    frmVeskOption* page = openWithModule(3, 3);
    EXPECT_FALSE(page->fraNetSetting->isVisibleTo(page));
    EXPECT_FALSE(page->fraAnInpMax->isVisibleTo(page));
    sim::FitVeskModule(sim.model().channel3, 2);
    click(page->cmdGetFromZR);
    EXPECT_TRUE(page->fraNetSetting->isVisibleTo(page));
    EXPECT_TRUE(page->txtProfibusID->isVisibleTo(page));
    EXPECT_FALSE(page->cbBaudRate->isVisibleTo(page));
    EXPECT_TRUE(page->fraGSD->isVisibleTo(page));
    sim::FitVeskModule(sim.model().channel3, 1);
    click(page->cmdGetFromZR);
    EXPECT_TRUE(page->cbBaudRate->isVisibleTo(page));
    EXPECT_FALSE(page->txtProfibusID->isVisibleTo(page));
    EXPECT_FALSE(page->fraGSD->isVisibleTo(page));
    EXPECT_TRUE(page->fraAnInpMax->isVisibleTo(page));
}

// Opens the page by hand because openWithModule would drop the message under test. The list rests
// at index 4, yet Settings keeps the 7 read from word 1. Word 7 is treated differently: 11 comes
// back as baud code 1, shown as 300.
TEST_F(VeskOptionPage, ModbusTypeRefusesTheDefinedPositionButKeepsItsCode) {
    sim::FitVeskModule(sim.model().channel3, 1);
    sim.model().channel3.eepromWords[1] = 7;
    sim.model().channel3.eepromWords[7] = 11;
    auto* page = openPage<frmVeskOption>();
    click(page->cmdGetFromZR);
    QApplication::processEvents();  // the refusal waits until the list has been handled
    EXPECT_EQ(page->cboSigLoss->currentIndex(), 4);
    ASSERT_FALSE(boxes.messages.empty());
    EXPECT_EQ(boxes.messages.back().text, QStringLiteral("Kestrix Error 0189746 Index:4"));
    EXPECT_EQ(OptionDefs::Settings.VeskBusLossAction, 7);
    EXPECT_EQ(page->cbBaudRate->currentText(), QStringLiteral("300"));
    EXPECT_EQ(OptionDefs::Settings.VeskBusBaudCode, 1);
}

TEST_F(VeskOptionPage, EndUserCannotEditTheProfibusId) {
    frmVeskOption* page = openWithModule(3, 2, UserDefs::kEndUser);
    EXPECT_TRUE(page->txtProfibusID->isReadOnly());
    EXPECT_EQ(page->txtProfibusID->toolTip(), QStringLiteral("This attribute is read only"));
}

}  // namespace
