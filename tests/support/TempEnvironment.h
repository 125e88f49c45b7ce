#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary program folder, settings store, port map and registration store for one test;
// everything goes back to the defaults when it ends. The registration store is also named in
// the environment, as the stack library finds it that way; the variable's earlier value comes
// back at the end.
class TempEnvironment {
public:
    TempEnvironment();
    ~TempEnvironment();
    TempEnvironment(const TempEnvironment&) = delete;
    TempEnvironment& operator=(const TempEnvironment&) = delete;

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    // Writes a file into the program folder; returns its path.
    QString writeFile(const QString& name, const QByteArray& contents) const;

private:
    QTemporaryDir dir_;
    bool registryWasSet_ = false;
    QByteArray registryBefore_;
};

// Reads a fixture from tests/data.
QByteArray readTestData(const QString& name);
