#include "app/links/TimingRow.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <cstdint>

#include "app/common/CommDef.h"
#include "app/comms/CommsSettings.h"

namespace TimingRow {

namespace {

// One setting of the row: its box, its up-down, the variable in use and the box's text of a value.
struct Part {
    QLineEdit* box;
    QSpinBox* upDown;
    std::int16_t& inUse;
    QString (*text)(int);
};

Part partOf(const Boxes& row, Setting setting) {
    using namespace CommDef;
    switch (setting) {
    case Setting::ByteGap: return {row.txtByteGap, row.UpDown1, InterByteGap, GapText};
    case Setting::BlockGap: return {row.txtLogByteGap, row.UpDown2, BlockInterByteGap, GapText};
    case Setting::Retries: return {row.txtRetry, row.UpDown3, CommsRetries, RetriesText};
    case Setting::Timeout: break;
    }
    return {row.txtComtime, row.UpDown4, CommsTimeout, CommsSettings::TimeoutSecondsText};
}

constexpr Setting kSettings[] = {Setting::ByteGap, Setting::BlockGap, Setting::Retries, Setting::Timeout};

}  // namespace

QString GapText(int ms) { return QStringLiteral("%1").arg(ms, 2, 10, QLatin1Char('0')); }

QString RetriesText(int retries) { return QString::number(retries); }

void ShowValuesInUse(const Boxes& row) {
    for (const Setting setting : kSettings) {
        const Part part = partOf(row, setting);
        // Quiet, as the stored values are loaded: a change signal here would run the up-down's
        // handler, which takes the up-down's value (clamped to its range) as the value in use.
        const QSignalBlocker quietUpDown(part.upDown);
        const QSignalBlocker quietBox(part.box);
        part.upDown->setValue(part.inUse);
        part.box->setText(part.text(part.inUse));
    }
}

bool TakeChange(const Boxes& row, Setting setting) {
    const Part part = partOf(row, setting);
    const int value = part.upDown->value();
    if (value == std::clamp<int>(part.inUse, part.upDown->minimum(), part.upDown->maximum())) return false;
    part.inUse = std::int16_t(value);
    part.box->setText(part.text(value));
    return true;
}

}  // namespace TimingRow
