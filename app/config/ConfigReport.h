#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <span>

class QIODevice;

// Re-reads a configuration file for the configuration report: the image goes into ReportImage
// (EEPROMImage is left alone), the option lines into the option-card settings, and the option
// card found into OptionCardType and ReportHasZRTModule (GetAndSaveSettings).
namespace ConfigReport {

// Reads the file at path. For its "DATIM" line a row "","Date File Extracted","<date text>"
// (CR LF ended) is appended to reportFile, the report being written. Also sets IsZRTActuator
// (a "ZRT_5" line), ActuatorSoftwareVersion ("MAIN_SW") and the option-card settings the file
// names; the slot words, OptionSoftwareVersion, ImageSoftwareVersion and the generation codes
// are not touched. A file that cannot be read gives false and changes nothing; the report
// command reports it.
bool LoadConfigForReport(const QString& path, QIODevice& reportFile);

// Stores the hex pairs after the line's first TAB into ReportImage from index start. Unlike the
// configuration loader, a line with nothing after its key is skipped silently, and a value may
// run on past 511 up to index 1000.
void ParseReportHexLine(const QString& line, int start);
void ParseReportHexLine(const QString& line, int start, std::span<std::uint8_t> target);

}  // namespace ConfigReport
