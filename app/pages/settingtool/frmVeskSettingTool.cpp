#include "app/pages/settingtool/frmVeskSettingTool.h"

#include <QApplication>

#include "app/common/CommDef.h"
#include "app/comms/CommFuncs.h"
#include "app/links/Comms.h"
#include "app/comms/CommsLinks.h"
#include "app/links/IrDAComms.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

using platform::Twips;

namespace {
const QString kTitle = QStringLiteral("Setting Tool Explorer");
}

frmVeskSettingTool::frmVeskSettingTool(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVeskSettingTool"));
    setWindowTitle(kTitle);
    setFixedSize(Twips(6000), Twips(2400));

    lblTitle = new QLabel(kTitle, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #800000; font-weight: bold; }"));
    lblTitle->setGeometry(0, 0, Twips(6000), Twips(375));

    cmdRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh->setGeometry(Twips(2760), Twips(1800), Twips(1455), Twips(375));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(Twips(4320), Twips(1800), Twips(1455), Twips(375));
    connect(cmdRefresh, &QPushButton::clicked, this, &frmVeskSettingTool::cmdRefresh_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmVeskSettingTool::cmdExit_Click);

    // Nothing is to be touched until the tool's status has been read.
    EnableStatus(false);
}

frmVeskSettingTool::~frmVeskSettingTool() {
    if (busyPointer_) QApplication::restoreOverrideCursor();
}

void frmVeskSettingTool::EnableStatus(bool enabled) {
    for (QWidget* control : {static_cast<QWidget*>(cmdRefresh), static_cast<QWidget*>(cmdExit)})
        control->setEnabled(enabled);
    // One hourglass of this window's own at most, so that enabling always takes it away again.
    if (!enabled && !busyPointer_) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (enabled && busyPointer_) QApplication::restoreOverrideCursor();
    busyPointer_ = !enabled;
}

void frmVeskSettingTool::cmdRefresh_Click() {
    EnableStatus(false);
    const bool read = CommFuncs::ReadToolDataTable() && CommFuncs::ReadToolFormat() && CommFuncs::ReadToolVersion() &&
                      CommFuncs::ReadToolProgramFlag();
    if (!read)
        platform::MsgBox(QStringLiteral("Communications Error - Check link to Setting Tool"), platform::MsgButtons::Ok,
                         QStringLiteral("ZR-Kestrix"));
    EnableStatus(true);
}

void frmVeskSettingTool::cmdExit_Click() { close(); }

void frmVeskSettingTool::done(int result) {
    if (!unloaded_) {
        unloaded_ = true;
        Form_Unload();
    }
    QDialog::done(result);
}

void frmVeskSettingTool::Form_Unload() {
    // The window may close while its controls are still disabled: the hourglass goes with it.
    if (busyPointer_) {
        QApplication::restoreOverrideCursor();
        busyPointer_ = false;
    }
    platform::MsgBox(QStringLiteral("Kestrix will resume in OFFLINE mode to allow downloaded files to be viewed"),
                     platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix"));
    if (CommDef::LinkMode == 1) {
        if (auto* irda = IrDAComms::loadedWindow()) irda->Unload();
    } else if (CommDef::LinkMode == 2 && CommDef::UsbIrdaMode) {
        if (auto* serial = Comms::loadedWindow()) serial->Unload();
    }
    CommDef::LinkMode = 0;
}
