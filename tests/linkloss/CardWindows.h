#pragma once
// The windows that show one option card's settings (the card pages and the part-turn page), and
// what a table over them looks at: every control that may show a setting, with its value and
// whether the user may change it, and what the actuator holds.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <utility>
#include <vector>

#include "app/common/OptionCards.h"
#include "app/common/UserDefs.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "tests/linkloss/LinkLossFixture.h"

// The commands of a window that shows one card's settings.
struct NotGivenCardWindow {
    QWidget* window;
    QAbstractButton *get, *load, *send, *save;
    QLabel* alert;
};

template <class W>
NotGivenCardWindow notGivenWindowOf(W* w) {
    return {w, w->cmdGetFromZR, w->cmdLoad, w->cmdSendToZR, w->cmdSave, w->lblAlert};
}

// What one control of a window shows: a box's text, a list's entry, a slider's value, a button's
// check or a label's text; and whether the user may change it.
struct ShownSetting {
    QString name;
    QString kind;  // "box", "list", "value" (slider, check box, option button), "label"
    QString shown;
    bool enabled;
};

// Every control of `window` that may show a setting, in the window's order: the monitor's
// readings and the status line are none.
inline std::vector<ShownSetting> shownSettingsOf(const QWidget* window, const QLabel* alert) {
    std::vector<ShownSetting> shown;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        bool monitor = false;
        for (const QWidget* up = w; up && up != window; up = up->parentWidget())
            monitor = monitor || up->objectName() == QLatin1String("fraMonitor") || up->objectName() == QLatin1String("FraMonAll");
        if (monitor || w == alert) continue;
        ShownSetting s{w->objectName(), {}, {}, w->isEnabled()};
        if (const auto* box = qobject_cast<const QLineEdit*>(w))
            s.kind = QStringLiteral("box"), s.shown = box->text();
        else if (const auto* list = qobject_cast<const QComboBox*>(w))
            s.kind = QStringLiteral("list"), s.shown = QString::number(list->currentIndex());
        else if (const auto* bar = qobject_cast<const QAbstractSlider*>(w))
            s.kind = QStringLiteral("value"), s.shown = QString::number(bar->value());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && button->isCheckable())
            s.kind = QStringLiteral("value"), s.shown = QString::number(button->isChecked());
        else if (const auto* label = qobject_cast<const QLabel*>(w))
            s.kind = QStringLiteral("label"), s.shown = label->text();
        else
            continue;
        shown.push_back(s);
    }
    return shown;
}

// After a fill that showed the link's values (`filled`, of a window that showed `opened` before
// it), the window now shows none of them: boxes empty, no list entry chosen, a label that the
// fill changed empty, and sliders and buttons as a window opened now shows them, none of them to
// be changed (`fresh`: such a window's).
inline void expectShowsNoneOf(const std::vector<ShownSetting>& now, const std::vector<ShownSetting>& opened,
                       const std::vector<ShownSetting>& filled, const std::vector<ShownSetting>& fresh) {
    ASSERT_EQ(now.size(), filled.size());
    ASSERT_EQ(now.size(), opened.size());
    ASSERT_EQ(now.size(), fresh.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        const ShownSetting& s = now[i];
        SCOPED_TRACE(s.name.toStdString() + " shows \"" + s.shown.toStdString() + "\"");
        if (s.kind == QLatin1String("box")) {
            EXPECT_EQ(s.shown, QString());
            EXPECT_FALSE(s.enabled);
        } else if (s.kind == QLatin1String("list")) {
            EXPECT_EQ(s.shown, QStringLiteral("-1"));
            EXPECT_FALSE(s.enabled);
        } else if (s.kind == QLatin1String("value")) {
            EXPECT_EQ(s.shown, fresh[i].shown);
            EXPECT_FALSE(s.enabled);
        } else if (filled[i].shown != opened[i].shown) {
            EXPECT_EQ(s.shown, QString());
        }
    }
}

// A window that shows every control as it did after a fill (`filled`): each value, and each
// control enabled as it was.
inline void expectShowsAsFilled(const std::vector<ShownSetting>& now, const std::vector<ShownSetting>& filled) {
    ASSERT_EQ(now.size(), filled.size());
    for (std::size_t i = 0; i < filled.size(); ++i) {
        SCOPED_TRACE(filled[i].name.toStdString());
        EXPECT_EQ(now[i].shown, filled[i].shown);
        EXPECT_EQ(now[i].enabled, filled[i].enabled);
    }
}

// Nothing was written into the actuator since it was `before`: its RAM, its EEPROM, and both
// option channels' registers and stored words are as they were.
inline void expectNothingWritten(const sim::ActuatorModel& now, const sim::ActuatorModel& before) {
    for (const auto& [channel, was] : {std::pair{&now.channel3, &before.channel3}, std::pair{&now.channel5, &before.channel5}}) {
        EXPECT_EQ(channel->registers, was->registers);
        EXPECT_EQ(channel->eepromWords, was->eepromWords);
    }
    EXPECT_EQ(now.ram, before.ram);
    EXPECT_EQ(now.eeprom, before.eeprom);
}

// A window that shows one card's settings, and its commands that write into the card beside Send
// (by objectName).
struct NoCardRow {
    const char* name;
    LinkLossFit fit;        // A holds the card
    LinkLossFit otherCard;  // B holds a card of another kind, and none of this one
    OptionCards::Kind card;
    std::function<NotGivenCardWindow()> open;
    std::vector<const char*> writing;
    const char* userType = UserDefs::kServiceUser;
};

inline const NoCardRow kNoCardRows[] = {
    {"the positioner page", linkLossFitTrevolant, linkLossFitModbus, OptionCards::Kind::Trevolant,
     [] { return notGivenWindowOf(linkLossShown(new frmTrevolant)); }, {"cmdSetLow", "cmdSetHigh"}},
    {"the two-wire network page", linkLossFitCorvasc, linkLossFitModbus, OptionCards::Kind::Corvasc,
     [] { return notGivenWindowOf(linkLossShown(new frmCorvasc)); }, {}},
    {"the Profibus page", linkLossFitProfibus, linkLossFitModbus, OptionCards::Kind::Profibus,
     [] { return notGivenWindowOf(linkLossShown(new frmProfibus)); }, {"cmdStop", "cmdClose", "cmdOpen", "cmdESD", "cmdPosition"}},
    {"the DeviceNet page", linkLossFitDeviceNet, linkLossFitModbus, OptionCards::Kind::DeviceNet,
     [] { return notGivenWindowOf(linkLossShown(new frmDevicenet)); }, {"cmdSetAnalogInputMax", "cmdSetSerNo"},
     UserDefs::kWizardType},
    {"the Modbus page", linkLossFitModbus, linkLossFitProfibus, OptionCards::Kind::Modbus,
     [] { return notGivenWindowOf(linkLossShown(new frmModbus)); }, {}},
    // B's Modbus card sits where A's Vesk module does: a Modbus-type line, but not the module's.
    {"the Vesk module's page", linkLossFitVesk, linkLossFitModbus, OptionCards::Kind::Vesk,
     [] { return notGivenWindowOf(linkLossShown(new frmVeskOption)); }, {"cmdAnaInpMax"}},
    {"the part-turn page", linkLossFitPartTurn, linkLossFitModbus, OptionCards::Kind::PartTurn,
     [] { return notGivenWindowOf(linkLossShown(new frmZRT)); }, {}},
};
