#include "app/session/ExecuteAutoLogin.h"

#include "app/common/CommDef.h"
#include "app/comms/LinkState.h"
#include "app/links/Comms.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkTransport.h"
#include "app/session/ConnectSettings.h"
#include "app/session/LinkWindows.h"
#include "app/session/RememberedLogin.h"
#include "app/common/UserDefs.h"
#include "platform/SettingsStore.h"

namespace {

// The session state that the automatic log-in sets, kept to be put back when the link fails.
struct Session {
    QString user, type;
    std::int16_t linkMode, connectMode, connectChan;
    bool usbIrdaMode;

    static Session now() {
        return {UserDefs::LoggedInUser, UserDefs::CurrentUserType, CommDef::LinkMode, CommDef::ConnectMode,
                CommDef::ConnectChan, CommDef::UsbIrdaMode};
    }
    void restore() const {
        UserDefs::LoggedInUser = user;
        UserDefs::SetSessionType(type);
        CommDef::LinkMode = linkMode;
        CommDef::ConnectMode = connectMode;
        CommDef::ConnectChan = connectChan;
        CommDef::UsbIrdaMode = usbIrdaMode;
    }
};

// The serial link on the stored port; false (and no link window) when the port cannot be opened.
bool openSerialLink() {
    const LinkTransport* link = CommsLinks::serialLink();
    if (link && link->portOpen()) return true;
    LinkWindows::unloadSerialWindow();
    return false;
}

// Brings up the link that the stored connection choice names, as a log-in with that choice does:
// the IrDA link window with its stack for serial IrDA; the serial link window for the modem
// (shown, with its dial panel; its load initialises the modem) and for the USB IrDA adaptor
// (unseen, with the line settings of the stored adaptor option). False when that link cannot
// be brought up.
bool bringUpStoredLink(int choice) {
    using namespace CommDef;
    LinkWindows::unloadSerialWindow();
    LinkWindows::unloadIrDAWindow();
    LinkState::Clear();
    ConnectMode = std::int16_t(choice);
    switch (choice) {
    case 1:
        LinkMode = 1;
        return LinkWindows::startIrDALink();
    case 2:
        LinkMode = 2;
        UsbIrdaMode = false;
        if (!openSerialLink()) return false;
        if (Comms* window = LinkWindows::loadedSerialWindow()) window->show();
        return true;
    case 3: {
        LinkMode = 2;
        UsbIrdaMode = true;
        if (!openSerialLink()) return false;
        // The log-in window would select the adaptor option of the stored number.
        const QString lineSettings = LinkWindows::UsbIrdaLineSettings(ConnectSettings::StoredDongleType());
        if (Comms* window = LinkWindows::loadedSerialWindow(); window && !lineSettings.isEmpty())
            window->setLineSettings(lineSettings);
        return true;
    }
    default:
        LinkMode = 0;
        return true;
    }
}

}  // namespace

bool AutoLogin() {
    using namespace ConnectSettings;

    const std::optional<int> remember = ReadNumber(kRemember, kDefaultRemember);
    if (remember != 1) return false;
    // A number value that holds no number ends the automatic log-in.
    const std::optional<int> mode = ReadNumber(kConnectMode, kDefaultConnectMode);
    const std::optional<int> chan = ReadNumber(kConnectChan, kDefaultConnectChan);
    if (!mode || !chan) return false;
    const QString type = platform::GetSetting(kSection, kCurrentUserType, kDefaultUserType);
    const QString name = platform::GetSetting(kSection, kOperatorName, kDefaultOperatorName);
    if (!RememberedLogin::UserFileStillHolds(name, type, StoredVerifier())) return false;

    const Session before = Session::now();
    UserDefs::LoggedInUser = name;
    UserDefs::SetSessionType(type);
    CommDef::ConnectChan = std::int16_t(ClampConnectChan(*chan));
    if (bringUpStoredLink(ClampConnectMode(*mode))) return true;
    before.restore();
    return false;
}
