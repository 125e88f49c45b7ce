// The zrsim command's own help: every peer and option on one line of its own, and the same list
// on a wrong option.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace {

// What one run of the command left behind. The exit code stays -1 when the run did not finish, so
// it matches neither of the codes the tests expect.
struct ZrsimRun {
    int exitCode = -1;
    QString out, err;
};

ZrsimRun zrsim(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(ZR_ZRSIM), arguments);
    ZrsimRun run;
    // Covers a command that could not be started as well as one that hangs. After the kill the
    // second wait lets the process end before the QProcess is destroyed.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(ZrsimCommand, HelpListsEveryPeerAndOptionOnALineOfItsOwn) {
    const ZrsimRun help = zrsim({QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0) << help.err.toStdString();
    const QStringList lines = help.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const char* name : {"actuator", "tool", "modem", "adaptor", "irda", "--version", "--valve-alarm", "--part-turn",
                             "--network-cards", "--positioner", "--fieldbus", "--fault", "--pace", "--help"}) {
        // The blank after the name keeps a longer name with the same beginning from matching.
        const QString start = QStringLiteral("  ") + QLatin1String(name) + QLatin1Char(' ');
        // A name alone is not enough: for "irda" the start is 7 characters, so the line needs at
        // least 18.
        const auto described = [&](const QString& line) { return line.startsWith(start) && line.size() > start.size() + 10; };
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), described), 1) << name << "\n" << help.out.toStdString();
    }
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("usage: zrsim")));

    const ZrsimRun wrong = zrsim({QStringLiteral("--no-such-option")});
    EXPECT_EQ(wrong.exitCode, 2);
    // The list goes to standard output when asked for, but to standard error after a wrong option.
    EXPECT_EQ(wrong.err, help.out) << "a wrong option shows the same list";
    EXPECT_TRUE(wrong.out.isEmpty()) << "no device path: nothing was started";
}

}  // namespace
