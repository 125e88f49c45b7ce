#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary program folder, settings store and port map for one test; everything goes back
// to the defaults when it ends.
class TempEnvironment {
public:
    TempEnvironment();
    ~TempEnvironment();

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    // Writes a file into the program folder; returns its path.
    QString writeFile(const QString& name, const QByteArray& contents) const;

private:
    QTemporaryDir dir_;
};

// Reads a fixture from tests/data.
QByteArray readTestData(const QString& name);
