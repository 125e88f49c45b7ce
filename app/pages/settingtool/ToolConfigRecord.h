#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "app/common/EEPromDatDefs.h"

// The configuration record that carries a configuration into a setting-tool slot, and what the
// tool's version text decides about the files made from it.
namespace ToolConfigRecord {

inline constexpr int kRecordLength = 535;
inline constexpr int kBlockLength = 131;  // block number, 128 image bytes, CRC low and high
inline constexpr int kFirstBlockOffset = 11;

// The 535-byte record: "CONF", 0, slot, "D", the four version characters, then for each
// 128-byte quarter of the image its number, its bytes and the CRC of those 128 bytes (low byte
// first). Empty when the version has fewer than four characters (the record cannot take it).
QByteArray FormatEEpromForST(int slot, const QString& version, const EEPromDatDefs::Image& image);

// The version a record carries: "NONE" for an empty one.
QString RecordVersion(const QString& imageSoftwareVersion);

// The datalog format a version gives: false (small) for "V101", "V102", "V103"; true (big) for
// the versions beginning "VU", "V2", "VM", "V3", "V4", "V5"; nothing for any other text (the
// format stays as it was).
std::optional<bool> BigDatalogOf(const QString& version);

// The main software generation a version gives: 1 "V101", 2 "V102", 3 "V103", 4 for the big
// datalog versions, else 0.
int SoftwareTypeOf(const QString& version);

// The configuration file saved beside a datalog file: the same path with ".ucf" as its suffix
// ("log" gives "log.ucf", "a.b/log.dfg" gives "a.b/log.ucf").
QString UcfPathBeside(const QString& path);

}  // namespace ToolConfigRecord
