#pragma once
#include <QFile>
#include <QString>
#include <QStringList>

// The lines of a configuration file as saved, "DATIM" left out (it names the time of writing), so
// that two saves of one configuration compare equal; none when the file cannot be read.
inline QStringList SavedConfigurationLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("DATIM")); });
    return lines;
}
