// The configuration page's "Create .csv": the page is saved first, then the report is written
// from the saved file; the refusals and the failure path.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "app/common/Relays.h"
#include "app/pages/configuration/frmConfigure.h"
#include "tests/partturn/PartTurnBench.h"
#include "tests/support/PrivateTempDir.h"

namespace {

class ReportCommand : public PartTurnBench {
protected:
    void TearDown() override {
        PartTurnBench::TearDown();
        Relays::reset();
    }
    frmConfigure* openPageAndGet() {
        auto* page = new frmConfigure;
        page->show();
        click(page->cmdGetFromZR);
        boxes.messages.clear();
        return page;
    }
    // The file dialogs answer in turn: the configuration file, then the report.
    void answerDialogs(QStringList answers) {
        platform::setFileDialogHook([answers](const platform::FileDialogRequest&) mutable {
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    PrivateTempDir dir;
    const QString ucf = dir.filePath(QStringLiteral("valve.ucf"));
    const QString csv = dir.filePath(QStringLiteral("valve.csv"));
};

}  // namespace

TEST_F(ReportCommand, SavesFirstThenWritesTheReportOfTheSavedFile) {
    frmConfigure* page = openPageAndGet();
    answerDialogs({ucf, csv});
    click(page->cmdReportExcel);
    EXPECT_EQ(boxes.texts(), QStringList({"Please Save the current file or a load a file first",
                                          "Csv File Created Successfully"}));
    ASSERT_TRUE(QFile::exists(ucf));
    QFile report(csv);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray bytes = report.readAll();
    EXPECT_TRUE(bytes.startsWith("\"File Name\",\"valve.csv\"\r\n\"\",\"Date File Extracted\",\"")) << bytes.left(100).toStdString();
    EXPECT_TRUE(bytes.contains("\r\n\"Software Version\",\"V205\"\r\n\r\n\"Turns\","));
    EXPECT_TRUE(bytes.contains("\r\n\" \"\r\n\"Actuator Variant\",\"ZRT\"\r\n\"Software\",\"Q101\"\r\n\"Type\",\"DOV250\"\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n\"Type & Size\",\"ZRT250\"\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
}

// The report is only ever about the file its own Save has just written. A Save that is
// cancelled, refused or fails ends the command: a failure with the one message Save gave, a
// cancel silently, and never with a report of the file saved or loaded before.
TEST_F(ReportCommand, WithoutAFileJustSavedNothingIsReported) {
    const struct {
        const char* what;
        bool earlierSave;   // a file was saved before, so the page holds one ready
        QString ucfAnswer;  // the Save dialog's answer: empty for Cancel
        QStringList afterPrompt;
    } cases[] = {
        {"cancelled, nothing saved before", false, QString(), {}},
        {"cancelled after an earlier save", true, QString(), {}},
        {"the file cannot be written, after an earlier save", true, QStringLiteral("/nowhere/at/all/v.ucf"),
         {QStringLiteral("Error attempting to save UCF data to file")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(ucf);
        QFile::remove(csv);
        frmConfigure* page = openPageAndGet();
        if (c.earlierSave) {
            answerDialogs({ucf});
            click(page->cmdSave);
            ASSERT_TRUE(QFile::exists(ucf));
            boxes.messages.clear();
        }
        answerDialogs({c.ucfAnswer, csv});
        click(page->cmdReportExcel);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Please Save the current file or a load a file first")} + c.afterPrompt);
        EXPECT_FALSE(QFile::exists(csv)) << "no report of the earlier file";
        delete page;
    }
}

TEST_F(ReportCommand, AnUnwritableFileReportsFailureAndACancelNothing) {
    frmConfigure* page = openPageAndGet();
    answerDialogs({ucf, QStringLiteral("/nowhere/at/all/r.csv")});
    click(page->cmdReportExcel);
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Error - Unable to create csv File"));
    EXPECT_EQ(page->lblAlert->text(), language::LangText[266]);

    // Cancelling the report's dialog is the user's choice, not a failure.
    boxes.messages.clear();
    answerDialogs({ucf, QString()});
    click(page->cmdReportExcel);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Please Save the current file or a load a file first")});
    EXPECT_NE(page->lblAlert->text(), language::LangText[266]);
    EXPECT_FALSE(QFile::exists(csv));
}

TEST_F(ReportCommand, AFailedReportLeavesAnEarlierReportAsItWas) {
    frmConfigure* page = openPageAndGet();
    {
        QFile old(csv);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report\r\n");
    }
    // The configuration file disappears between Save and the report: the reader fails.
    platform::setFileDialogHook([this, n = 0](const platform::FileDialogRequest&) mutable {
        if (n++ == 0) return ucf;
        QFile::remove(ucf);
        return csv;
    });
    click(page->cmdReportExcel);
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Error - Unable to create csv File"));
    QFile kept(csv);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old report\r\n"));
}
