/*
 * Ties each page key to the window class that serves it, so a page can be opened by key without
 * the opener including that window's header. An entry also fixes how its page is built: the
 * virtual nameplate, test, Corchat and setting tool pages go through modalPage, the others through
 * modelessPage. The setting tool explorer stands outside this table and gets a handler of its own,
 * because it has to be refreshed and enabled before it runs.
 */
#include "app/pages/PageRegistry.h"

#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmVirtualNameplate.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/frmDatalog.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/monitor/frmCorchat.h"
#include "app/pages/monitor/frmDoctor.h"
#include "app/pages/monitor/frmSpool.h"
#include "app/pages/monitor/frmTest.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmSettingTool.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "app/pages/settingtool/frmVeskSettingTool.h"
#include "app/session/Pages.h"

void RegisterPages() {
    using Pages::Page;
    Pages::registerPage(Page::Configure, Pages::modelessPage<frmConfigure>());
    Pages::registerPage(Page::VirtualNameplate, Pages::modalPage<frmVirtualNameplate>());
    Pages::registerPage(Page::ZRT, Pages::modelessPage<frmZRT>());
    Pages::registerPage(Page::Datalog, Pages::modelessPage<frmDatalog>());
    Pages::registerPage(Page::TorqueProfile, Pages::modelessPage<frmTorqueProfile>());
    Pages::registerPage(Page::Spool, Pages::modelessPage<frmSpool>());
    Pages::registerPage(Page::Test, Pages::modalPage<frmTest>());
    Pages::registerPage(Page::Doctor, Pages::modelessPage<frmDoctor>());
    Pages::registerPage(Page::Corchat, Pages::modalPage<frmCorchat>());
    Pages::registerPage(Page::Software, Pages::modelessPage<frmSoftware>());
    Pages::registerPage(Page::Trevolant, Pages::modelessPage<frmTrevolant>());
    Pages::registerPage(Page::Corvasc, Pages::modelessPage<frmCorvasc>());
    Pages::registerPage(Page::Modbus, Pages::modelessPage<frmModbus>());
    Pages::registerPage(Page::Profibus, Pages::modelessPage<frmProfibus>());
    Pages::registerPage(Page::Devicenet, Pages::modelessPage<frmDevicenet>());
    Pages::registerPage(Page::SettingTool, Pages::modalPage<frmSettingTool>());
    Pages::registerPage(Page::VeskOption, Pages::modelessPage<frmVeskOption>());

    // The explorer always opens on the tool's state as read now, whichever link reached the tool
    // (a window left disabled, or showing nothing read, helps no one).
    Pages::setSettingToolExplorer([](QWidget* parent, bool /*refreshFirst*/) {
        // The explorer lives on the stack and exec() blocks until it closes, so each opening
        // starts from a new window that is destroyed when the handler returns. The refresh and the
        // enabling must come before exec(): code after it runs once the window has closed.
        frmVeskSettingTool explorer(parent);
        explorer.cmdRefresh_Click();
        explorer.EnableStatus(true);
        explorer.exec();
    });
}
