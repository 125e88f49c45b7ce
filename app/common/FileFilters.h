#pragma once
#include <QString>

// The file kinds the program's open and save dialogs offer, as "description|pattern" pairs.
// A save through one of them ends in its extension (platform::ShowFileDialog), so the open
// dialog for the same kind lists the file again.
namespace FileFilters {

inline const QString Ucf = QStringLiteral("Unified Configuration File (*.ucf)|*.ucf");
inline const QString EepromUcf = QStringLiteral("EEPROM Data Files (*.ucf)|*.ucf");
inline const QString Csv = QStringLiteral("Comma Separated Value File (*.csv)|*.csv");
inline const QString Datalog = QStringLiteral("Datalog Files (*.dfg)|*.dfg");
inline const QString DatalogData = QStringLiteral("Datalog Data Files (*.dfg)|*.dfg");
inline const QString Spool = QStringLiteral("Spooled Data Files (*.spl)|*.spl");
inline const QString TorqueProfile = QStringLiteral("Torque Profile Data Files (*.tpd)|*.tpd");
inline const QString TorqueReference = QStringLiteral("Torque Profile Reference Files (*.trf)|*.trf");
inline const QString Program = QStringLiteral("Tazmek ZR Upgrade (*.zr;*.zrp)|*.zr;*.zrp");
inline const QString Language = QStringLiteral("Tazmek ZR Upgrade (*.lang)|*.lang");

}  // namespace FileFilters
