#include "app/links/TimingRow.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/common/CommDef.h"
#include "app/comms/CommsSettings.h"

namespace TimingRow {

namespace {

// Quiet, as the stored values are loaded: a change signal here would run the up-down's handler,
// which takes the up-down's value (clamped to its range) as the value in use and saves it.
void show(QLineEdit* box, QSpinBox* upDown, const QString& text, int value) {
    const QSignalBlocker quietUpDown(upDown);
    const QSignalBlocker quietBox(box);
    upDown->setValue(value);
    box->setText(text);
}

}  // namespace

QString GapText(int ms) { return QStringLiteral("%1").arg(ms, 2, 10, QLatin1Char('0')); }

QString RetriesText(int retries) { return QString::number(retries); }

void ShowValuesInUse(const Boxes& row) {
    using namespace CommDef;
    show(row.txtByteGap, row.UpDown1, GapText(InterByteGap), InterByteGap);
    show(row.txtLogByteGap, row.UpDown2, GapText(BlockInterByteGap), BlockInterByteGap);
    show(row.txtRetry, row.UpDown3, RetriesText(CommsRetries), CommsRetries);
    show(row.txtComtime, row.UpDown4, CommsSettings::TimeoutSecondsText(CommsTimeout), CommsTimeout);
}

}  // namespace TimingRow
