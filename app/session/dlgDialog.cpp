/*
 * Runs the option probe behind a modal progress box. Construction starts the timer and swaps in
 * the probe's comms settings; the first tick, which needs a running event loop, hands the dialog
 * to the probe as its view and then accepts. Both done and the destructor restore the settings,
 * and saved_ makes sure that happens once.
 */
#include "app/session/dlgDialog.h"

#include <QWidget>

#include "platform/DialogOwner.h"
#include "platform/Twips.h"

using platform::Twips;

dlgDialog::dlgDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgDialog"));
    setWindowTitle(QStringLiteral("Checking ZR for Options..."));
    // A fixed border and a title bar without minimise, maximise or close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Twips(5400), Twips(1800));
    setModal(true);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setGeometry(Twips(120), Twips(120), Twips(5160), Twips(900));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    lblMessage->setText(QStringLiteral(
        "Please wait a few moments while ZO2 is interrogated to determine which options are installed..."));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(Twips(120), Twips(1200), Twips(5160), Twips(360));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(OptionProbe::timing().startDelayMs);
    connect(Timer1, &QTimer::timeout, this, &dlgDialog::Timer1_Timer);

    Form_Load();
}

dlgDialog::~dlgDialog() { Form_Unload(); }

void dlgDialog::Form_Load() {
    Timer1->start();
    saved_ = OptionProbe::EnterProbeCommsSettings();
}

// The destructor calls this again after done; the empty saved_ makes that second call do nothing.
void dlgDialog::Form_Unload() {
    if (!saved_) return;
    OptionProbe::RestoreCommsSettings(*saved_);
    saved_.reset();
}

// accept ends up here. Restoring before the base call means the old settings are back by the time
// exec returns.
void dlgDialog::done(int result) {
    Form_Unload();
    QDialog::done(result);
}

void dlgDialog::setProgress(int percent) { ProgressBar1->setValue(percent); }
void dlgDialog::setMessage(const QString& text) { lblMessage->setText(text); }

// The probe runs once, on the first tick.
void dlgDialog::Timer1_Timer() {
    // A QTimer repeats, so without the stop a probe that lets events run could be started again
    // from inside itself.
    Timer1->stop();
    OptionProbe::RunProbe(*this);
    accept();
}

void InstallProbeDialog() {
    OptionProbe::setProbeDialog([] {
        dlgDialog dialog(platform::DialogOwner());
        dialog.exec();
    });
}
