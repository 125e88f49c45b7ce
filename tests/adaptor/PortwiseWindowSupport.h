#pragma once
// The window against the simulated adaptor on port 1: finding controls by name and reading
// which options are selected.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QStringList>
#include <memory>

#include "adaptorsetup/Frm_Portwise.h"
#include "adaptorsetup/SetupBytes.h"
#include "tests/adaptor/AdaptorTestSupport.h"

namespace adaptortest {

// The option groups with their element counts.
struct OptionGroupName {
    const char* name;
    int count;
};
inline const std::vector<OptionGroupName> kOptionGroups{{"Hspeed", 8},  {"CCTRL", 2},     {"FCTRL", 2}, {"OPT_Mode", 2},
                                                        {"Opt_Dis", 2}, {"OPT_DTime", 6}, {"Opt_PP", 4}};

// Every control that the window enables and disables with the adaptor.
inline QStringList settingControlNames() {
    QStringList names;
    for (const OptionGroupName& g : kOptionGroups)
        for (int i = 0; i < g.count; ++i) names << QStringLiteral("%1_%2").arg(QLatin1String(g.name)).arg(i);
    names << "CmdSend" << "Send_D" << "Send_P" << "Cmd_SaveConfig";
    for (int i = 2; i <= 8; ++i) names << QStringLiteral("Frame%1").arg(i);
    return names;
}

class PortwiseWindow : public AdaptorOnPort1 {
protected:
    // Creates the window and runs its start-up.
    std::unique_ptr<Frm_Portwise> startWindow() {
        auto window = std::make_unique<Frm_Portwise>(kFast);
        window->Form_Load();
        return window;
    }

    template <typename T = QWidget>
    static T* control(Frm_Portwise& window, const QString& name) {
        T* found = window.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static void click(Frm_Portwise& window, const QString& name) {
        if (auto* button = control<QAbstractButton>(window, name)) button->click();
    }
    // Chooses a port as the user does: opens the port list and picks the port's row with the
    // keyboard, which is a choice also when that port is the one already chosen.
    static void choosePort(Frm_Portwise& window, int port) {
        QComboBox* list = window.Cmb_Port;
        list->showPopup();
        QAbstractItemView* rows = list->view();
        rows->setCurrentIndex(list->model()->index(port - 1, 0));
        QTest::keyClick(rows, Qt::Key_Return);
    }

    // The one message box so far: a port error with the given text, titled "Error".
    void expectOnePortErrorBox(const QString& text) {
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0].text, text);
        EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Error"));
        EXPECT_EQ(boxes.messages[0].icon, platform::MsgIcon::Exclamation);
    }

    // The names of the selected options, one entry per group that has one.
    static QStringList selectedOptions(Frm_Portwise& window) {
        QStringList selected;
        for (const OptionGroupName& g : kOptionGroups)
            for (int i = 0; i < g.count; ++i) {
                const QString name = QStringLiteral("%1_%2").arg(QLatin1String(g.name)).arg(i);
                if (auto* option = control<QRadioButton>(window, name); option && option->isChecked()) selected << name;
            }
        return selected;
    }

    // The setting controls whose enabled state is not `enabled`.
    static QStringList settingControlsNot(Frm_Portwise& window, bool enabled) {
        QStringList wrong;
        for (const QString& name : settingControlNames())
            if (QWidget* w = control(window, name); w && w->isEnabled() != enabled) wrong << name;
        return wrong;
    }
};

}  // namespace adaptortest
