#include "app/session/ExecuteAutoLogin.h"

#include "app/common/CommDef.h"
#include "app/links/Comms.h"
#include "app/comms/CommsLinks.h"
#include "app/session/ConnectSettings.h"
#include "app/session/RememberedLogin.h"
#include "app/common/UserDefs.h"
#include "platform/SettingsStore.h"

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

    CommDef::LinkMode = std::int16_t(ClampConnectMode(*mode));
    UserDefs::CurrentUserType = type;
    UserDefs::LoggedInUser = name;
    CommDef::ConnectChan = std::int16_t(ClampConnectChan(*chan));
    // The modem's serial link window initialises the modem as it loads.
    if (CommDef::LinkMode == 2)
        if (auto* window = Comms::window()) window->show();
    CommDef::ConnectMode = CommDef::LinkMode;
    return true;
}
