#include "app/pages/monitor/dlgOperatorNotes.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextCursor>
#include <algorithm>
#include <vector>

#include "app/common/GetAndSaveSettings.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/links/NumberBox.h"
#include "app/pages/monitor/ServiceNotesAreas.h"
#include "app/session/PlacedControls.h"
#include "platform/Fonts.h"
#include "platform/FormBusy.h"
#include "platform/MsgBox.h"
#include "platform/Printing.h"
#include "platform/Twips.h"

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using platform::Twips;
using platform::TwipsRect;
namespace Areas = ServiceNotesAreas;

namespace {

const QString kTitle = QStringLiteral("ZR-Kestrix");
const QString kWriteFailed = QStringLiteral("Error Updating EEPROM, Please check COMMS link and Retry");
const QString kNotesPrompt = QStringLiteral(" Enter user notes here.\r\n");
const QColor kLocked(0xFF, 0xFF, 0xC0);  // light yellow: a box that cannot be edited
const QColor kOpen(Qt::white);

constexpr int kIdCodeTyped = 16;          // characters the user may type in an ID code
constexpr int kManufacturingTyped = 65;   // and in the manufacturing data

const std::array<const char*, 8> kIdCodeCaptions = {
    "ID Code Main Board",        "ID Code Local Board",    "ID Code Resolver Board", "ID Code Power Board",
    "ID Code Torque Transducer", "ID Code Option 1 Board", "ID Code Option 2 Board", "ID Code Option 3 Board"};

// Layout in twips.
constexpr int kRowTop = 300;  // first ID code row inside its frame
constexpr int kOperatorNotesRowStep = 375;
constexpr int kButtonWidth = 1455;
constexpr int kButtonHeight = 375;

using PlacedControls::indexed;

template <class W>
W* placed(W* control, const QString& name, int left, int top, int width, int height) {
    control->setObjectName(name);
    control->setGeometry(TwipsRect(left, top, width, height));
    return control;
}

QPushButton* button(const QString& caption, const QString& name, QWidget* parent, int left, int top) {
    auto* b = placed(new QPushButton(caption, parent), name, left, top, kButtonWidth, kButtonHeight);
    b->setAutoDefault(false);  // Enter in a box sends nothing
    return b;
}

void setBoxColour(QWidget* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

// A box the user can edit is white, one that is locked light yellow.
void unlockBox(QWidget* box, bool open) {
    box->setEnabled(open);
    setBoxColour(box, open ? kOpen : kLocked);
}

// Disables the dialog and shows the hourglass for the length of a send, whatever way it ends.
class BusyWhileSending {
public:
    explicit BusyWhileSending(QWidget* form) : form_(form) { platform::SetFormBusy(true, form_); }
    ~BusyWhileSending() { platform::SetFormBusy(false, form_); }
    BusyWhileSending(const BusyWhileSending&) = delete;
    BusyWhileSending& operator=(const BusyWhileSending&) = delete;

private:
    QWidget* form_;
};

// Every text reaching the writer has been checked against its area's rules first, so a false
// here is a write the actuator did not take.
bool sendArea(const Areas::AreaWrite& write) { return CommFuncs::WriteEepromString(write.text, write.start); }

// Tells the user that a box cannot be sent as it is, and why: it is empty, or it holds a
// character that a read would not show back. True when it was refused.
bool refuseBox(const QString& box, const QString& text, int most) {
    QString refusal = Areas::UnshownCharacterRefusal(box, text);
    if (text.size() < Areas::kMinChars)
        refusal = box + QStringLiteral(" is empty: enter ") + QString::number(Areas::kMinChars) + QStringLiteral(" to ") +
                  QString::number(most) + QStringLiteral(" characters before sending");
    if (refusal.isEmpty()) return false;
    MsgBox(refusal, MsgButtons::Ok, kTitle);
    return true;
}

// The same question before either hardware write: Yes, and the link still there.
bool confirmHardwareWrite() {
    return LinkGate::Confirm(QStringLiteral("Do you really want to update the ZR Hardware Info?"), MsgButtons::YesNo,
                             QStringLiteral("Warning - About to modify Actuator Hardware Info!"), MsgIcon::Critical, 1);
}

// The text a box shows for a shared text. A text still as it was read shows without its filler,
// and `kept` holds the area's bytes for sending it back unchanged; a text changed since (in an
// earlier opening of the dialog) shows as it is.
QString shownFor(const QString& text, const GetAndSaveSettings::TextAreaRead& read, int start, int room,
                 std::optional<Areas::ReadArea>& kept) {
    kept.reset();
    if (text != read.text || read.bytes.size() != room) return text;
    kept = Areas::ReadArea{start, read.bytes};
    return Areas::shownText(*kept);
}

// A box that still shows what was read leaves its shared text as it was read; any other box's
// text becomes the shared text.
void storeFrom(QString& text, const QString& box, const std::optional<Areas::ReadArea>& read) {
    if (read && box == Areas::shownText(*read)) return;
    text = box;
}

bool mayWriteHardwareInfo() {
    const QString& type = UserDefs::CurrentUserType;
    return type == QLatin1String(UserDefs::kWizardType) || type == QLatin1String(UserDefs::kServiceUser);
}

}  // namespace

dlgOperatorNotes::dlgOperatorNotes(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgOperatorNotes"));
    setWindowTitle(QStringLiteral("Service Notes - ZR Information"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(Twips(8760), Twips(7395));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    buildControls();

    // Load of the window.
    lblCharsMax->setText(QString::number(Areas::kUserNotesMaxChars) + QStringLiteral(" characters max"));
    ApplyUserAccess();
    if (GetAndSaveSettings::SettingsLoaded) ShowTextAreas();
}

void dlgOperatorNotes::buildControls() {
    const QFont fixedPitch = platform::FormFont(QStringLiteral("Courier New"), 8);

    fraHardwareInfo = placed(new QGroupBox(QStringLiteral("Hardware Information"), this),
                             QStringLiteral("fraHardwareInfo"), 120, 120, 8520, 3480);
    for (int i = 0; i < Areas::kIdCodeCount; ++i) {
        const int top = kRowTop + kOperatorNotesRowStep * i;
        const auto k = std::size_t(i);
        lblIDCode[k] = placed(new QLabel(QLatin1String(kIdCodeCaptions[k]), fraHardwareInfo), indexed("lblIDCode", i),
                              240, top + 30, 2415, 255);
        txtIDCodeVal[k] = placed(new QLineEdit(fraHardwareInfo), indexed("txtIDCodeVal", i), 2760, top, 2175, 315);
        txtIDCodeVal[k]->setAlignment(Qt::AlignCenter);
        txtIDCodeVal[k]->setFont(fixedPitch);
        NumberBox::MarkAsText(txtIDCodeVal[k]);  // identification codes, not numbers
        limitTyping(txtIDCodeVal[k], kIdCodeTyped);
        unlockBox(txtIDCodeVal[k], false);
        chkSend[k] = placed(new QCheckBox(fraHardwareInfo), indexed("chkSend", i), 5040, top + 30, 255, 255);
        connect(chkSend[k], &QCheckBox::clicked, this, [this, i] { chkSend_Click(i); });
    }
    cmdSetIDCodes = button(QStringLiteral("Send Data"), QStringLiteral("cmdSetIDCodes"), fraHardwareInfo, 6840, 2925);
    connect(cmdSetIDCodes, &QPushButton::clicked, this, &dlgOperatorNotes::cmdSetIDCodes_Click);

    fraUserNotes = placed(new QGroupBox(QStringLiteral("User Notes"), this), QStringLiteral("fraUserNotes"), 120,
                          3720, 8520, 1575);
    txtOperatorNote = placed(new QPlainTextEdit(fraUserNotes), QStringLiteral("txtOperatorNote"), 240, 300, 5400, 1095);
    txtOperatorNote->setFont(fixedPitch);
    txtOperatorNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtOperatorNote->setTabChangesFocus(true);
    setOperatorNoteText(kNotesPrompt);
    connect(txtOperatorNote, &QPlainTextEdit::textChanged, this, &dlgOperatorNotes::checkNoteLength);
    lblCharsMax = placed(new QLabel(fraUserNotes), QStringLiteral("lblCharsMax"), 5760, 330, 1815, 255);
    cmdSend = button(QStringLiteral("Send Data"), QStringLiteral("cmdSend"), fraUserNotes, 6840, 1020);
    connect(cmdSend, &QPushButton::clicked, this, &dlgOperatorNotes::cmdSend_Click);

    Frame1 = placed(new QGroupBox(QStringLiteral("Manufacturing Data"), this), QStringLiteral("Frame1"), 120, 5415,
                    8520, 1215);
    txtManufacturingInfo = placed(new QLineEdit(Frame1), QStringLiteral("txtManufacturingInfo"), 240, 300, 8040, 315);
    txtManufacturingInfo->setAlignment(Qt::AlignCenter);
    NumberBox::MarkAsText(txtManufacturingInfo);
    limitTyping(txtManufacturingInfo, kManufacturingTyped);
    cmdSetManufacturing =
        button(QStringLiteral("Send Data"), QStringLiteral("cmdSetManufacturing"), Frame1, 6840, 720);
    connect(cmdSetManufacturing, &QPushButton::clicked, this, &dlgOperatorNotes::cmdSetManufacturing_Click);

    cmdCopy = button(QStringLiteral("Copy"), QStringLiteral("cmdCopy"), this, 120, 6840);
    cmdCopy->setToolTip(QStringLiteral("Copy all text fields to clipboard."));
    connect(cmdCopy, &QPushButton::clicked, this, &dlgOperatorNotes::cmdCopy_Click);
    cmdPrintScreen = button(QStringLiteral("Print Screen"), QStringLiteral("cmdPrintScreen"), this, 1695, 6840);
    connect(cmdPrintScreen, &QPushButton::clicked, this, &dlgOperatorNotes::cmdPrintScreen_Click);
    OKButton = button(QStringLiteral("Exit"), QStringLiteral("OKButton"), this, 7185, 6840);
    connect(OKButton, &QPushButton::clicked, this, &dlgOperatorNotes::OKButton_Click);
}

void dlgOperatorNotes::limitTyping(QLineEdit* box, int limit) {
    // The text before each change, kept on the box; a text the program sets is taken as it is.
    connect(box, &QLineEdit::textChanged, box, [box, limit] {
        const QString accepted = box->property("acceptedText").toString();
        const QString now = box->text();
        if (box->isModified() && now.size() > limit && now.size() > accepted.size()) {
            const int cursor = box->cursorPosition() - int(now.size() - accepted.size());
            const QSignalBlocker blocker(box);
            box->setText(accepted);
            box->setModified(true);
            box->setCursorPosition(std::max(0, cursor));
            return;
        }
        box->setProperty("acceptedText", now);
    });
}

QString dlgOperatorNotes::operatorNoteText() const {
    return txtOperatorNote->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void dlgOperatorNotes::setOperatorNoteText(const QString& text) {
    acceptedNote_ = text;
    QString shown = text;
    txtOperatorNote->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void dlgOperatorNotes::checkNoteLength() {
    const QString now = operatorNoteText();
    if (now.size() > Areas::kUserNotesMaxChars && now.size() > acceptedNote_.size()) {
        QTextCursor cursor = txtOperatorNote->textCursor();
        const int position = cursor.position() - int(now.size() - acceptedNote_.size());
        {
            const QSignalBlocker blocker(txtOperatorNote);
            QString shown = acceptedNote_;
            txtOperatorNote->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        }
        cursor = txtOperatorNote->textCursor();
        cursor.setPosition(std::clamp(position, 0, int(txtOperatorNote->document()->characterCount()) - 1));
        txtOperatorNote->setTextCursor(cursor);
        return;
    }
    acceptedNote_ = now;
}

void dlgOperatorNotes::ApplyUserAccess() {
    const bool hardware = mayWriteHardwareInfo();
    cmdSetIDCodes->setVisible(hardware);
    cmdSetIDCodes->setEnabled(hardware);
    cmdSetManufacturing->setVisible(hardware);
    cmdSetManufacturing->setEnabled(hardware);
    unlockBox(txtManufacturingInfo, hardware);
}

void dlgOperatorNotes::ShowTextAreas() {
    using namespace GetAndSaveSettings;
    shown_ = LinkGate::OriginOf(LinkGate::Read::TextAreas);
    for (std::size_t i = 0; i < txtIDCodeVal.size(); ++i) {
        const int start = Areas::kIdCodeFirst + Areas::kIdCodeRoom * int(i);
        txtIDCodeVal[i]->setText(shownFor(IdCodes[i], IdCodesRead[i], start, Areas::kIdCodeRoom, idCodesRead_[i]));
    }
    setOperatorNoteText(shownFor(UserNotes, UserNotesRead, Areas::kUserNotesStart, Areas::kUserNotesRoom, notesRead_));
    txtManufacturingInfo->setText(shownFor(ManufacturingData, ManufacturingRead, Areas::kManufacturingStart,
                                           Areas::kManufacturingRoom, manufacturingRead_));
}

void dlgOperatorNotes::StoreTextAreas() {
    using namespace GetAndSaveSettings;
    for (std::size_t i = 0; i < txtIDCodeVal.size(); ++i) storeFrom(IdCodes[i], txtIDCodeVal[i]->text(), idCodesRead_[i]);
    storeFrom(UserNotes, operatorNoteText(), notesRead_);
    storeFrom(ManufacturingData, txtManufacturingInfo->text(), manufacturingRead_);
    // The shared texts now hold what the boxes held, and come from where those came from.
    LinkGate::SetOrigin(LinkGate::Read::TextAreas, shown_);
}

void dlgOperatorNotes::done(int result) {
    StoreTextAreas();
    QDialog::done(result);
}

void dlgOperatorNotes::closeEvent(QCloseEvent* event) {
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void dlgOperatorNotes::chkSend_Click(int index) {
    const auto i = std::size_t(index);
    unlockBox(txtIDCodeVal[i], chkSend[i]->isChecked());
}

// The ID codes and the manufacturing data are the service types' to write: asked as each runs.
void dlgOperatorNotes::cmdSetIDCodes_Click() {
    if (!mayWriteHardwareInfo() || !LinkGate::PassToSend(shown_, LinkGate::Read::TextAreas)) return;
    if (std::none_of(chkSend.begin(), chkSend.end(), [](const QCheckBox* c) { return c->isChecked(); })) {
        MsgBox(QStringLiteral("Please select at least one ID code checkbox first"), MsgButtons::Ok, kTitle);
        return;
    }
    // Every ticked code is checked before anything is asked or sent.
    for (std::size_t i = 0; i < chkSend.size(); ++i) {
        if (chkSend[i]->isChecked() && refuseBox(lblIDCode[i]->text(), txtIDCodeVal[i]->text(), kIdCodeTyped))
            return;
    }
    const BusyWhileSending busy(this);
    if (!confirmHardwareWrite()) return;
    // One protected write per code, in index order; the first failure ends the sequence and
    // the codes written before it stay written, but memory takes none of them.
    std::vector<Areas::AreaWrite> sent;
    for (int i = 0; i < Areas::kIdCodeCount; ++i) {
        const auto k = std::size_t(i);
        if (!chkSend[k]->isChecked()) continue;
        const QString code = txtIDCodeVal[k]->text();
        sent.push_back(Areas::readBack(idCodesRead_[k], code).value_or(Areas::idCodeWrite(i, code)));
        if (!sendArea(sent.back())) {
            MsgBox(kWriteFailed, MsgButtons::Ok, kTitle);
            return;
        }
    }
    takeSent(sent);
}

void dlgOperatorNotes::cmdSend_Click() {
    if (!LinkGate::PassToSend(shown_, LinkGate::Read::TextAreas)) return;
    const BusyWhileSending busy(this);
    const QString notes = operatorNoteText();
    std::optional<Areas::AreaWrite> write = Areas::readBack(notesRead_, notes);
    if (!write) write = Areas::userNotesWrite(notes);
    if (!write) {
        MsgBox(QStringLiteral("Note length is ") + QString::number(notes.size()) + QStringLiteral(" (limit is ") +
                   QString::number(Areas::kUserNotesMaxChars) + QLatin1Char(')'),
               MsgButtons::Ok, kTitle);
        return;
    }
    if (refuseBox(fraUserNotes->title(), notes, Areas::kUserNotesMaxChars)) return;
    if (!LinkGate::Confirm(QStringLiteral("Do you really want to update the ZR User Notes?"), MsgButtons::YesNo,
                           QStringLiteral("Warning - About to modify Actuator User Notes!"), MsgIcon::Critical, 1))
        return;
    if (!sendArea(*write)) {
        MsgBox(kWriteFailed, MsgButtons::Ok, kTitle);
        return;
    }
    takeSent({*write});
}

void dlgOperatorNotes::cmdSetManufacturing_Click() {
    if (!mayWriteHardwareInfo() || !LinkGate::PassToSend(shown_, LinkGate::Read::TextAreas)) return;
    if (refuseBox(Frame1->title(), txtManufacturingInfo->text(), kManufacturingTyped)) return;
    const BusyWhileSending busy(this);
    if (!confirmHardwareWrite()) return;
    const QString text = txtManufacturingInfo->text();
    const Areas::AreaWrite write = Areas::readBack(manufacturingRead_, text).value_or(Areas::manufacturingWrite(text));
    if (!sendArea(write)) {
        MsgBox(kWriteFailed, MsgButtons::Ok, kTitle);
        return;
    }
    takeSent({write});
}

// The actuator took every area sent: memory holds them as a read would give them, and each box
// that sent one was filled, as it were, from the bytes now read, so closing leaves memory's
// texts of those areas as they are (the bytes sent) and a Send of the box unchanged writes them
// again. Memory holding no configuration of this link takes nothing, and the boxes keep theirs.
void dlgOperatorNotes::takeSent(const std::vector<Areas::AreaWrite>& sent) {
    if (!Areas::takeIntoMemory(sent)) return;
    using namespace GetAndSaveSettings;
    for (const Areas::AreaWrite& write : sent) {
        if (write.start == Areas::kUserNotesStart) {
            notesRead_ = Areas::ReadArea{write.start, UserNotesRead.bytes};
        } else if (write.start == Areas::kManufacturingStart) {
            manufacturingRead_ = Areas::ReadArea{write.start, ManufacturingRead.bytes};
        } else {
            const auto k = std::size_t((write.start - Areas::kIdCodeFirst) / Areas::kIdCodeRoom);
            idCodesRead_[k] = Areas::ReadArea{write.start, IdCodesRead[k].bytes};
        }
    }
}

QString dlgOperatorNotes::reportText() const {
    const QString crlf = QStringLiteral("\r\n");
    const QString separator = QStringLiteral(": ");
    QString report = QStringLiteral("EEPROM Text Area Report") + crlf;
    for (std::size_t i = 0; i < txtIDCodeVal.size(); ++i)
        report += lblIDCode[i]->text() + separator + txtIDCodeVal[i]->text() + crlf;
    report += Frame1->title() + separator + txtManufacturingInfo->text() + crlf;
    report += fraUserNotes->title() + separator + operatorNoteText() + crlf;
    return report;
}

void dlgOperatorNotes::cmdCopy_Click() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(reportText());
}

void dlgOperatorNotes::cmdPrintScreen_Click() {
    if (MsgBox(QStringLiteral("Print window to default windows printer?"), MsgButtons::OkCancel,
               QStringLiteral("Print Window?"), MsgIcon::Question, 1) != MsgResult::Ok)
        return;
    QPrinter printer;
    if (!platform::ChoosePrinter(printer, windowTitle(), this)) return;  // the user cancelled
    if (!platform::PrintWindowImage(printer, *this))
        MsgBox(QStringLiteral("Error: the form can't be printed."), MsgButtons::Ok, kTitle);
}

void dlgOperatorNotes::OKButton_Click() { accept(); }
