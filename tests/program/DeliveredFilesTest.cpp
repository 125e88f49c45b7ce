// The build's copy of the delivered files into the program folder: every build brings the
// language file and the help pages up to date, but the user file, which the program writes, is
// delivered only where none exists. The test runs the build's own copy step on a folder of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString kResources = QStringLiteral(ZR_RESOURCES_DIR);

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One build's copy step into programFolder.
void build(const QString& programFolder) {
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(ZR_CMAKE_COMMAND),
                {QStringLiteral("-DSOURCE_DIR=") + kResources, QStringLiteral("-DPROGRAM_FOLDER=") + programFolder,
                 QStringLiteral("-P"), QStringLiteral(ZR_RESOURCE_COPY_SCRIPT)});
    ASSERT_TRUE(cmake.waitForFinished(60000));
    ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAll().toStdString();
}

TEST(DeliveredFiles, ASecondBuildKeepsAChangedUserFileAndRefreshesTheRest) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("bin"));
    const QString users = folder + QStringLiteral("/userdat.zrp");
    const QString language = folder + QStringLiteral("/english.txt");

    build(folder);
    ASSERT_EQ(contents(users), contents(kResources + QStringLiteral("/userdat.zrp"))) << "a first build delivers it";
    ASSERT_EQ(contents(language), contents(kResources + QStringLiteral("/english.txt")));

    write(users, "the users created since\r\n");
    write(language, "an old language file\r\n");
    build(folder);
    EXPECT_EQ(contents(users), QByteArray("the users created since\r\n"));
    EXPECT_EQ(contents(language), contents(kResources + QStringLiteral("/english.txt")));

    ASSERT_TRUE(QFile::remove(users));
    build(folder);
    EXPECT_EQ(contents(users), contents(kResources + QStringLiteral("/userdat.zrp")))
        << "delivered again where none is";
}

}  // namespace
