#pragma once
#include <QString>
#include <QStringList>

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
// Deletes a whole section, or one value of it when key is given. A missing one is no error.
void DeleteSetting(const QString& section, const QString& key = QString());
bool HasSetting(const QString& section, const QString& key);
QStringList SettingKeys(const QString& section);

}  // namespace platform
