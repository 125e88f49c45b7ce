/*
 * Builds a percentage bar out of plain labels and frames, then moves only the fill and pointer as
 * readings arrive. Build records the bar's position and width, from which Show and Clear work out
 * the geometry again, so both need a bar that came from Build. The frames belong to the parent
 * widget; a MonitorBar only points at them and must not be used after the parent is gone.
 */
#include "app/pages/options/MonitorBar.h"

#include <QFrame>
#include <QLabel>

#include "app/pages/options/MonitorRules.h"
#include "app/pages/options/OptionPageWidgets.h"

using namespace OptionPageWidgets;

MonitorBar MonitorBar::Build(QWidget* parent, const Names& n, int left, int top, int width) {
    MonitorBar bar;
    bar.left = left;
    bar.top = top;
    bar.width = width;
    const QString valueName = QString::fromLatin1(n.value);
    label(parent, valueName + QStringLiteral("_Caption"), QString::fromLatin1(n.caption), left, top - 300, 1200);
    bar.value = label(parent, valueName, QString(), left + 1260, top - 300, width - 1260);
    bar.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Track, fill and pointer are created in this order because later siblings are drawn over
    // earlier ones.
    bar.track = place(new QFrame(parent), QString::fromLatin1(n.track), left, top, width, kHeight);
    bar.track->setStyleSheet(QStringLiteral("QFrame { background-color: white; border: 1px solid black; }"));
    bar.fill = place(new QFrame(parent), QString::fromLatin1(n.fill), left, top, 0, kHeight);
    bar.fill->setStyleSheet(QStringLiteral("QFrame { background-color: blue; }"));
    // Half the pointer's width lies left of the track's start, so its centre marks zero.
    bar.pointer = place(new QFrame(parent), QString::fromLatin1(n.pointer), left - kPointerWidth / 2, top - 60,
                        kPointerWidth, kHeight + 120);
    bar.pointer->setStyleSheet(QStringLiteral("QFrame { background-color: red; }"));
    // Clear uses the value, fill and pointer, so it can run only once all three exist.
    bar.Clear();
    label(parent, valueName + QStringLiteral("_Min"), QStringLiteral("0%"), left, top + kHeight + 90, 600);
    label(parent, valueName + QStringLiteral("_Max"), QString::fromLatin1(n.maxText), left + width - 600,
          top + kHeight + 90, 600)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return bar;
}

// PercentBar does not limit x, so the caller keeps it within 0 to fullScale for the fill to stay
// on the track.
void MonitorBar::Show(double x, double fullScale) const {
    const auto shown = MonitorRules::PercentBar(x, fullScale, left, width, kPointerWidth);
    value->setText(shown.text);
    fill->setGeometry(platform::TwipsRect(left, top, shown.fillWidth, kHeight));
    pointer->setGeometry(platform::TwipsRect(shown.pointerLeft, top - 60, kPointerWidth, kHeight + 120));
}

void MonitorBar::Clear() const {
    value->setText(QStringLiteral("?"));
    fill->setGeometry(platform::TwipsRect(left, top, 0, kHeight));
    pointer->setGeometry(platform::TwipsRect(left - kPointerWidth / 2, top - 60, kPointerWidth, kHeight + 120));
}
