// The report viewer: caption by mode, copy, and printing to a PDF file.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "app/session/UserFile.h"
#include "app/common/UserDefs.h"
#include "app/session/ViewerReport.h"
#include "app/session/dlgFileViewer.h"
#include "platform/DateText.h"
#include "platform/Printing.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/PdfPages.h"
#include "tests/support/TempEnvironment.h"

namespace {

// Holds CRLF line ends and tabs on purpose. The text box gives its text back with plain \n, which
// is why comparisons split both sides into lines.
const QString kReport = QStringLiteral("Line one\r\nA\tB\tC\r\nLine three");

// The defaults describe a file that could not be read, so a missing printout fails the isPdf check
// instead of passing as a portrait page.
struct PdfFacts {
    bool isPdf = false;
    int pages = 0;
    bool landscape = false;  // of the first page
};

PdfFacts readPdf(const QString& path) {
    QFile file(path);
    PdfFacts facts;
    if (!file.open(QIODevice::ReadOnly)) return facts;
    const QByteArray pdf = file.readAll();
    facts.isPdf = pdf.startsWith("%PDF-");
    // Latin-1 maps every byte to one character, so the binary parts of the PDF cannot upset the
    // search.
    const QString text = QString::fromLatin1(pdf);
    facts.pages = PdfPageCount(pdf);
    // A MediaBox lists left, bottom, right and top. The first one found is used: for 0 0 842 595
    // the width 842 exceeds the height 595, so the page counts as landscape.
    const QRegularExpressionMatch box = QRegularExpression(
        QStringLiteral("/MediaBox\\s*\\[\\s*([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)")).match(text);
    if (box.hasMatch())
        facts.landscape = box.captured(3).toDouble() - box.captured(1).toDouble() >
                          box.captured(4).toDouble() - box.captured(2).toDouble();
    return facts;
}

// The viewer takes its text and mode from globals, so SetUp resets them and puts kReport in place
// before a case builds a viewer. Message boxes are answered from boxes.answers, and the print
// dialog is replaced by a hook that counts its calls and returns printPath; an empty path plays
// the cancelled dialog.
class FileViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ViewerReport::reset();
        UserDefs::reset();
        UserDefs::resetUserTable();
        GlobalsAndDefs::ViewerText = kReport;
        platform::setPrintHook([this](const platform::PrintRequest&) {
            ++printDialogs;
            return printPath;
        });
    }
    // The hook captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { platform::setPrintHook({}); }

    // Answers the print question with Yes and prints to the PDF file given.
    void printTo(dlgFileViewer& viewer, const QString& path) {
        // The path and the answer must be in place before the click, because the question and the
        // print hook both run inside it.
        printPath = path;
        boxes.answers.push_back(platform::MsgResult::Yes);
        QTest::mouseClick(viewer.findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
    }

    TempEnvironment env;
    MsgBoxRecorder boxes;
    QString printPath;
    int printDialogs = 0;
};

// Modes 7 and -1 have no caption of their own and fall back to the one of mode 0.
TEST_F(FileViewerTest, ShowsTheReportUnderTheCaptionOfItsMode) {
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "Data viewer"},         {1, "Configuration Files Comparison Results"}, {2, "Configuration File Viewer"},
        {3, "Datalog File Viewer"}, {4, "Compare EEPROM Data"},                    {7, "Data viewer"},
        {-1, "Data viewer"}};
    for (const auto& [mode, caption] : cases) {
        SCOPED_TRACE(mode);
        // The mode is set before the viewer is built, since the viewer keeps what it was opened
        // with.
        GlobalsAndDefs::ViewerMode = static_cast<std::int16_t>(mode);
        dlgFileViewer viewer;
        EXPECT_EQ(viewer.windowTitle(), QLatin1String(caption));
        auto* box = viewer.findChild<QPlainTextEdit*>(QStringLiteral("txtReport"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->toPlainText().split('\n'), kReport.split(QStringLiteral("\r\n")));
    }
}

// Only relative positions are checked, left to right and below the text, so the case holds
// whatever the font or style makes of the exact sizes.
TEST_F(FileViewerTest, ButtonsStandInOrderUnderTheText) {
    dlgFileViewer viewer;
    const QWidget* print = viewer.findChild<QPushButton*>(QStringLiteral("cmdPrint"));
    const QWidget* copy = viewer.findChild<QPushButton*>(QStringLiteral("cmdCopy"));
    const QWidget* done = viewer.findChild<QPushButton*>(QStringLiteral("OKButton"));
    const QWidget* text = viewer.txtReport;
    EXPECT_LT(print->x(), copy->x());
    EXPECT_LT(copy->x(), done->x());
    EXPECT_GT(copy->y(), text->geometry().bottom());
    for (const QWidget* w : {text, print, copy, done}) EXPECT_TRUE(viewer.rect().contains(w->geometry())) << w->objectName().toStdString();
}

TEST_F(FileViewerTest, CopyPutsTheBoxTextWithTheUsersEditsOnTheClipboard) {
    dlgFileViewer viewer;
    // The clipboard starts with other text, so a copy button that does nothing cannot pass.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    // Typing goes in at the cursor; moving it to the end makes the edit follow "Line three", which
    // the last check relies on.
    viewer.txtReport->moveCursor(QTextCursor::End);
    QTest::keyClicks(viewer.txtReport, QStringLiteral(" edited"));
    QTest::mouseClick(viewer.findChild<QPushButton*>(QStringLiteral("cmdCopy")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), viewer.txtReport->toPlainText());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("Line three edited")));
}

// Only mode 0 among these prints landscape. Mode 7 shares mode 0's caption but not its
// orientation: an unknown mode prints portrait.
TEST_F(FileViewerTest, PrintsToAPdfFileInTheOrientationOfItsMode) {
    const std::vector<std::pair<int, bool>> cases = {{0, true}, {1, false}, {3, false}, {7, false}};
    for (const auto& [mode, landscape] : cases) {
        SCOPED_TRACE(mode);
        GlobalsAndDefs::ViewerMode = static_cast<std::int16_t>(mode);
        dlgFileViewer viewer;
        const QString path = env.filePath(QStringLiteral("report%1.pdf").arg(mode));
        printTo(viewer, path);
        const PdfFacts pdf = readPdf(path);
        EXPECT_TRUE(pdf.isPdf);
        EXPECT_EQ(pdf.pages, 1);
        EXPECT_EQ(pdf.landscape, landscape);
    }
    // Four prints give four questions; an error box from any of them would raise the count.
    ASSERT_EQ(boxes.messages.size(), cases.size()) << "only the print questions";
    const platform::MsgBoxRequest& question = boxes.messages.front();
    EXPECT_EQ(question.text, QStringLiteral("Print report to default windows printer?"));
    EXPECT_EQ(question.title, QStringLiteral("Print Window?"));
    EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(question.icon, platform::MsgIcon::Question);
    // Buttons are counted from 0 here: Yes is 0 and No is 1.
    EXPECT_EQ(question.defaultButton, 1) << "No is the default";
}

// The page count depends on font and paper, so 300 lines are only required to need more than one
// page.
TEST_F(FileViewerTest, ALongReportRunsOverSeveralPages) {
    QStringList lines;
    for (int i = 1; i <= 300; ++i) lines << QStringLiteral("Line %1").arg(i);
    GlobalsAndDefs::ViewerText = lines.join(QStringLiteral("\r\n"));
    GlobalsAndDefs::ViewerMode = 3;
    dlgFileViewer viewer;
    const QString path = env.filePath(QStringLiteral("long.pdf"));
    printTo(viewer, path);
    EXPECT_GT(readPdf(path).pages, 1);
}

// A line wider than the page, such as a configuration file's 160 hex digits of UNUSED1, goes on
// in the next line: the printout holds every character of the report, in its order, in either
// orientation.
TEST_F(FileViewerTest, APrintoutHoldsEveryCharacterOfALineWiderThanThePage) {
    // Sixteen digits ten times over make the 160 of UNUSED1; UNUSED2 takes the first 128 of them.
    const QString digits = QStringLiteral("0123456789ABCDEF").repeated(10);
    GlobalsAndDefs::ViewerText = QStringLiteral("ID_MAIN\tZR-MAIN-7\r\nUNUSED1\t") + digits +
                                 QStringLiteral("\r\nUNUSED2\t") + digits.left(128) + QStringLiteral("\r\nCUR_SLEEP\t1");
    // Wrapping adds line breaks and text extraction may turn tabs into spaces, so white space is
    // dropped on both sides. What is left must still match character by character, so a lost,
    // doubled or misplaced digit shows.
    const auto withoutBlanks = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        GlobalsAndDefs::ViewerMode = static_cast<std::int16_t>(mode);
        dlgFileViewer viewer;
        const QString path = env.filePath(QStringLiteral("wide%1.pdf").arg(mode));
        printTo(viewer, path);
        const std::optional<QString> printed = PdfText(path);
        ASSERT_TRUE(printed.has_value()) << "pdftotext reads the printout (scripts/install-deps.sh installs it)";
        EXPECT_EQ(withoutBlanks(*printed).toStdString(), withoutBlanks(GlobalsAndDefs::ViewerText).toStdString());
        // The report has four lines of its own, so more line ends than that are taken as the sign
        // of wrapping.
        EXPECT_GT(printed->count(QLatin1Char('\n')), 4) << "the wide lines went on in further lines";
    }
}

// A viewer left open (the EEPROM page's datalogger dump is shown modeless) prints the report and
// in the orientation it was opened with, though another report has been shown and closed since.
TEST_F(FileViewerTest, AViewerLeftOpenPrintsItsOwnReportAfterAnotherWasShown) {
    // The two modes of a row differ in orientation, and the rows swap them, so a viewer that took
    // the later mode would print the wrong way round in both.
    struct Case {
        int firstMode;
        int otherMode;
        bool landscape;  // the first report's
    };
    const QString first = QStringLiteral("FIRSTREPORT 0000: 00 01 02 03\r\nFIRSTREPORT 0010: 10 11 12 13");
    const QString other = QStringLiteral("OTHERREPORT Torque 45\r\nOTHERREPORT Starts 12");
    for (const Case& c : {Case{0, 3, true}, Case{3, 0, false}}) {
        SCOPED_TRACE(c.firstMode);
        GlobalsAndDefs::ViewerText = first;
        GlobalsAndDefs::ViewerMode = static_cast<std::int16_t>(c.firstMode);
        dlgFileViewer viewer;
        viewer.show();

        // Overwriting the globals while the first viewer is open is the point of the case: from
        // here on they describe the other report, and only what the first viewer kept for itself
        // can give the right printout.
        GlobalsAndDefs::ViewerText = other;
        GlobalsAndDefs::ViewerMode = static_cast<std::int16_t>(c.otherMode);
        {
            dlgFileViewer second;
            // exec() blocks until the dialog closes, so the click on OK is queued beforehand and
            // runs inside its event loop. With the dialog as context, the call is dropped if the
            // dialog is gone first.
            QTimer::singleShot(0, &second, [&second] { second.OKButton->click(); });
            second.exec();
            EXPECT_EQ(second.txtReport->toPlainText().split('\n'), other.split(QStringLiteral("\r\n")));
        }

        const QString path = env.filePath(QStringLiteral("left-open%1.pdf").arg(c.firstMode));
        printTo(viewer, path);
        const std::optional<QString> printed = PdfText(path);
        ASSERT_TRUE(printed.has_value()) << "pdftotext reads the printout (scripts/install-deps.sh installs it)";
        EXPECT_TRUE(printed->contains(QStringLiteral("FIRSTREPORT 0010: 10 11 12 13"))) << printed->toStdString();
        EXPECT_FALSE(printed->contains(QStringLiteral("OTHERREPORT"))) << printed->toStdString();
        EXPECT_EQ(readPdf(path).landscape, c.landscape);
        EXPECT_EQ(viewer.windowTitle(), ViewerReport::ViewerCaption(c.firstMode));
    }
}

// There are two ways out. No at the question ends it before the print hook is called; Yes followed
// by an empty path reaches the hook once, but writes no file and reports no error.
TEST_F(FileViewerTest, NoOrACancelledPrintDialogPrintsNothing) {
    dlgFileViewer viewer;
    const QString path = env.filePath(QStringLiteral("none.pdf"));
    printPath = path;
    boxes.answers.push_back(platform::MsgResult::No);
    viewer.cmdPrint->click();
    EXPECT_EQ(printDialogs, 0) << "No stops before the printer is chosen";

    printTo(viewer, QString());  // the print dialog cancelled
    EXPECT_EQ(printDialogs, 1);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(boxes.messages.size(), 2u) << "the two questions and nothing else";
}

TEST_F(FileViewerTest, APrinterThatCannotBeOpenedIsReported) {
    dlgFileViewer viewer;
    // The folder does not exist, so the PDF cannot be created. The first message is the print
    // question and the second the error.
    printTo(viewer, env.filePath(QStringLiteral("no such folder/report.pdf")));
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[1].text, QStringLiteral("Error 874190 - Unable to Print Report"));
    EXPECT_EQ(boxes.messages[1].title, QStringLiteral("ZR-Kestrix"));
}

// PrintedText gets the operator and the time as arguments, so it is tested without a viewer or
// globals. Only mode 1 gets the heading and end mark; the others, the unknown 9 included, just
// gain an empty line after the report.
TEST(ViewerPrintedText, OnlyTheComparisonReportHasAHeadingAndAnEnd) {
    const QDateTime printed(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The date goes through the program's own formatter, so the expected heading follows the same
    // format as the printed one.
    const QString heading = QStringLiteral("Configuration Files Comparison Report    Printed: ") +
                            platform::GeneralDateTimeText(printed) + QStringLiteral("   Operator:Jo Bloggs\r\n\r\n");
    EXPECT_EQ(ViewerReport::PrintedText(1, kReport, QStringLiteral("Jo Bloggs"), printed),
              heading + kReport + QStringLiteral("\r\n\r\n<End of Report>\r\n"));
    for (int mode : {0, 2, 3, 4, 9})
        EXPECT_EQ(ViewerReport::PrintedText(mode, kReport, QStringLiteral("Jo Bloggs"), printed),
                  kReport + QStringLiteral("\r\n\r\n"))
            << mode;
}

}  // namespace
