#pragma once
#include <QString>

// Cells of the comma-separated reports: a text between double quotes, with a double quote inside
// it doubled. A text that comes from an actuator or a file (not one of the report's own labels)
// and starts with =, +, - or @ gets a leading apostrophe, so that a spreadsheet shows it as text
// instead of running it as a formula.
namespace CsvCells {

QString Quoted(const QString& text);
QString QuotedForeign(const QString& text);

}  // namespace CsvCells
