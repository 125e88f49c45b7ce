// Every window of the programs: the option buttons drawn in one frame are one choice. A click on
// one leaves it alone checked among the options of its frame, and every other option of the
// window (a nested frame's, a neighbouring frame's) as it was.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <map>
#include <memory>
#include <vector>

#include "platform/OptionChoice.h"
#include "tests/windows/WindowCatalogue.h"

namespace {

using windows::Catalogue;
using windows::WindowSession;
using windows::WindowState;

std::string choiceCaseName(const ::testing::TestParamInfo<WindowState>& info) {
    QString name = info.param.name;
    return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
}

QString describe(const QAbstractButton* option) {
    const QWidget* frame = option->parentWidget();
    return (frame ? frame->objectName() : QStringLiteral("(no frame)")) + QLatin1Char('/') + option->objectName();
}

// Which options of the window are checked, in the order findChildren gives them.
std::vector<bool> checkedStates(const QList<QRadioButton*>& options) {
    std::vector<bool> states;
    for (const QRadioButton* option : options) states.push_back(option->isChecked());
    return states;
}

// The choice alone is under test: the windows' handlers (a mode change that sets other options, a
// question) stay silent while the options are clicked.
std::vector<std::unique_ptr<QSignalBlocker>> silence(QWidget& window) {
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QObject* o : window.findChildren<QAbstractButton*>()) blockers.push_back(std::make_unique<QSignalBlocker>(o));
    for (QObject* o : window.findChildren<QButtonGroup*>()) blockers.push_back(std::make_unique<QSignalBlocker>(o));
    return blockers;
}

class WindowOptionChoice : public ::testing::TestWithParam<WindowState> {};

TEST_P(WindowOptionChoice, AClickChecksTheOptionAloneInItsFrameAndLeavesTheOtherFramesAsTheyWere) {
    WindowSession session;
    QWidget* window = GetParam().open(session);
    ASSERT_NE(window, nullptr);
    const QList<QRadioButton*> options = window->findChildren<QRadioButton*>();
    const auto blockers = silence(*window);
    for (int clicked = 0; clicked < options.size(); ++clicked) {
        QRadioButton* option = options[clicked];
        const std::vector<bool> before = checkedStates(options);
        // A click on an option not yet checked checks it; the group decides what it clears.
        option->setChecked(true);
        for (int i = 0; i < options.size(); ++i) {
            const bool sameFrame = options[i]->parentWidget() == option->parentWidget();
            const bool expected = i == clicked ? true : sameFrame ? false : before[std::size_t(i)];
            EXPECT_EQ(options[i]->isChecked(), expected)
                << GetParam().name.toStdString() << ": a click on " << describe(option).toStdString() << " left "
                << describe(options[i]).toStdString() << (expected ? " unchecked" : " checked");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowOptionChoice, ::testing::ValuesIn(Catalogue()), choiceCaseName);

// The rule on a frame made for it: options directly in the frame, options of a frame nested in
// it, options directly on the window, and a check box among them.
TEST(FrameChoice, EachFrameIsOneChoiceAndANestedFrameIsItsOwn) {
    QWidget window;
    auto* outer = new QGroupBox(&window);
    auto* inner = new QGroupBox(outer);
    auto* check = new QCheckBox(outer);
    const auto make = [](QWidget* frame) { return platform::InFrameChoice(new QRadioButton(frame)); };
    QRadioButton* onWindow[2] = {make(&window), make(&window)};
    QRadioButton* inOuter[3] = {make(outer), make(outer), make(outer)};
    QRadioButton* inInner[2] = {make(inner), make(inner)};

    onWindow[0]->setChecked(true);
    inInner[1]->setChecked(true);
    check->setChecked(true);
    inOuter[0]->setChecked(true);
    inOuter[2]->setChecked(true);
    inOuter[1]->click();

    EXPECT_TRUE(inOuter[1]->isChecked());
    EXPECT_FALSE(inOuter[0]->isChecked());
    EXPECT_FALSE(inOuter[2]->isChecked());
    EXPECT_TRUE(inInner[1]->isChecked());
    EXPECT_TRUE(onWindow[0]->isChecked());
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(platform::FrameChoice(outer), inOuter[0]->group());
    EXPECT_NE(platform::FrameChoice(inner), platform::FrameChoice(outer));
}

}  // namespace
