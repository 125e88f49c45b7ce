#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's text files (language file, user file, configuration files, reports) are in the
// Windows ANSI code page 1252 with CR LF line ends. This is the one place that converts.
namespace platform {

QString fromAnsi(const QByteArray& bytes);
// Characters that code page 1252 cannot hold become '?'.
QByteArray toAnsi(const QString& text);

// Splits file contents into lines. CR LF ends a line; a lone CR or LF does too, so a file edited
// on Linux still reads. A last line without an end is a line; an empty file has none.
QStringList splitAnsiLines(const QByteArray& bytes);

}  // namespace platform
