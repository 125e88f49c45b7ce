#pragma once
#include <QIODevice>
#include <QString>
#include <QStringList>

// The configuration report (.csv): the sections written after the report loader has re-read
// the saved configuration file (ConfigReport::LoadConfigForReport). They read ReportImage,
// OptionCardType, ReportHasZRTModule and the option-card settings the loader left, the version
// codes and texts, and the nameplate and notes texts held in memory.
//
// Rows are Windows-1252 text ending in CR LF; items are separated by commas, texts are quoted
// (CsvCells), numbers bare with a decimal point. Fixed English texts, whatever the language.
namespace ConfigurationCsv {

// A report being written. Items gather on the current line until endRow; a row left open (a
// label whose value has no text) is continued by the next row's items.
class CsvWriter {
public:
    explicit CsvWriter(QIODevice& out) : out_(out) {}
    CsvWriter& text(const QString& t);     // one of the report's own labels or values
    CsvWriter& foreign(const QString& t);  // a text from the actuator or a file
    CsvWriter& number(double value);
    void endRow();
    // Writes a line still open (a last label without its value).
    void finish();

private:
    QIODevice& out_;
    QStringList items_;
};

// "File Name" and the file's name without folder.
void WriteFileNameRow(CsvWriter& csv, const QString& fileTitle);
void WriteVersionReport(CsvWriter& csv);
void WriteConfigReport(CsvWriter& csv);
void WriteOptionReport(CsvWriter& csv);
void WriteNameplateReport(CsvWriter& csv);

// The number texts of the report: whole numbers without a point, fractions with a point and a
// leading zero, at most 15 significant digits.
QString NumberText(double value);

}  // namespace ConfigurationCsv
