// ZRKESTRIX starts with its shipped resources, shows the main menu and ends when it closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include "app/common/Language.h"
#include "app/common/PageOpenFlags.h"
#include "app/session/ProgramStart.h"
#include "app/session/frmMenuPage.h"
#include "platform/ProgramFolder.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {

TEST(ProgramStart, MenuShowsTheTitleLineAndClosingItEndsTheEventLoop) {
    TempEnvironment env;
    // The delivered user file holds no users and nothing is remembered: the menu shows.
    MsgBoxRecorder boxes;
    platform::setProgramFolder(QStringLiteral(ZR_PROGRAM_FOLDER));

    QPointer<frmMenuPage> menu = StartProgram();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("Tazmek ZR-KESTRIX"));
    EXPECT_EQ(menu->lblmenu->text(), language::LangText[0]);
    EXPECT_FALSE(menu->lblmenu->text().isEmpty());
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('\n').toStdString();

    QTimer::singleShot(50, menu, &QWidget::close);
    QTimer watchdog;  // a menu that does not end the program fails instead of hanging
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QApplication::exit(99); });
    watchdog.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(PageOpenFlags::MenuPageOpen);
}

TEST(ProgramStart, ExecutableStartsOffscreenAndRuns) {
    TempEnvironment env;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), env.filePath(QStringLiteral("config")));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZR_PROGRAM_FOLDER) + QStringLiteral("/ZRKESTRIX"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Still up after a while: it started and sits in its event loop.
    EXPECT_FALSE(program.waitForFinished(1500)) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished(5000);
}

}  // namespace
