// The reference curves of the data-logger page: saving the latest peaks after the choice
// window, loading a file into the markers, refused files, hiding; and a profile page's file
// read there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <limits>
#include <set>

#include "app/common/GlobalsAndDefs.h"
#include "app/common/UserDefs.h"
#include "app/pages/datalog/ColumnChart.h"
#include "app/pages/datalog/TorqueReferenceFile.h"
#include "app/pages/datalog/frmChoiceXThree.h"
#include "app/pages/datalog/frmDatalog.h"
#include "platform/AnsiText.h"
#include "sim/ActuatorDatalog.h"
#include "tests/datalog/DatalogFixtures.h"
#include "tests/support/CommsState.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/TopLevelWindows.h"
#include "tests/support/Bytes.h"

namespace datalog_reference_test {

using namespace TorqueReferenceFile;


class DatalogReference : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        frmChoiceXThree::TorqueCurveChoice = 0;
        UserDefs::CurrentUserType = QStringLiteral("Commissioning");
        UserDefs::LoggedInUser = QStringLiteral("Ann");
        GlobalsAndDefs::MainSoftwareType = 2;
        page = new frmDatalog;
        page->show();
        sim::ActuatorModel model;
        sim::FillDemoDatalog(model, 400000000);
        BlockDefsAndFuncs::BlockDat = datalogtest::storeFrom(model);
        page->ShowDecodedData();
    }
    void TearDown() override {
        deleteTopLevelWindows();
        QLocale::setDefault(QLocale::c());
        frmChoiceXThree::TorqueCurveChoice = 0;
        resetSessionState();
    }

    // Answers the choice window, once it is up, with a button (nullptr: its close box).
    void answerChoice(QPushButton* frmChoiceXThree::* button) {
        QTimer::singleShot(0, [button] {
            auto* window = qobject_cast<frmChoiceXThree*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            if (button)
                QTest::mouseClick(window->*button, Qt::LeftButton);
            else
                window->close();
        });
    }

    Curves latestPeaks() const {
        Curves c{};
        for (int i = 0; i < kBins; ++i) {
            c[std::size_t(i)] = page->TorqueDat[std::size_t(i)].CloseLastPeak;
            c[std::size_t(kBins + i)] = page->TorqueDat[std::size_t(i)].OpenLastPeak;
        }
        return c;
    }

    // Loads a reference file of 40 % in every band of both directions; gives its label.
    QString loadGoodReference() {
        Curves good{};
        good.fill(40);
        boxes.fileAnswers.push_back(env.writeFile(QStringLiteral("good.trf"), platform::toAnsi(CurveFileText(CurveKind::Both, good))));
        QTest::mouseClick(page->cmdLoadRef, Qt::LeftButton);
        EXPECT_TRUE(page->lblRefFileName->text().endsWith(QLatin1String(" Loaded")));
        return page->lblRefFileName->text();
    }
    // A load of path refused with one message that names the file and says `says`: the good
    // reference, its markers and its label stay.
    void expectRefusedKeepingGoodReference(const QString& path, const char* says, const QString& loaded) {
        ASSERT_EQ(boxes.messages.size(), 1u);
        const QString& text = boxes.messages[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Torque Ref file: ") + path)) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(says))) << text.toStdString();
        EXPECT_EQ(page->lblRefFileName->text(), loaded);
        EXPECT_EQ(page->RefCurve[0], 40);
        EXPECT_EQ(page->RefCurve[199], 40);
        EXPECT_EQ(page->shpCloseBorder->markers()[0], 40.0);
        EXPECT_EQ(page->shpOpenBorder->markers()[99], 40.0);
    }

    TempEnvironment env;
    MsgBoxRecorder boxes;
    frmDatalog* page = nullptr;
};

TEST_F(DatalogReference, ButtonsOpenOnceADatalogIsShown) {
    EXPECT_TRUE(page->cmdLoadRef->isEnabled());
    EXPECT_TRUE(page->cmdSaveRef->isEnabled());
    EXPECT_FALSE(page->cmdHideRef->isEnabled());
    EXPECT_EQ(page->lblRefFileName->text(), QStringLiteral("No Reference File Loaded"));
}

TEST_F(DatalogReference, SaveWritesTheChosenCurvesOfTheLatestPeaks) {
    const struct {
        QPushButton* frmChoiceXThree::* button;
        CurveKind kind;
    } cases[] = {{&frmChoiceXThree::cmdOpen, CurveKind::Opening},
                 {&frmChoiceXThree::cmdClose, CurveKind::Closing},
                 {&frmChoiceXThree::cmdBoth, CurveKind::Both}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        const QString path = env.filePath(QStringLiteral("ref%1.trf").arg(n++));
        boxes.fileAnswers.push_back(path);
        answerChoice(c.button);
        QTest::mouseClick(page->cmdSaveRef, Qt::LeftButton);
        EXPECT_EQ(readAll(path), platform::toAnsi(CurveFileText(c.kind, latestPeaks())));
    }
    EXPECT_EQ(boxes.fileDialogs.back().title, QStringLiteral("Save Torque Reference File"));
    EXPECT_EQ(page->lblRefFileName->text(), QStringLiteral("No Reference File Loaded"));
}

// Closing the choice window by its close box is Cancel: no dialog, no file, no change.
TEST_F(DatalogReference, ClosingTheChoiceWindowCancels) {
    for (auto button : {static_cast<QPushButton* frmChoiceXThree::*>(nullptr), &frmChoiceXThree::cmdCancel}) {
        answerChoice(button);
        QTest::mouseClick(page->cmdSaveRef, Qt::LeftButton);
        EXPECT_EQ(frmChoiceXThree::TorqueCurveChoice, frmChoiceXThree::Cancel);
    }
    EXPECT_TRUE(boxes.fileDialogs.empty());
    EXPECT_EQ(page->lblRefFileName->text(), QStringLiteral("No Reference File Loaded"));
    // A cancelled save dialog after a choice says nothing was saved.
    answerChoice(&frmChoiceXThree::cmdBoth);
    QTest::mouseClick(page->cmdSaveRef, Qt::LeftButton);
    EXPECT_EQ(page->lblRefFileName->text(), QStringLiteral("No file saved"));
}

TEST_F(DatalogReference, LoadPlacesTheMarkersAndHideTakesThemAway) {
    Curves curves{};
    for (int i = 0; i < kBins; ++i) {
        curves[std::size_t(i)] = i;
        curves[std::size_t(kBins + i)] = 120 - i;
    }
    const QString both = env.writeFile(QStringLiteral("both.trf"), platform::toAnsi(CurveFileText(CurveKind::Both, curves)));
    boxes.fileAnswers.push_back(both);
    QTest::mouseClick(page->cmdLoadRef, Qt::LeftButton);
    EXPECT_EQ(page->lblRefFileName->text(), QStringLiteral("Reference File: ") + both + QStringLiteral(" Loaded"));
    EXPECT_TRUE(page->cmdHideRef->isEnabled());
    EXPECT_EQ(page->RefCurve[30], 30);
    EXPECT_EQ(page->shpCloseBorder->markers()[0], 0.0);
    EXPECT_EQ(page->shpOpenBorder->markers()[0], 120.0);
    // Value 0 stands 7 twips above the bottom edge, 120 7 twips above the top; inset 18 twips.
    EXPECT_DOUBLE_EQ(page->shpCloseBorder->marker(0).y, 1425 - 7);
    EXPECT_DOUBLE_EQ(page->shpOpenBorder->marker(0).y, -7);
    EXPECT_DOUBLE_EQ(page->shpOpenBorder->marker(2).x1, 150 + 18);
    EXPECT_DOUBLE_EQ(page->shpOpenBorder->marker(2).x2, 150 + 90 - 18);

    // A closing-only file hides the opening markers.
    curves.fill(50);
    const QString closing = env.writeFile(QStringLiteral("closing.trf"), platform::toAnsi(CurveFileText(CurveKind::Closing, curves)));
    boxes.fileAnswers.push_back(closing);
    QTest::mouseClick(page->cmdLoadRef, Qt::LeftButton);
    EXPECT_EQ(page->shpCloseBorder->markers()[99], 50.0);
    EXPECT_FALSE(page->shpOpenBorder->markers()[0].has_value());
    EXPECT_FALSE(page->RefCurve[100].has_value()) << "nothing of the earlier file's opening curve stays";

    QTest::mouseClick(page->cmdHideRef, Qt::LeftButton);
    EXPECT_FALSE(page->shpCloseBorder->markers()[99].has_value());
    EXPECT_FALSE(page->cmdHideRef->isEnabled());
    EXPECT_EQ(page->lblRefFileName->text(), QStringLiteral("No Reference File Loaded"));
    EXPECT_EQ(page->RefCurve[99], 50) << "hiding keeps the values";
}

// A refused file shows why and changes nothing, even when rows were read before the count
// failed; a cancelled dialog only says no file was selected.
TEST_F(DatalogReference, RefusedAndFailedLoads) {
    page->RefCurve.fill(9);
    QString text = CurveFileText(CurveKind::Closing, Curves{});
    text.chop(CurveRow(99, 0).size() + 2);  // the last row and its line end
    const QString short99 = env.writeFile(QStringLiteral("short.trf"), platform::toAnsi(text));
    boxes.fileAnswers.push_back(short99);
    QTest::mouseClick(page->cmdLoadRef, Qt::LeftButton);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.endsWith(QLatin1String("counted 99")));
    EXPECT_EQ(page->RefCurve[0], 9);
    EXPECT_EQ(page->lblRefFileName->text(), QStringLiteral("No Reference File Loaded"));

    QTest::mouseClick(page->cmdLoadRef, Qt::LeftButton);  // cancelled
    EXPECT_EQ(page->lblRefFileName->text(), QStringLiteral("No File Selected"));
    EXPECT_EQ(boxes.messages.size(), 1u);

    // A file far larger than any reference file is refused unread.
    const QString huge = env.writeFile(QStringLiteral("huge.trf"), QByteArray(TorqueReferenceFile::kLargestFile + 1, '#'));
    boxes.fileAnswers.push_back(huge);
    QTest::mouseClick(page->cmdLoadRef, Qt::LeftButton);
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[1].text, QStringLiteral("Torque Ref file: ") + huge +
                                          QStringLiteral(" is not a torque reference file. It is too large (262145 bytes; at most 262144)."));
    EXPECT_EQ(page->RefCurve[0], 9);
}

// Damaged files the loader used to take or pass over in silence: each is refused with one
// message naming the file, and nothing of it is loaded (the values, the markers and the label
// keep what the last good file gave).
TEST_F(DatalogReference, DamagedFilesAreRefusedWithOneMessageAndLoadNothing) {
    const QString loaded = loadGoodReference();

    Curves nan{};
    nan.fill(std::numeric_limits<double>::quiet_NaN());
    Curves huge{};
    huge.fill(1e30);
    const struct {
        const char* what;
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"NaN values", "nan.trf", platform::toAnsi(CurveFileText(CurveKind::Both, nan)), "Line 5 does not hold a torque value"},
        {"huge values", "huge.trf", platform::toAnsi(CurveFileText(CurveKind::Closing, huge)), "Line 5 does not hold a torque value"},
        {"no bytes at all", "empty.trf", QByteArray(), "is not a torque reference file: it is empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.messages.clear();
        const QString path = env.writeFile(QLatin1String(c.name), c.bytes);
        boxes.fileAnswers.push_back(path);
        QTest::mouseClick(page->cmdLoadRef, Qt::LeftButton);
        expectRefusedKeepingGoodReference(path, c.says, loaded);
    }
}

// Every reference value the readout shows has its marker in the page's picture: within the
// chart up to just under 120 %, 120 % on the row just above the chart's top edge (7 twips above
// it), and a larger value on the highest row on view below the chart's title.
TEST_F(DatalogReference, EveryReferenceValueHasItsMarkerInThePagesPicture) {
    constexpr int kBand = 40;
    constexpr int kChartRows = 95;  // 1425 twips
    const struct {
        double value;
        int rowFromTopEdge;  // where its marker is, from the row of the chart's top edge
    } cases[] = {{0, kChartRows - 1}, {108, 9}, {119, 0}, {120, -1}, {150, -3}, {255, -3}};
    page->SSTab1->setCurrentIndex(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Curves curves{};
        curves.fill(c.value);
        const QString path = env.writeFile(QStringLiteral("ref.trf"), platform::toAnsi(CurveFileText(CurveKind::Both, curves)));
        boxes.fileAnswers.push_back(path);
        QTest::mouseClick(page->cmdLoadRef, Qt::LeftButton);
        ASSERT_TRUE(boxes.messages.empty());
        for (ColumnChart* chart : {page->shpCloseBorder, page->shpOpenBorder}) {
            SCOPED_TRACE(chart->objectName().toStdString());
            // The readout shows the band's reference with the pointer over its bar.
            QTest::mouseMove(page, QPoint(1, 1));
            const QPoint bandMiddle(75 * kBand / 15 + 3, chart->height() / 2);
            QTest::mouseMove(chart, bandMiddle);
            ASSERT_EQ(chart->highlight(), kBand);
            EXPECT_EQ(page->lblRef->text(), DatalogDecode::Fixed(c.value, 2));
            // The blue rows of the page's picture down the middle of the band's column, from the
            // chart's title to the chart's bottom edge.
            const QLabel* title = page->fraTorque->findChild<QLabel*>(chart == page->shpOpenBorder ? QStringLiteral("lblOpenTitle")
                                                                                                   : QStringLiteral("lblCloseTitle"));
            ASSERT_NE(title, nullptr);
            const int underTitle = title->mapTo(page, QPoint(0, title->height())).y();
            const QImage picture = page->grab().toImage();
            const QPoint origin = chart->mapTo(page, QPoint(0, 0));
            const int x = origin.x() + bandMiddle.x();
            const int bottom = origin.y() + chart->height();
            std::vector<int> blue;
            for (int y = title->mapTo(page, QPoint(0, 0)).y(); y < bottom; ++y)
                if (picture.pixelColor(x, y) == QColor(0, 0, 255)) blue.push_back(y);
            ASSERT_EQ(blue, std::vector<int>{bottom - kChartRows + c.rowFromTopEdge});
            // The highest row on view is the first one under the chart's title.
            if (c.rowFromTopEdge < -1) EXPECT_EQ(blue.front(), underTitle);
        }
    }
}

// What the rows of a reference file load as: empty lines after the last row (the line end a
// text editor leaves) are no rows; a file of more rows than 100 is refused with one message
// naming the file and the line, the label and the reference staying as they were; a file that
// cannot be read is refused the same way. The label never says no file was selected once one was.
TEST_F(DatalogReference, TheFilesRowsLoadAsRowsAndTooManyAreRefusedNamingTheLine) {
    const QString loaded = loadGoodReference();

    Curves rising{};
    for (int i = 0; i < 2 * kBins; ++i) rising[std::size_t(i)] = i % kBins;
    const QString written = CurveFileText(CurveKind::Both, rising);
    const QString lastRow = CurveRow(99, 99, 99) + QStringLiteral("\r\n");
    QDir(env.path()).mkdir(QStringLiteral("folder.trf"));
    const struct {
        const char* what;
        QString name;
        QString text;
        const char* says;  // the message's line, none when the file loads
    } cases[] = {
        {"as written", QStringLiteral("written.trf"), written, nullptr},
        {"one more line end", QStringLiteral("editor.trf"), written + QStringLiteral("\r\n"), nullptr},
        {"three more line ends, LF alone", QStringLiteral("lf.trf"), QString(written).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QStringLiteral("\n\n\n"), nullptr},
        {"101 rows", QStringLiteral("101.trf"), written + lastRow, " Line 105 is a torque entry beyond the 100 expected"},
        {"101 rows and a line end", QStringLiteral("101end.trf"), written + lastRow + QStringLiteral("\r\n"),
         " Line 105 is a torque entry beyond the 100 expected"},
        {"an empty line, then a 101st row", QStringLiteral("gap.trf"), written + QStringLiteral("\r\n") + lastRow,
         " Line 105 is a torque entry beyond the 100 expected"},
        {"a folder", QStringLiteral("folder.trf"), QString(), " could not be read: it is not a file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.messages.clear();
        const QString path = c.name == QLatin1String("folder.trf") ? env.filePath(c.name) : env.writeFile(c.name, platform::toAnsi(c.text));
        boxes.fileAnswers.push_back(path);
        QTest::mouseClick(page->cmdLoadRef, Qt::LeftButton);
        if (c.says) {
            expectRefusedKeepingGoodReference(path, c.says, loaded);
            continue;
        }
        EXPECT_TRUE(boxes.messages.empty());
        EXPECT_EQ(page->lblRefFileName->text(), QStringLiteral("Reference File: ") + path + QStringLiteral(" Loaded"));
        EXPECT_EQ(page->RefCurve[0], 0);
        EXPECT_EQ(page->RefCurve[199], 99);
        EXPECT_EQ(page->shpOpenBorder->markers()[99], 99.0);
        // The next row starts again from the good file.
        ASSERT_EQ(loadGoodReference(), loaded);
    }
}

}  // namespace datalog_reference_test
