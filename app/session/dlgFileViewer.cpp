#include "app/session/dlgFileViewer.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>

#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/session/ViewerReport.h"
#include "platform/Fonts.h"
#include "platform/FormBusy.h"
#include "platform/MsgBox.h"
#include "platform/Printing.h"
#include "platform/Twips.h"

using platform::Twips;

namespace {
// Design sizes, in twips.
constexpr int kWidth = 9885;
constexpr int kHeight = 6180;
constexpr int kTextLeft = 120;
constexpr int kTextTop = 45;
constexpr int kButtonWidth = 750;
constexpr int kButtonHeight = 300;

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->resize(Twips(kButtonWidth), Twips(kButtonHeight));
    b->setAutoDefault(false);
    return b;
}
}  // namespace

dlgFileViewer::dlgFileViewer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("dlgFileViewer"));
    setWindowTitle(QStringLiteral("Configuration Files Comparison Results"));
    setFixedSize(Twips(kWidth), Twips(kHeight));

    txtReport = new QPlainTextEdit(this);
    txtReport->setObjectName(QStringLiteral("txtReport"));
    txtReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtReport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtReport->setFont(platform::FormFont(QStringLiteral("Courier New"), 8.25));
    txtReport->move(Twips(kTextLeft), Twips(kTextTop));

    cmdPrint = button(this, "cmdPrint", QStringLiteral("&Print"), QStringLiteral("Print file to default printer."));
    cmdCopy = button(this, "cmdCopy", QStringLiteral("&Copy"), QStringLiteral("Copy file to clipboard."));
    OKButton = button(this, "OKButton", QStringLiteral("&Done"), QStringLiteral("Close file viewer."));
    connect(cmdPrint, &QPushButton::clicked, this, &dlgFileViewer::cmdPrint_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &dlgFileViewer::cmdCopy_Click);
    connect(OKButton, &QPushButton::clicked, this, &dlgFileViewer::OKButton_Click);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Form_Load();
    Form_Resize();
}

void dlgFileViewer::Form_Load() {
    // The shared report is taken once, here: another report shown later replaces the shared
    // text and mode, not this viewer's.
    report_ = GlobalsAndDefs::ViewerText;
    mode_ = GlobalsAndDefs::ViewerMode;
    txtReport->setPlainText(report_);
    setWindowTitle(ViewerReport::ViewerCaption(mode_));
    // The caller may have shown the hourglass while it built the report.
    platform::SetFormBusy(false, nullptr);
}

void dlgFileViewer::Form_Resize() {
    // The text fills the window but for a margin; the buttons stand under it, centred, in the
    // order Print, Copy, Done.
    const int textWidth = kWidth - 4 * kTextLeft;
    const int textHeight = kHeight - 3 * kButtonHeight;
    txtReport->resize(Twips(textWidth), Twips(textHeight));
    const int buttonTop = kTextTop + textHeight + 55;
    const int middle = textWidth / 2;
    cmdCopy->move(Twips(middle - kButtonWidth / 2), Twips(buttonTop));
    cmdPrint->move(Twips(middle - 2 * kButtonWidth), Twips(buttonTop));
    OKButton->move(Twips(middle + kButtonWidth), Twips(buttonTop));
}

void dlgFileViewer::cmdCopy_Click() {
    // The box's text, with any edits the user made in it.
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(txtReport->toPlainText());
}

void dlgFileViewer::cmdPrint_Click() {
    // Prints the report this viewer was opened with: edits in the box are not printed.
    if (platform::MsgBox(QStringLiteral("Print report to default windows printer?"), platform::MsgButtons::YesNo,
                         QStringLiteral("Print Window?"), platform::MsgIcon::Question, 1) != platform::MsgResult::Yes)
        return;
    QPrinter printer;
    if (!platform::ChoosePrinter(printer, windowTitle(), this)) return;  // the user cancelled
    printer.setPageOrientation(ViewerReport::PrintsLandscape(mode_) ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QString text =
        ViewerReport::PrintedText(mode_, report_, UserDefs::LoggedInUser, QDateTime::currentDateTime());
    if (!platform::PrintPlainText(printer, text, platform::ReportFont(10)))
        platform::MsgBox(QStringLiteral("Error 874190 - Unable to Print Report"), platform::MsgButtons::Ok,
                         QStringLiteral("ZR-Kestrix"));
}

void dlgFileViewer::OKButton_Click() { accept(); }
