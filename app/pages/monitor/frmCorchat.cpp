/*
 * Lets the user send a raw five-byte request over the link and see both request and reply in
 * several notations. Each edit of an entry updates request_ and that column's readings; Execute
 * sends the bytes once, while Start repeats them until Stop, a closed window, a refused entry or a
 * closed link gate ends the loop. Both paths meet in SendRequest, which logs, exchanges and shows
 * the outcome. Because window events run while it waits, running_ and closed_ carry the user's
 * actions back to the code that is waiting, which tests them after each wait.
 */
#include "app/pages/monitor/frmCorchat.h"

#include <QPointer>
#include <QScrollBar>
#include <QTime>

#include "app/common/CommDef.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/LinkState.h"
#include "app/links/NumberBox.h"
#include "app/session/PlacedControls.h"
#include "platform/Fonts.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platform/InputGate.h"

using platform::TwipsRect;
namespace Terminal = RequestTerminal;

using PlacedControls::placed;

namespace {

// The three arrays share one index with txtTx, request_ and reply_: column 0 is the function byte,
// 1 the address, 2 to 4 the data from low to high. Reordering one means reordering all.
const std::array<const char*, 5> kCorchatColumns{"Function", "Address", "Data L", "Data M", "Data H"};
const std::array<const char*, 5> kNames{"Funcode", "Address", "Dl", "Dm", "Dh"};
const std::array<const char*, 5> kStartText{"01", "00", "00", "00", "00"};

// Layout in twips: a caption column, then five columns of entries and readings.
constexpr int kColumnLeft = 1260;
// Column c starts at 1260 + 1230 * c, so the last one starts at 6180 and ends at 7290, short of
// the command buttons at 7560.
constexpr int kColumnStep = 1230;
constexpr int kCorchatColumnWidth = 1110;
constexpr int kRowHeight = 285;

// Builds a control's object name around the column's part: "txt", column 0 and "Tx" give
// "txtFuncodeTx".
QString named(const char* prefix, int column, const char* suffix) {
    return QLatin1String(prefix) + QLatin1String(kNames[std::size_t(column)]) + QLatin1String(suffix);
}

// Taken afresh for each log line, so the times of a request line and its outcome line show how
// long the exchange took.
QString timeOfDay() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }

}  // namespace

frmCorchat::frmCorchat(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCorchat"));
    setWindowTitle(QStringLiteral("Corchat"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The request loop reads Stop, the entries and Quit between its requests: they stay usable
    // while it waits (Start and Execute are disabled while it runs).
    platform::KeepUsableInWaits(this);
    setFixedSize(platform::Twips(9180), platform::Twips(5700));
    buildGrid();
    // Must follow buildGrid, since it attaches the entry rules to the boxes made there. The start
    // texts come after both: setting them runs txtTx_Change, which fills request_ and writes to
    // the reading labels.
    buildCommands();
    // Load: the request 01 00 00 00 00, shown in every form, and no reply.
    for (std::size_t c = 0; c < txtTx.size(); ++c) txtTx[c]->setText(QLatin1String(kStartText[c]));
    rxclear();
}

void frmCorchat::buildGrid() {
    const auto caption = [this](const char* text, int left, int top, int width) {
        return placed(new QLabel(QLatin1String(text), this), QString(), TwipsRect(left, top, width, kRowHeight));
    };
    // These tops go with those given to the entries and readings below; move a row in both places.
    const std::array<std::pair<const char*, int>, 6> rows{
        {{"Tx Data", 420}, {"Binary", 780}, {"ASCII", 1080}, {"Rx  Data", 1440}, {"Binary", 1800}, {"ASCII", 2100}}};
    for (const auto& [text, top] : rows) caption(text, 120, top, 1080);
    for (int c = 0; c < 5; ++c) {
        const auto k = std::size_t(c);
        const int left = kColumnLeft + kColumnStep * c;
        caption(kCorchatColumns[k], left, 120, kCorchatColumnWidth)->setAlignment(Qt::AlignCenter);
        txtTx[k] = placed(new QLineEdit(this), named("txt", c, "Tx"), TwipsRect(left, 400, kCorchatColumnWidth, 315));
        txtTx[k]->setAlignment(Qt::AlignCenter);
        // The column is captured by value because the slot runs long after this loop has ended.
        connect(txtTx[k], &QLineEdit::textChanged, this, [this, c] { txtTx_Change(c); });
        const auto reading = [&](const char* prefix, const char* suffix, int top) {
            auto* l = placed(new QLabel(this), named(prefix, c, suffix), TwipsRect(left, top, kCorchatColumnWidth, kRowHeight));
            l->setAlignment(Qt::AlignCenter);
            return l;
        };
        lblBinTx[k] = reading("lbl", "BinTx", 780);
        lblAscTx[k] = reading("lbl", "AscTx", 1080);
        lblRx[k] = reading("lbl", "Rx", 1440);
        lblRx[k]->setStyleSheet(QStringLiteral("QLabel { border: 1px solid black; }"));
        lblBinRx[k] = reading("lbl", "BinRx", 1800);
        lblAscRx[k] = reading("lbl", "AscRx", 2100);
    }
    caption("Last comms status = ", 120, 2550, 1800);
    txtCommsStatus = placed(new QLabel(QStringLiteral(" "), this), QStringLiteral("txtCommsStatus"),
                            TwipsRect(1980, 2520, 3600, 315));
    txtCommsStatus->setAlignment(Qt::AlignCenter);
    txtHistory = placed(new QPlainTextEdit(this), QStringLiteral("txtHistory"), TwipsRect(120, 2970, 7200, 2580));
    txtHistory->setFont(platform::FormFont(QStringLiteral("Fixedsys"), 9));
    txtHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtHistory->setReadOnly(true);
    txtHistory->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: #E0E0E0; }"));
}

void frmCorchat::buildCommands() {
    const auto command = [this](const char* name, const char* caption, int top) {
        auto* b = placed(new QPushButton(QLatin1String(caption), this), QLatin1String(name), TwipsRect(7560, top, 1440, 420));
        // Keeps Enter in an entry box from pressing a command and so sending a request.
        b->setAutoDefault(false);
        return b;
    };
    cmdExecute = command("cmdExecute", "E&xecute", 400);
    cmdExecute->setStyleSheet(QStringLiteral("QPushButton { background-color: #FF0000; }"));
    placed(new QLabel(QStringLiteral("Continuously Update"), this), QString(), TwipsRect(7440, 1080, 1680, 255));
    cmdStart = command("cmdStart", "&Start", 1380);
    cmdStop = command("cmdStop", "Sto&p", 1860);
    cmdStop->setEnabled(false);
    cmdQuit = command("cmdQuit", "&Quit", 5130);
    connect(cmdExecute, &QPushButton::clicked, this, &frmCorchat::cmdExecute_Click);
    connect(cmdStart, &QPushButton::clicked, this, &frmCorchat::cmdStart_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmCorchat::cmdStop_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmCorchat::cmdQuit_Click);
    for (int c = 0; c < 5; ++c)
        NumberBox::Attach(txtTx[std::size_t(c)], Terminal::EntryRule(c), {cmdExecute, cmdStart});
}

// Any other user type gets the message and Rejected without the window being shown.
int frmCorchat::exec() {
    if (UserDefs::CurrentUserType != QLatin1String(UserDefs::kWizardType)) {
        platform::MsgBox(QStringLiteral("Corchat is available in wizard mode only."), platform::MsgButtons::Ok,
                         QStringLiteral("ZR-Kestrix"), platform::MsgIcon::Exclamation);
        return Rejected;
    }
    return QDialog::exec();
}

// Quit, Escape and the close box all arrive here through reject. The flags are set first so that a
// request or repeat loop still waiting further up the stack stops when it resumes.
void frmCorchat::done(int result) {
    closed_ = true;
    running_ = false;
    QDialog::done(result);
}

// "00" with blank binary and ASCII readings means no reply; a reply byte of zero has its other
// readings filled in as well.
void frmCorchat::rxclear() {
    for (std::size_t c = 0; c < lblRx.size(); ++c) {
        lblRx[c]->setText(QStringLiteral("00"));
        lblBinRx[c]->clear();
        lblAscRx[c]->clear();
    }
}

void frmCorchat::txtTx_Change(int column) {
    const auto k = std::size_t(column);
    const QString text = txtTx[k]->text();
    if (Terminal::EntryTooLong(text)) {
        txtTx[k]->setText(QString());  // which runs this rule again on the empty text
        return;
    }
    // A text that is no byte stays as typed and shows no byte; Execute and Start refuse it.
    const std::optional<std::uint8_t> byte = Terminal::EntryByte(text, column);
    // An unusable text leaves the previous byte in request_, so a send must first pass AllAccepted
    // or it would carry a byte the box no longer shows.
    if (byte) request_[k] = *byte;
    lblBinTx[k]->setText(byte ? Terminal::tobinary(*byte) : QString());
    lblAscTx[k]->setText(byte ? Terminal::toascii(*byte) : QString());
    // The reply on view belongs to the request as it was, so any edit clears it.
    rxclear();
}

void frmCorchat::cmdExecute_Click() {
    if (!LinkGate::Pass() || !NumberBox::AllAccepted(this, cmdExecute)) return;
    // Disabled before sending, since clicks are still handled during the wait and could start a
    // second exchange inside the first.
    cmdExecute->setEnabled(false);
    cmdStart->setEnabled(false);
    const QPointer<frmCorchat> self(this);
    SendRequest();
    // self is tested first: if the dialog was destroyed during the wait, closed_ can no longer be
    // read.
    if (!self || closed_) return;
    cmdExecute->setEnabled(true);
    cmdStart->setEnabled(true);
}

void frmCorchat::cmdStart_Click() {
    if (!LinkGate::Pass() || !NumberBox::AllAccepted(this, cmdStart)) return;
    cmdStop->setEnabled(true);
    cmdStart->setEnabled(false);
    cmdExecute->setEnabled(false);
    running_ = true;
    // The exchange and the wait let window events run: Stop, edits of the entries and closing
    // the window all take effect between requests.
    const QPointer<frmCorchat> self(this);
    while (self && running_ && !closed_) {
        // Each repeat passes the gate as a command does: a lost link answers nothing more until
        // the next log-in, so the update stops as Stop would. An entry edited into no byte while
        // the requests repeat stops them too, with its message.
        if (!LinkGate::Pass() || !NumberBox::AllAccepted(this, cmdStart)) {
            cmdStop_Click();
            break;
        }
        SendRequest();
        // Tested again before the pause, so a Stop or close during the exchange ends the loop
        // without waiting out RepeatMs.
        if (!self || !running_ || closed_) break;
        UtilityFuncs::WaitMs(RepeatMs);
    }
}

// Does not break off a request already waiting: its outcome is still shown and logged, as
// SendRequest gives up only when the window has closed.
void frmCorchat::cmdStop_Click() {
    cmdStop->setEnabled(false);
    cmdStart->setEnabled(true);
    cmdExecute->setEnabled(true);
    running_ = false;
}

void frmCorchat::cmdQuit_Click() { reject(); }

// The box shows the log with its newest line in view.
void frmCorchat::showLog() {
    // Replacing the whole text loses the scroll position, hence the move to the end afterwards.
    txtHistory->setPlainText(history_);
    QTextCursor end = txtHistory->textCursor();
    end.movePosition(QTextCursor::End);
    txtHistory->setTextCursor(end);
    txtHistory->verticalScrollBar()->setValue(txtHistory->verticalScrollBar()->maximum());
}

// Callers give only the horizontal alignment; vertical centring is added here.
void frmCorchat::setStatus(const QString& text, const char* colour, Qt::Alignment alignment) {
    txtCommsStatus->setText(text);
    txtCommsStatus->setAlignment(alignment | Qt::AlignVCenter);
    txtCommsStatus->setStyleSheet(QStringLiteral("QLabel { background-color: %1; }").arg(QLatin1String(colour)));
}

void frmCorchat::SendRequest() {
    history_ += Terminal::RequestLine(timeOfDay(), request_);  // not cut: only reply lines cut the log
    // Shown before the exchange so the request is on view while the reply is awaited.
    showLog();

    FuncRequest frame = MakeRequest(request_[0], request_[1], request_[2], request_[3], request_[4]);
    const QPointer<frmCorchat> self(this);
    const bool answered = ZRfunc(frame);
    if (!self || closed_) return;  // the window closed while the request waited

    if (answered) {
        setStatus(QStringLiteral("OK"), "#00FFFF", Qt::AlignLeft);
        for (std::size_t c = 0; c < reply_.size(); ++c) {
            // Copied from the shared reply buffer straight after the exchange, so the labels and
            // the log line show the same bytes.
            reply_[c] = CommDef::ReplyBytes[c];
            lblRx[c]->setText(Terminal::tohex(reply_[c]));
            lblBinRx[c]->setText(Terminal::tobinary(reply_[c]));
            lblAscRx[c]->setText(Terminal::toascii(reply_[c]));
        }
        history_ = Terminal::AppendCut(history_, Terminal::ReplyLine(timeOfDay(), reply_));
    } else {
        // The status names the cause: a lost link is not a late reply.
        setStatus(LinkState::Lost() ? QStringLiteral("LINK LOST") : QStringLiteral("No reply before timeout"), "#FF0000",
                  Qt::AlignHCenter);
        // Without this the previous reply would stay on view beside a failure status.
        rxclear();
        history_ = Terminal::AppendCut(history_, Terminal::FailureLine(timeOfDay()));
    }
    showLog();
}
