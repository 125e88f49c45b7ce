// The window as laid out, before any probe: its controls by name, their captions, the tabs,
// the port list (a few rows when open), the hidden options and nothing selected.
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "tests/adaptor/PortwiseWindowSupport.h"

using namespace adaptortest;

namespace {

// Builds the window but does not run Form_Load, so the tests see the state the constructor leaves.
// The recorder is declared before the window and so is in place while the window is built and
// until it is destroyed.
class PortwiseLayout : public ::testing::Test {
protected:
    MsgBoxRecorder boxes;
    Frm_Portwise window{kFast};
};

// The text a control shows: a frame's title, a button's or label's caption.
QString captionOf(QWidget* w) {
    // QAbstractButton covers push buttons and radio buttons alike. A control of a type not handled
    // here yields the placeholder, so the comparison fails with a readable text instead of passing
    // unnoticed.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return QStringLiteral("<no caption>");
}

TEST_F(PortwiseLayout, ControlsCarryTheirCaptions) {
    // Captions are compared as stored: the "&" that marks a shortcut key and the trailing space in
    // "Send " are part of the expected text.
    const std::vector<std::pair<QString, QString>> captions{
        {"Label2", "QVX-TL770MX V1.0.0"},
        {"Label4", "Release Date : 03/30/2009"},
        {"Label1", "PORTWISE for QVX - TL770MX"},
        {"Frame1", "COM &PORT"},
        {"Label3", "Port"},
        {"Cmd_SaveConfig", "&Save Config into Flash"},
        {"Frame2", "RS-232 &Baudrate (bps)"},
        {"Hspeed_0", "1200"},
        {"Hspeed_1", "2400"},
        {"Hspeed_2", "4800"},
        {"Hspeed_3", "9600"},
        {"Hspeed_4", "19200"},
        {"Hspeed_5", "38400"},
        {"Hspeed_6", "57600"},
        {"Hspeed_7", "115200"},
        {"Frame4", "Ignore &DSR"},
        {"FCTRL_0", "YES"},
        {"FCTRL_1", "NO"},
        {"Frame3", "Ignore &CTS"},
        {"CCTRL_0", "YES"},
        {"CCTRL_1", "NO"},
        {"CmdSend", "Send "},
        {"Frame5", "Mode"},
        {"OPT_Mode_0", "Primary / Secondary"},
        {"OPT_Mode_1", "Secondary only"},
        {"Frame6", "Discovery Slot"},
        {"Opt_Dis_0", "One"},
        {"Opt_Dis_1", "Six"},
        {"Frame7", "Discovery Time(Sec)"},
        {"OPT_DTime_0", "1"},
        {"OPT_DTime_1", "2"},
        {"OPT_DTime_2", "3"},
        {"OPT_DTime_3", "4"},
        {"OPT_DTime_4", "5"},
        {"OPT_DTime_5", "6"},
        {"Send_D", "Send "},
        {"Frame8", "Primary Protocol"},
        {"Opt_PP_0", "IrComm 9-wire"},
        {"Opt_PP_1", "IrLPT"},
        {"Opt_PP_2", "OBEX Transport"},
        {"Opt_PP_3", "IrSocket"},
        {"Send_P", "Send "},
        {"StatusBar1_Panel1", "Communication Setting Tool for QVX-TL770MX"},
        {"StatusBar1_Panel4", "Quenvax"},
    };
    for (const auto& [name, caption] : captions) {
        // The search by object name goes through all levels of children, so it finds controls on
        // any tab, but it does not check which tab a control is on.
        QWidget* w = window.findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        EXPECT_EQ(captionOf(w), caption) << name.toStdString();
    }
    EXPECT_EQ(window.objectName(), QStringLiteral("Frm_Portwise"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Communication Setting for QVX-TL770MX"));
    EXPECT_EQ(window.findChild<QLabel*>("Picture1")->pixmap().size(), QSize(255, 50));
    for (const char* picture : {"Image1", "Image2", "Image3"}) EXPECT_NE(window.findChild<QLabel*>(picture), nullptr);
}

TEST_F(PortwiseLayout, WindowStartsOnTheHostTabWithNothingChosenAndEverythingEnabled) {
    // At 15 twips to the pixel, 8115 / 15 = 541 and 7290 / 15 = 486.
    EXPECT_EQ(window.size(), QSize(541, 486));  // 8115 x 7290 twips
    ASSERT_EQ(window.SSTab1->count(), 3);
    EXPECT_EQ(window.SSTab1->tabText(0), QStringLiteral("Host Settings"));
    EXPECT_EQ(window.SSTab1->tabText(1), QStringLiteral("Discovery Timing Settings"));
    EXPECT_EQ(window.SSTab1->tabText(2), QStringLiteral("Primary Protocol Settings"));
    EXPECT_EQ(window.SSTab1->currentIndex(), 0);
    // The port frame is on no tab, so it shows whichever tab is chosen.
    EXPECT_EQ(window.Frame1->parentWidget(), &window);

    // Row i holds port i + 1. choosePort in the window tests relies on this when it picks row port
    // - 1.
    ASSERT_EQ(window.Cmb_Port->count(), 255);
    EXPECT_EQ(window.Cmb_Port->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(window.Cmb_Port->itemText(254), QStringLiteral("255"));
    EXPECT_EQ(window.Cmb_Port->currentText(), QStringLiteral("1"));
    EXPECT_FALSE(window.Cmb_Port->isEditable());

    for (const OptionGroupName& g : kOptionGroups)
        for (int i = 0; i < g.count; ++i) {
            // The name is built from group and index, "Hspeed_0" for instance. isEnabled also
            // takes the parents into account, so a disabled frame or tab page would fail the check
            // below too.
            auto* option = window.findChild<QRadioButton*>(QStringLiteral("%1_%2").arg(QLatin1String(g.name)).arg(i));
            ASSERT_NE(option, nullptr);
            EXPECT_FALSE(option->isChecked()) << option->objectName().toStdString();
            EXPECT_TRUE(option->isEnabled()) << option->objectName().toStdString();
        }
    // isHidden rather than isVisible: the window is not shown in this test, so isVisible would be
    // false for all its controls, while isHidden tells those hidden on their own account.
    EXPECT_TRUE(window.OPT_DTime[5]->isHidden());
    EXPECT_TRUE(window.Opt_PP[3]->isHidden());
    EXPECT_TRUE(window.Txt_Result->toPlainText().isEmpty());
    // Filling the port list is not a port choice: nothing was opened or shown.
    EXPECT_FALSE(window.Comm1.isOpen());
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(PortwiseLayout, OpenPortListShowsAScreenfulOfPortsNotAll255) {
    window.show();
    // The popup's size is read below, so the window has to be on the screen before the list opens.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Cmb_Port->showPopup();
    QAbstractItemView* list = window.Cmb_Port->view();
    ASSERT_TRUE(list->isVisible());
    // sizeHintForRow gives -1 when there is no such row; the assertion keeps such a value, or
    // zero, out of the division.
    const int rowHeight = list->sizeHintForRow(0);
    ASSERT_GT(rowHeight, 0);
    // The division rounds down, so a row that is partly visible does not count. The bounds are a
    // range because row height and frame depend on the widget style.
    const int rowsShown = list->viewport()->height() / rowHeight;
    EXPECT_GE(rowsShown, 8);
    EXPECT_LE(rowsShown, 12);
    window.Cmb_Port->hidePopup();
}

TEST_F(PortwiseLayout, DisableAndEnableTouchOnlyTheSettingControlsAndKeepHiddenOptionsHidden) {
    window.DISABLE_FRAME();
    // The list holds Frame2 to Frame8 but not Frame1. A disabled frame makes the options inside it
    // report disabled as well, so this loop proves the effect on each control, not that each was
    // switched off by itself.
    for (const QString& name : settingControlNames())
        EXPECT_FALSE(window.findChild<QWidget*>(name)->isEnabled()) << name.toStdString();
    // The port list has to stay usable while the settings are off, since choosing a port is how
    // the user starts another probe.
    EXPECT_TRUE(window.Frame1->isEnabled());
    EXPECT_TRUE(window.Cmb_Port->isEnabled());
    EXPECT_TRUE(window.SSTab1->isEnabled());
    EXPECT_TRUE(window.Txt_Result->isEnabled());

    // An option reports enabled again only when its frame is enabled too, so both have to be
    // switched back.
    window.ENABLE_FRAME();
    for (const QString& name : settingControlNames())
        EXPECT_TRUE(window.findChild<QWidget*>(name)->isEnabled()) << name.toStdString();
    // Enabling and showing are separate states; the two options without a visible place must not
    // appear as a side effect.
    EXPECT_TRUE(window.OPT_DTime[5]->isHidden());
    EXPECT_TRUE(window.Opt_PP[3]->isHidden());
}

}  // namespace
