#pragma once
#include <QString>
#include <optional>

#include "app/session/RememberedLogin.h"

// The section "User Information" of the settings store: the log-in window's choices and the
// remembered log-in, which outlive the program. Every value is text; numbers are decimal. The
// value names, defaults and ranges are kept here and nowhere else.
namespace ConnectSettings {

inline const QString kSection = QStringLiteral("User Information");

inline const QString kRemember = QStringLiteral("Remember Last User Name & Password");  // 0 or 1
inline const QString kConnectMode = QStringLiteral("ConnectMode");  // 0 off-line .. 3 USB IrDA
inline const QString kDongleType = QStringLiteral("Dongle Type");   // 1 or 2
inline const QString kConnectChan = QStringLiteral("ConnectChan");  // COM port 1 to 30
inline const QString kCurrentUserType = QStringLiteral("CurrentUserType");
inline const QString kOperatorName = QStringLiteral("OperatorName");
inline const QString kOperatorNameIndex = QStringLiteral("OperatorNameIndex");  // entry of the user list
// The remembered log-in's verifier (RememberedLogin); empty when nothing may log in by itself.
inline const QString kOperatorPassword = QStringLiteral("OperatorPassword");

inline constexpr int kDefaultRemember = 0;
inline constexpr int kDefaultConnectMode = 1;
inline constexpr int kDefaultDongleType = 1;
inline constexpr int kDefaultConnectChan = 4;
inline constexpr int kDefaultNameIndex = 0;
inline const QString kDefaultUserType = QStringLiteral("End User");
inline const QString kDefaultOperatorName = QStringLiteral(" ");

inline constexpr int kLowestConnectMode = 0, kHighestConnectMode = 3;
inline constexpr int kLowestDongleType = 1, kHighestDongleType = 2;
inline constexpr int kLowestConnectChan = 1, kHighestConnectChan = 30;

// A stored number: the default when the value is missing, nothing when it holds no number.
std::optional<int> ReadNumber(const QString& key, int defaultValue);

// The stored choices as the log-in window's load uses them: a value that holds no number reads
// as its default, and a number outside its range is brought to the nearest end of it.
bool StoredRemember();
int StoredConnectMode();
int StoredDongleType();
int StoredConnectChan();
// An entry of a list of entryCount entries (0 when the list is empty).
int StoredNameIndex(int entryCount);
QString StoredVerifier();

int ClampConnectMode(int mode);
int ClampConnectChan(int chan);

// The single values that the log-in window's handlers write at once; false when not kept.
bool SaveConnectMode(int mode);
bool SaveDongleType(bool dongle1Selected);  // 1 when optDongle(1) is selected, else 2
bool SaveConnectChan(int chan);

// What the settings save reads of the log-in window.
struct WindowChoices {
    int selectedMode = -1;         // the selected optMode button; -1 when none is
    bool remember = false;         // chkRemember
    bool dongle1Selected = false;  // optDongle(1)
    int nameIndex = -1;            // the selected cboName entry; -1 when none is
    // The user whose password check passed since the window's load (or whose remembered log-in
    // the window still holds): the only user whose log-in may be remembered.
    std::optional<RememberedLogin::Identity> verifiedUser;
};

// The settings save: runs once per load of the log-in window (SessionState::ConnectSettingsSaved)
// and stores the choices. A USB IrDA choice leaves ConnectMode 2 with UsbIrdaMode set and is
// stored as 3. The remembered log-in is written only while remembering; a wizard session and a
// session without a verified user leave an empty verifier, so AutoLogin refuses them. False when
// a value could not be kept (every value is still tried); true when already saved for this load.
bool SaveConnectSettings(const WindowChoices& choices);

}  // namespace ConnectSettings
