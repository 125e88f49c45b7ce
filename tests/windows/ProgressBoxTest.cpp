// The boxes that report progress line by line show their latest line, however many came before:
// the log-in window's status box and the link windows' comms logs scroll to it, and a box the
// short link windows do not show is not shown in part.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include "app/comms/CommsLog.h"
#include "app/links/Comms.h"
#include "app/links/IrDAComms.h"
#include "app/session/frmConnect.h"
#include "platform/EventWait.h"
#include "tests/windows/WindowCatalogue.h"

namespace {

using windows::WindowSession;

QWidget* open(WindowSession& session, const QString& name) {
    for (const windows::WindowState& state : windows::Catalogue())
        if (state.name == name) return state.open(session);
    ADD_FAILURE() << "no window " << name.toStdString();
    return nullptr;
}

// The last line of a log box lies wholly inside its viewport.
void expectLastLineShown(QPlainTextEdit* log, const QString& lastLine) {
    // A burst of lines is drawn together once the box's redraw interval has passed.
    platform::PumpEvents(2000, [&] { return log->toPlainText().contains(lastLine); });
    QCoreApplication::processEvents();
    QTextBlock last = log->document()->lastBlock();
    while (last.text().trimmed().isEmpty() && last.previous().isValid()) last = last.previous();
    ASSERT_EQ(last.text(), lastLine);
    const QTextCursor end(last);
    const QRect line = log->cursorRect(end);
    EXPECT_GE(line.top(), 0) << log->objectName().toStdString();
    EXPECT_LE(line.bottom(), log->viewport()->height()) << log->objectName().toStdString();
}

void fill(CommsLog& log, int lines) {
    for (int i = 1; i <= lines; ++i) log.AppendText(QStringLiteral("Line %1 of the log").arg(i));
}

TEST(ProgressBoxes, TheSerialLinkLogScrollsToItsLatestLine) {
    WindowSession session;
    auto* window = static_cast<Comms*>(open(session, QStringLiteral("Comms-debug")));
    fill(window->log(), 120);
    expectLastLineShown(window->txtDecode, QStringLiteral("Line 120 of the log"));
}

TEST(ProgressBoxes, TheIrDALinkLogScrollsToItsLatestLine) {
    WindowSession session;
    auto* window = static_cast<IrDAComms*>(open(session, QStringLiteral("IrDAComms-debug")));
    fill(window->commsLog(), 120);
    expectLastLineShown(window->txtDecode, QStringLiteral("Line 120 of the log"));
}

// With the log hidden (Debug unticked), the short window ends above the log: no part of it shows.
TEST(ProgressBoxes, TheShortLinkWindowsShowNoPartOfTheirLog) {
    WindowSession session;
    for (const char* name : {"Comms", "IrDAComms"}) {
        QWidget* window = open(session, QLatin1String(name));
        auto* log = window->findChild<QPlainTextEdit*>(QStringLiteral("txtDecode"));
        ASSERT_NE(log, nullptr);
        EXPECT_GE(log->y(), window->height()) << name;
    }
}

TEST(ProgressBoxes, TheLogInStatusBoxScrollsToItsLatestLine) {
    WindowSession session;
    auto* window = static_cast<frmConnect*>(open(session, QStringLiteral("frmConnect-irda-log-in")));
    const auto lastLineShown = [window] {
        QCoreApplication::processEvents();
        const QWidget* viewport = window->scrStatus->viewport();
        const int bottom = window->lblStatus->mapTo(viewport, QPoint(0, window->lblStatus->height())).y();
        return bottom <= viewport->height() && window->lblStatus->width() <= viewport->width();
    };
    ASSERT_TRUE(window->lblStatus->text().endsWith(QStringLiteral("No such file or directory -2147467259")))
        << window->lblStatus->text().toStdString();
    EXPECT_TRUE(lastLineShown());
    // Far more lines than the box holds: it scrolls on to the last.
    for (int i = 0; i < 20; ++i) window->lblStatus->setText(window->lblStatus->text() + QStringLiteral("\r\nOne more line"));
    EXPECT_TRUE(lastLineShown());
    EXPECT_GT(window->scrStatus->verticalScrollBar()->maximum(), 0);
}

}  // namespace
