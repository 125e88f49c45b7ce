#pragma once
// Clicks on a scroll bar's arrows where the style draws them, as a user's mouse does.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

// Clicks an arrow of `bar`: for a vertical bar the upper (SC_ScrollBarSubLine) or the lower
// (SC_ScrollBarAddLine).
inline void clickScrollBarArrow(QScrollBar* bar, QStyle::SubControl arrow) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    const QRect area = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, arrow, bar);
    ASSERT_FALSE(area.isEmpty());
    QTest::mouseClick(bar, Qt::LeftButton, {}, area.center());
}
