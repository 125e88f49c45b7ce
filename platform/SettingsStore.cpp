/*
 * Reads and writes text settings by section and key in one INI file, whose path follows from the
 * application title or from an explicit file. Title, file and failure flag form one shared record,
 * so the title or file must be set before the first access meant to use it. SaveSetting merely
 * returns whether the write worked; ReportSettingsSave takes such a result and chooses between a
 * message box and the log.
 */
#include "platform/SettingsStore.h"

#include <QSettings>
#include <QStandardPaths>

#include "platform/MsgBox.h"

namespace platform {
namespace {
struct StoreChoice {
    QString title = QStringLiteral("ZR Kestrix");
    QString file;  // set by tests
    bool failureTold = false;  // the user has seen SettingsNotSavedText since the last good save
};
StoreChoice& choice() {
    static StoreChoice c;
    return c;
}
}  // namespace

void setSettingsApplication(const QString& title) {
    choice().title = title;
    // Another store starts afresh: its first failed save is told even if the previous store's was.
    choice().failureTold = false;
}
void setSettingsFile(const QString& path) {
    choice().file = path;
    choice().failureTold = false;
}

QString settingsFilePath() {
    if (!choice().file.isEmpty()) return choice().file;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The title names both folder and file, as in "ZR Kestrix/ZR Kestrix.ini".
    return base + '/' + choice().title + '/' + choice().title + QStringLiteral(".ini");
}

// A fresh QSettings per call: the store is small, every write is synced at once, and two
// programs (or a test and the program) never see a stale cache.
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(section);
    const QVariant v = s.value(key);
    // A key saved with an empty text is valid and returns that empty text; only a missing key
    // gives the default.
    return v.isValid() ? v.toString() : defaultValue;
}

bool SaveSetting(const QString& section, const QString& key, const QString& value) {
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(section);
    s.setValue(key, value);
    s.endGroup();
    s.sync();
    // Asked after sync(), because setValue alone changes memory and a write error shows up only
    // once the file is written.
    return s.status() == QSettings::NoError;
}

QString SettingsNotSavedText() {
    return QStringLiteral("The settings could not be saved: %1 cannot be written.").arg(settingsFilePath());
}

bool ReportSettingsSave(bool saved, SettingsReport how) {
    if (saved) {
        choice().failureTold = false;
        return true;
    }
    if (how == SettingsReport::Message && !choice().failureTold) {
        // Set before the box opens, so a failure reported while the user reads it goes to the log
        // instead of a second box.
        choice().failureTold = true;
        MsgBox(SettingsNotSavedText());
    } else {
        qWarning("%s", qUtf8Printable(SettingsNotSavedText()));
    }
    return false;
}

void DeleteSetting(const QString& section, const QString& key) {
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(section);
    if (key.isEmpty())
        s.remove(QString());
    else
        s.remove(key);
    s.endGroup();
    s.sync();
}

bool HasSetting(const QString& section, const QString& key) {
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(section);
    return s.contains(key);
}

QStringList SettingKeys(const QString& section) {
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.beginGroup(section);
    // Lists keys directly in the section; those in groups nested below it are left out.
    return s.childKeys();
}

}  // namespace platform
