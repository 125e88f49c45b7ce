#pragma once
#include <QString>
#include <QStringList>
#include <utility>

// The per-application settings store: one INI file per program title, one group per section.
// Every value is text, as the program has always stored it; readers convert.
namespace platform {

// Chooses the store of a program by its title ("ZR Kestrix" for the main program). The file is
// <user config folder>/<title>/<title>.ini.
void setSettingsApplication(const QString& title);
// Points the store at a file of its own (tests use a temporary folder). Empty: back to default.
void setSettingsFile(const QString& path);
QString settingsFilePath();

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = QString());
// Stores a value and writes the store out at once. False when the store could not be written
// (a folder or file the user may not write, a full disk): the value is then not kept.
bool SaveSetting(const QString& section, const QString& key, const QString& value);
// The one message a user action that saved settings shows when the store could not be written.
QString SettingsNotSavedText();

// How an action that saved settings tells of a store that could not be written. A change the user
// made (a click, a typed value, OK) shows SettingsNotSavedText once for the whole action; a save
// the program makes by itself (loading a window, closing, ending, remembering a file's folder)
// writes it to the log. The store is one file, so once the user has been told, further failures
// go to the log until a save succeeds again or the store is pointed elsewhere: a box that saves
// at every key stroke gives one message, not one per key.
enum class SettingsReport { Message, Log };
// Reports the outcome of one action's saves (saved: every value was kept) by that rule; returns saved.
bool ReportSettingsSave(bool saved, SettingsReport how);

// The values one action saves: each one is tried, and a failure of any is remembered, so the
// action reports once for all of them.
class SettingsBatch {
public:
    explicit SettingsBatch(QString section) : section_(std::move(section)) {}
    SettingsBatch& save(const QString& key, const QString& value) {
        saved_ = SaveSetting(section_, key, value) && saved_;
        return *this;
    }
    bool saved() const { return saved_; }

private:
    QString section_;
    bool saved_ = true;
};
// Deletes a whole section, or one value of it when key is given. A missing one is no error.
void DeleteSetting(const QString& section, const QString& key = QString());
bool HasSetting(const QString& section, const QString& key);
QStringList SettingKeys(const QString& section);

}  // namespace platform
