// The request terminal against a simulated actuator: the entry rule, one exchange and its log,
// a failed exchange, the continuous update and the ways it ends, and the wizard-mode check.
#include <QTimer>

#include "app/common/NumberEntry.h"
#include "app/pages/monitor/RequestTerminal.h"
#include "app/pages/monitor/frmCorchat.h"
#include "tests/diagnostics/DiagnosticsFixture.h"

namespace {

// Drives frmCorchat through its entry boxes and buttons. Text typed into the five entries becomes
// the request bytes, an exchange sends them over the link, and the reply appears in the labels and
// the log. The continuous update runs inside the click on cmdStart, which returns when the update
// has ended, so edits, a stop or a close must be queued with onRequest before that click. A test
// that installs both hooks calls loseWhen first, because it replaces whatever onRequest has
// installed.
class TerminalWindow : public DiagnosticsFixture {
protected:
    void SetUp() override {
        DiagnosticsFixture::SetUp();
        // Must follow the base SetUp, which logs in as a commissioning user.
        logIn("Wizard");
        // Shortens the pause between continuous exchanges to keep the tests quick. The value is
        // static, so TearDown restores 500 for whatever runs next in the process.
        frmCorchat::RepeatMs = 1;
    }
    void TearDown() override {
        frmCorchat::RepeatMs = 500;
        DiagnosticsFixture::TearDown();
    }
    std::unique_ptr<frmCorchat> open() {
        auto t = std::make_unique<frmCorchat>();
        t->show();
        return t;
    }
    static QStringList texts(const std::array<QLabel*, 5>& labels) {
        QStringList out;
        for (const QLabel* l : labels) out << l->text();
        return out;
    }
    static void type(QLineEdit* box, const QString& text) {
        // With the old text selected, the first key replaces it. The box then changes key by key,
        // so the window also sees the partial entries.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

TEST_F(TerminalWindow, ItOpensWithTheRequest01AndNoReply) {
    const auto t = open();
    EXPECT_EQ(t->RequestBytes(), (RequestTerminal::FiveBytes{1, 0, 0, 0, 0}));
    EXPECT_EQ(texts(t->lblBinTx), (QStringList{"00000001", "00000000", "00000000", "00000000", "00000000"}));
    EXPECT_EQ(texts(t->lblAscTx), (QStringList{"SOH", "NUL", "NUL", "NUL", "NUL"}));
    EXPECT_EQ(texts(t->lblRx), QStringList(5, QStringLiteral("00")));
    // The empty binary labels tell a missing reply from a real zero, since lblRx shows 00 in both
    // cases.
    EXPECT_EQ(texts(t->lblBinRx), QStringList(5, QString()));
    EXPECT_TRUE(t->cmdExecute->isEnabled() && t->cmdStart->isEnabled());
    EXPECT_FALSE(t->cmdStop->isEnabled());
}

// An entry is one hex byte. Anything else ("ZZ", once sent as 00; "1FF", once its low byte)
// stays as typed, shows no byte and keeps the byte the entry last held out of the request:
// Execute and Start refuse it by the column's name, and nothing is sent.
TEST_F(TerminalWindow, EntriesAreOneHexByteAndExecuteRefusesAnyOtherText) {
    const auto t = open();
    type(t->txtTx[2], QStringLiteral("41"));
    EXPECT_EQ(t->RequestBytes()[2], 0x41);
    EXPECT_EQ(t->lblAscTx[2]->text(), QStringLiteral("A"));
    type(t->txtTx[3], QStringLiteral("7f"));
    EXPECT_EQ(t->lblAscTx[3]->text(), QStringLiteral("DEL"));

    const struct {
        int column;
        const char* text;
    } refused[] = {{1, "1FF"}, {1, "ZZ"}, {4, "123456"}, {0, ""}, {2, "4 1"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        // A refused text leaves the last good byte in RequestBytes, so that value alone does not
        // show whether the box holds a valid entry.
        const RequestTerminal::FiveBytes before = t->RequestBytes();
        QLineEdit* box = t->txtTx[std::size_t(c.column)];
        // Set in one step on purpose: typing 1FF would pass through 1 and 1F, which are valid
        // entries, and would change the byte that must stay as it was.
        box->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(t->RequestBytes(), before);
        EXPECT_TRUE(t->lblBinTx[std::size_t(c.column)]->text().isEmpty());
        EXPECT_TRUE(t->lblAscTx[std::size_t(c.column)]->text().isEmpty());
        // Both commands must check the entries themselves, as neither is disabled by a bad one.
        for (QPushButton* command : {t->cmdExecute, t->cmdStart}) {
            boxes.messages.clear();
            click(command);
            ASSERT_EQ(boxes.messages.size(), 1u);
            EXPECT_EQ(boxes.messages[0].text,
                      NumberEntry::RefusalText(QString::fromLatin1(c.text), RequestTerminal::EntryRule(c.column)));
            EXPECT_TRUE(link.takeRequests().isEmpty());
            EXPECT_EQ(box->text(), QLatin1String(c.text));
            EXPECT_TRUE(t->cmdExecute->isEnabled() && t->cmdStart->isEnabled());
        }
        // Makes the column valid again, so that the next case is refused for its own column and
        // not for this one.
        box->setText(QStringLiteral("00"));
    }

    // A seventh character still empties the box, which then holds no byte.
    type(t->txtTx[4], QStringLiteral("12"));
    // Appends without selecting. The text grows to 123456, which is no byte but is kept, and the 7
    // then empties the box. None of these states is a valid entry, so the byte is still 0x12 from
    // the start.
    QTest::keyClicks(t->txtTx[4], QStringLiteral("34567"));
    EXPECT_TRUE(t->txtTx[4]->text().isEmpty());
    EXPECT_EQ(t->RequestBytes()[4], 0x12);
}

TEST_F(TerminalWindow, OneExchangeShowsTheReplyAndLogsBothLines) {
    // The address is split over the request: the low digit of A1 gives its top digit and the
    // second byte the rest, hence 0x123.
    sim.model().ram[0x123] = 0x41;
    sim.model().ram[0x124] = 0x09;
    sim.model().ram[0x125] = 0x80;
    const auto t = open();
    type(t->txtTx[0], QStringLiteral("A1"));  // three-byte RAM peek at 0x123
    type(t->txtTx[1], QStringLiteral("23"));
    click(t->cmdExecute);
    EXPECT_EQ(link.takeRequests(), QStringList{"A1 23 00 00 00"});
    // The reply repeats the first two request bytes, followed by the three bytes from memory.
    EXPECT_EQ(t->ReplyBytes(), (RequestTerminal::FiveBytes{0xA1, 0x23, 0x41, 0x09, 0x80}));
    EXPECT_EQ(texts(t->lblRx), (QStringList{"A1", "23", "41", "09", "80"}));
    EXPECT_EQ(texts(t->lblAscRx), (QStringList{QStringLiteral(u"¡"), "#", "A", "HT", QStringLiteral(u"€")}));
    EXPECT_EQ(t->lblBinRx[3]->text(), QStringLiteral("00001001"));
    EXPECT_EQ(t->txtCommsStatus->text(), QStringLiteral("OK"));
    EXPECT_TRUE(t->txtCommsStatus->styleSheet().contains(QLatin1String("#00FFFF")));
    const QStringList lines = t->History().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);  // request, reply, the empty line, and after the last line end
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Tx (")));
    EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8(") = A1.23.00.00.00    \u00A1.#.NUL.NUL.NUL")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Rx (")));
    EXPECT_TRUE(lines[1].endsWith(QString::fromUtf8(") = A1.23.41.09.80    \u00A1.#.A.HT.\u20AC")));
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_TRUE(t->cmdExecute->isEnabled() && t->cmdStart->isEnabled());

    // Editing an entry clears the reply display; the log and status stay.
    type(t->txtTx[2], QStringLiteral("5"));
    EXPECT_EQ(texts(t->lblRx), QStringList(5, QStringLiteral("00")));
    EXPECT_EQ(texts(t->lblAscRx), QStringList(5, QString()));
    EXPECT_EQ(t->txtCommsStatus->text(), QStringLiteral("OK"));
    // Three line ends, as straight after the exchange: one for the request and two for the reply.
    EXPECT_EQ(t->History().count(QStringLiteral("\r\n")), 3);
}

TEST_F(TerminalWindow, AFailedExchangeIsLoggedAndClearsTheReply) {
    const auto t = open();
    click(t->cmdExecute);  // function 0x01: a good exchange first
    // Confirms that a reply is on display, so that the zeros after the failure show it was
    // cleared.
    ASSERT_EQ(t->lblRx[0]->text(), QStringLiteral("01"));
    loseWhen([](const QByteArray&) { return true; });
    click(t->cmdExecute);
    EXPECT_EQ(texts(t->lblRx), QStringList(5, QStringLiteral("00")));
    EXPECT_EQ(t->txtCommsStatus->text(), QStringLiteral("No reply before timeout"));
    EXPECT_TRUE(t->txtCommsStatus->styleSheet().contains(QLatin1String("#FF0000")));
    EXPECT_TRUE(t->History().endsWith(QStringLiteral(") = FAIL - TIMEOUT!\r\n\r\n")));
    // The request line is written before the outcome is known, so the failed exchange has one too.
    EXPECT_EQ(t->History().count(QStringLiteral("Tx (")), 2);
    EXPECT_TRUE(boxes.messages.empty()) << "a time-out shows in the window only";
}

TEST_F(TerminalWindow, TheLogIsCutToItsLimitOnReplyLines) {
    const auto t = open();
    // Sixty exchanges come to about 6000 characters, enough to pass the limit.
    for (int i = 0; i < 60; ++i) click(t->cmdExecute);  // about 100 characters an exchange
    EXPECT_EQ(t->History().size(), RequestTerminal::kHistoryLimit);
    EXPECT_TRUE(t->History().endsWith(QStringLiteral("\r\n\r\n")));
    // A request line alone is not cut.
    loseWhen([](const QByteArray&) { return true; });
    // Looks at the log during the wait, when the new request line has been added to a full log.
    // The failure line that follows cuts it back to the limit.
    onRequest(1, [&] { EXPECT_GT(t->History().size(), RequestTerminal::kHistoryLimit); });
    click(t->cmdExecute);
    EXPECT_EQ(t->History().size(), RequestTerminal::kHistoryLimit);
}

TEST_F(TerminalWindow, ContinuousUpdateSendsTheEntriesAsTheyStandUntilStopped) {
    const auto t = open();
    onRequest(3, [&] {
        EXPECT_TRUE(t->Running());
        EXPECT_TRUE(t->cmdStop->isEnabled());
        EXPECT_FALSE(t->cmdStart->isEnabled() || t->cmdExecute->isEnabled());
        // The third request has already gone out, so the new byte first appears in the fourth.
        type(t->txtTx[0], QStringLiteral("0B"));
        // The next exchange sends the new entry; stop in the wait after it.
        onRequest(1, [&] { click(t->cmdStop); });
    });
    click(t->cmdStart);
    const QStringList sent = link.takeRequests();
    EXPECT_EQ(sent, (QStringList{"01 00 00 00 00", "01 00 00 00 00", "01 00 00 00 00", "0B 00 00 00 00"}));
    EXPECT_FALSE(t->Running());
    EXPECT_TRUE(t->cmdStart->isEnabled() && t->cmdExecute->isEnabled());
    EXPECT_FALSE(t->cmdStop->isEnabled());
}

TEST_F(TerminalWindow, ClosingTheWindowEndsTheUpdateAndNothingIsShownAfter) {
    const auto t = open();
    loseWhen([](const QByteArray&) { return true; });  // every exchange waits out its time-out
    // The first exchange times out and is logged; the close arrives while the second is still
    // waiting, which gives two requests but one FAIL line.
    onRequest(2, [&] { t->close(); });
    click(t->cmdStart);
    EXPECT_FALSE(t->Running());
    EXPECT_EQ(link.takeRequests().size(), 2) << "no request after the close";
    EXPECT_EQ(t->History().count(QStringLiteral("FAIL")), 1) << "the exchange cut short by the close is not logged";
}

TEST_F(TerminalWindow, OnlyWizardModeOpensIt) {
    for (const char* type : {"End User", "Commissioning", "Tazmek Service", "Tazmek"}) {
        logIn(type);
        boxes.messages.clear();
        frmCorchat t;
        // The refusal happens in exec, which returns without showing the window. Rejected is also
        // the result of a normal quit, so the message and the visibility tell the two apart.
        EXPECT_EQ(t.exec(), QDialog::Rejected) << type;
        EXPECT_FALSE(t.isVisible());
        ASSERT_EQ(boxes.messages.size(), 1u) << type;
        EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Corchat is available in wizard mode only."));
    }
    logIn("Wizard");
    boxes.messages.clear();
    frmCorchat t;
    // Queued before exec, which blocks until the window closes; the timer fires once the dialog's
    // event loop is running.
    QTimer::singleShot(0, &t, [&] {
        EXPECT_TRUE(t.isVisible());
        click(t.cmdQuit);
    });
    EXPECT_EQ(t.exec(), QDialog::Rejected);
    EXPECT_TRUE(boxes.messages.empty());
}

}  // namespace
