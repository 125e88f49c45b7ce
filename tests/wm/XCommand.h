#pragma once
// Runs one of the X server's command-line tools (xprop, xwininfo, xdotool) against the display the
// tests run on, and gives what it printed; a tool that fails fails the test.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

inline QString RunXCommand(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << " failed: "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}
