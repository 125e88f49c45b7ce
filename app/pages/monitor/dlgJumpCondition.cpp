/*
 * Lets the user pick the status signal whose change playback should jump to. The constructor lays
 * out one clickable label per status bit from the kGroups table; a click updates the shared
 * JumpDat::JumpBit, and showSelection recolours the labels from it. The selection lives in JumpDat
 * rather than in the dialog, so it is already marked when the dialog is built.
 */
#include "app/pages/monitor/dlgJumpCondition.h"

#include <QGuiApplication>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/pages/monitor/PlaybackNavigation.h"
#include "app/session/ClickLabel.h"
#include "platform/Twips.h"

using platform::Twips;
using platform::TwipsRect;

namespace {

constexpr QRgb kUnselected = 0xFFFFC0;  // pale yellow
constexpr QRgb kSelected = 0xFFFF00;    // yellow
constexpr int kColumnWidth = 2700;
constexpr int kColumnGap = 180;
constexpr int kMargin = 180;
constexpr int kRowStep = 300;
constexpr int kLabelHeight = 255;
// Together with the bits in kGroups these complete 0 to 39, each once. showSelection indexes
// lblStat by bit number, so a bit left out of both lists would have no label to paint.
constexpr int kUnallocated[] = {35, 39};  // status bits that carry no signal

// The headings and their signals, top to bottom, in four columns.
struct Group {
    const char* heading;
    int column;
    std::initializer_list<int> signalBits;
};
const Group kGroups[] = {
    {"Remote Inputs", 0, {0, 1, 2, 3, 12, 11}},
    {"Local Inputs", 0, {4, 5, 6, 7, 8}},
    {"Alarms", 1, {32, 33, 34}},
    {"Valve Position", 1, {9, 10, 13, 14, 16, 37}},
    {"Torque", 1, {21, 38}},
    {"Diagnostic", 2, {20, 19, 22, 23, 15, 17, 18, 36}},
    {"Indication Contacts", 3, {24, 25, 26, 27, 28, 29, 30, 31}},
};
constexpr int kColumns = 4;

// The window colour becomes visible because makeLabel turns on autoFillBackground.
void paint(QLabel* label, QRgb colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(colour));
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
}

}  // namespace

dlgJumpCondition::dlgJumpCondition(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgJumpCondition"));
    setWindowTitle(QStringLiteral("Jump To Change Of Signal"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The names must be filled in before makeLabel reads them for the captions.
    JumpDat::SetJumpConditionNames();

    // One running y position per column, in twips, so that groups sharing a column stack below
    // each other.
    std::array<int, kColumns> top{};
    top.fill(kMargin);
    const auto columnLeft = [](int column) { return kMargin + column * (kColumnWidth + kColumnGap); };
    const auto makeLabel = [this](int bit, int left, int y) {
        auto* l = new ClickLabel(JumpDat::JumpConditionNames[std::size_t(bit)], this);
        l->setObjectName(QStringLiteral("lblStat_%1").arg(bit));
        l->setGeometry(TwipsRect(left, y, kColumnWidth, kLabelHeight));
        l->setAutoFillBackground(true);
        l->setFrameShape(QFrame::Box);
        // The bit is captured by value because the connection outlives this call.
        connect(l, &ClickLabel::clicked, this, [this, bit] { lblStat_Click(bit); });
        lblStat[std::size_t(bit)] = l;
    };
    int g = 0;
    for (const Group& group : kGroups) {
        // A reference, so each step below also moves the column's start for its next group. Remote
        // Inputs starts at 180, takes one heading and six signal rows of 300 and a gap of 150, and
        // leaves Local Inputs to start at 2430.
        int& y = top[std::size_t(group.column)];
        QLabel* heading = new QLabel(QLatin1String(group.heading), this);
        heading->setObjectName(QStringLiteral("lblGroup_%1").arg(g));
        heading->setGeometry(TwipsRect(columnLeft(group.column), y, kColumnWidth, kLabelHeight));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        lblGroup[std::size_t(g++)] = heading;
        y += kRowStep;
        for (int bit : group.signalBits) {
            makeLabel(bit, columnLeft(group.column), y);
            y += kRowStep;
        }
        y += kRowStep / 2;
    }
    // The longest column sets where the button goes: column 1, with three groups, ends at 4830.
    int bottom = *std::max_element(top.begin(), top.end());
    // The two unallocated bits have labels too, never shown.
    for (int bit : kUnallocated) {
        makeLabel(bit, columnLeft(2), top[2]);
        lblStat[std::size_t(bit)]->hide();
    }
    // Two margins, four columns and three gaps: 360 + 10800 + 540 = 11700 twips.
    const int width = 2 * kMargin + kColumns * kColumnWidth + (kColumns - 1) * kColumnGap;
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(width - kMargin - 1200, bottom, 1200, 375));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(Twips(width), Twips(bottom + 375 + kMargin));
    // This has to wait until the hidden labels exist as well, since it paints them along with the
    // others.
    showSelection();

    // Centres on the area the desktop leaves free; without a primary screen the position is left
    // alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void dlgJumpCondition::lblStat_Click(int index) {
    // The choice is stored at the click itself, so the OK button only has to accept the dialog.
    JumpDat::JumpBit = std::int16_t(PlaybackNavigation::ToggleJumpSelection(JumpDat::JumpBit, index));
    showSelection();
}

void dlgJumpCondition::showSelection() {
    // All labels are repainted, which also clears the former selection. If JumpBit matches no
    // index, every label ends up pale.
    for (int i = 0; i < JumpDat::kJumpConditionCount; ++i) paint(lblStat[std::size_t(i)], i == JumpDat::JumpBit ? kSelected : kUnselected);
}
