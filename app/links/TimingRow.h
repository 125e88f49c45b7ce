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

// txtByteGap and txtLogByteGap: a gap in ms, at least two digits ("00").
QString GapText(int ms);
// txtRetry: the retry count ("0").
QString RetriesText(int retries);
// txtComtime is CommsSettings::TimeoutSecondsText.

// Shows the values in use in the four boxes and puts each up-down on its value (a value beyond
// an up-down's range is shown whole in its box; the up-down stands at its nearest end). The
// up-downs' change handling does not run: nothing is set, saved or stored.
void ShowValuesInUse(const Boxes& row);

}  // namespace TimingRow
