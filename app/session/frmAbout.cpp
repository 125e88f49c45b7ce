/*
 * Builds the About box from absolutely placed child widgets and fills in its version line. The
 * constructor creates the controls through one placing helper, connects the two buttons to their
 * slots and calls Form_Load last. Form_Load then replaces the version label's initial text with
 * the result of ProgramVersion, formatted by VersionText. The dialog is the Qt parent of the
 * controls and deletes them with itself, so the member pointers must not be deleted separately.
 */
#include "app/session/frmAbout.h"

#include <QApplication>
#include <QStyle>
#include <QVersionNumber>

#include "app/session/MakerWebSite.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

using platform::Twips;

namespace {
// Used when the application does not state its version.
const QString kBuiltInVersion = QStringLiteral("1.0.0");

template <typename W>
W* placeOnAbout(W* widget, QWidget* parent, const QString& name, int x, int y, int w, int h) {
    // The parent comes first: setParent moves a widget to (0, 0) of its new parent, so a geometry
    // set earlier would lose its position.
    widget->setParent(parent);
    widget->setObjectName(name);
    widget->setGeometry(Twips(x), Twips(y), Twips(w), Twips(h));
    return widget;
}

QFrame* line(QWidget* parent, const QString& name, int y, const QColor& colour) {
    auto* frame = placeOnAbout(new QFrame, parent, name, 120, y, 5490, 15);
    frame->setFrameShape(QFrame::NoFrame);
    // A child widget does not paint its own Window colour unless told to; without this the line
    // would not show.
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, colour);
    frame->setPalette(p);
    return frame;
}
}  // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Tazmek ZR-Kestrix"));
    // No layout manager moves the controls, so the size is fixed to match their coordinates: a
    // separator starting at 120 and 5490 wide ends at 5610, leaving 120 on the right.
    setFixedSize(Twips(5730), Twips(3555));

    picIcon = placeOnAbout(new QLabel, this, QStringLiteral("picIcon"), 120, 795, 795, 660);
    // A null icon yields an empty pixmap, which would leave the picture area blank, hence the
    // style's stock icon.
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                           : QApplication::windowIcon();
    picIcon->setPixmap(icon.pixmap(Twips(660), Twips(660)));

    lblTitle = placeOnAbout(new QLabel(QStringLiteral("Tazmek ZR-Kestrix (Alpha - Not for general release)")), this,
                     QStringLiteral("lblTitle"), 1050, 270, 4560, 300);
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);

    lblVersion = placeOnAbout(new QLabel(QStringLiteral("Version: 0.0 (Alpha)  ---  NOT FOR RELEASE!")), this,
                       QStringLiteral("lblVersion"), 1050, 705, 4560, 300);
    lblDescription[0] = placeOnAbout(new QLabel(QStringLiteral("PC - ZR Actuator Configuration & Monitor Program (Ver 5)")),
                              this, QStringLiteral("lblDescription_0"), 1050, 1125, 4560, 300);
    lblDescription[1] = placeOnAbout(new QLabel(QStringLiteral("Copyright Tazmek. All rights reserved.")), this,
                              QStringLiteral("lblDescription_1"), 1080, 1500, 4530, 300);

    // A plain picture area: it shows where the web site is but reacts to no click.
    wlTazmekWebSite = placeOnAbout(new QLabel, this, QStringLiteral("wlTazmekWebSite"), 1080, 2025, 1335, 255);
    wlTazmekWebSite->setToolTip(QStringLiteral("Link to ") + MakerWebAddress());

    // An etched separator: a grey line with a white one just under it.
    Line1[1] = line(this, QStringLiteral("Line1_1"), 2490, QColor(128, 128, 128));
    // The grey line starts at 2490 and is 15 high, so this one at 2505 touches it with no gap or
    // overlap.
    Line1[0] = line(this, QStringLiteral("Line1_0"), 2505, QColor(255, 255, 255));

    lblDisclaimer = placeOnAbout(new QLabel(QStringLiteral(
                              "Warning: this program is protected by copyright law. Unauthorised copying or "
                              "distribution of this program, or of any part of it, is prohibited.")),
                          this, QStringLiteral("lblDisclaimer"), 120, 2610, 3915, 825);
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK = placeOnAbout(new QPushButton(QStringLiteral("OK")), this, QStringLiteral("cmdOK"), 4275, 2610, 1260, 345);
    cmdOK->setDefault(true);  // Enter presses it; Esc closes the dialog the same way
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    cmdSysInfo = placeOnAbout(new QPushButton(QStringLiteral("&System Info...")), this, QStringLiteral("cmdSysInfo"), 4290,
                       3060, 1245, 345);
    // Dialog push buttons are normally auto-default and take over Enter when focused; with this
    // off, Enter still presses OK while the focus is here, and Space presses this button.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    // Must follow the creation of lblVersion, which it dereferences.
    Form_Load();
}

void frmAbout::Form_Load() { lblVersion->setText(VersionText(ProgramVersion())); }

QString frmAbout::VersionText(const QString& version) {
    const QVersionNumber v = QVersionNumber::fromString(version);
    return QStringLiteral("Version %1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

QString frmAbout::ProgramVersion() {
    const QString application = QCoreApplication::applicationVersion();
    return application.isEmpty() ? kBuiltInVersion : application;
}

QString frmAbout::MakerWebAddress() { return MakerWebSite::Address(); }

// Makes exec() return Accepted, whereas Esc returns Rejected.
void frmAbout::cmdOK_Click() { accept(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::StartSysInfo() {
    platform::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), platform::MsgButtons::Ok,
                     QStringLiteral("ZR-Kestrix"));
}
