#pragma once
#include <QString>

class QLineEdit;
class QSpinBox;

// The timing row of both link windows: the normal and block byte gaps, the retries and the comms
// time-out (CommDef's variables), each a read-only text box beside the up-down that sets it. The
// boxes show the values the exchange uses: the up-downs' changes write them, and the window shows
// them again each time it loads the stored settings.
namespace TimingRow {

struct Boxes {
    QLineEdit* txtByteGap;
    QSpinBox* UpDown1;
    QLineEdit* txtLogByteGap;
    QSpinBox* UpDown2;
    QLineEdit* txtRetry;
    QSpinBox* UpDown3;
    QLineEdit* txtComtime;
    QSpinBox* UpDown4;
};

// The four settings of the row, in its order.
enum class Setting { ByteGap, BlockGap, Retries, Timeout };

// txtByteGap and txtLogByteGap: a gap in ms, at least two digits ("00").
QString GapText(int ms);
// txtRetry: the retry count ("0").
QString RetriesText(int retries);
// txtComtime is CommsSettings::TimeoutSecondsText.
// UpDown3's lowest value: one try. A count of 0 would send no request at all and fail every
// command without a word.
constexpr int kFewestRetries = 1;

// Shows the values in use in the four boxes and puts each up-down on its value (a value beyond
// an up-down's range is shown whole in its box; the up-down stands at its nearest end). The
// up-downs' change handling does not run: nothing is set, saved or stored.
void ShowValuesInUse(const Boxes& row);

// An up-down's change: the setting in use takes the up-down's value and its box shows it. True
// when it did, so that the window stores its settings. An up-down that only says the value in use
// again, as far as its range can show it (Enter pressed in it while a stored value beyond its range
// stands at its end), changes nothing: the value in use and the store stay as they are.
bool TakeChange(const Boxes& row, Setting setting);

}  // namespace TimingRow
