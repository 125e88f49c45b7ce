/*
 * Drives the message, input and file dialogs with a MsgBoxRecorder answering in place of the user.
 * A test queues answers first, then calls the platform function, and last compares both the result
 * and the requests that the recorder kept. The file dialog tests also cover the work done on a
 * chosen path after the hook returns it: completing the extension and asking before a file is
 * replaced.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/common/FileFilters.h"
#include "platform/FileDialogs.h"
#include "platform/MsgBox.h"
#include "tests/support/MsgBoxRecorder.h"

namespace {

TEST(MsgBoxHook, TheHookSeesTheBoxAndGivesTheAnswer) {
    MsgBoxRecorder boxes;
    boxes.answers = {platform::MsgResult::No};
    const auto answer = platform::MsgBox("Really?", platform::MsgButtons::YesNo, "Warning",
                                         platform::MsgIcon::Critical, 1);
    EXPECT_EQ(answer, platform::MsgResult::No);
    // The only queued answer went to the first box, so this one gets Ok. It passes no title and is
    // recorded under the default one.
    EXPECT_EQ(platform::MsgBox("Plain"), platform::MsgResult::Ok);

    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes.messages[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(boxes.messages[0].defaultButton, 1);
    EXPECT_EQ(boxes.messages[1].title, QStringLiteral("ZR-Kestrix"));
}

TEST(InputBoxHook, CancelGivesAnEmptyTextAndSaysSo) {
    MsgBoxRecorder boxes;
    // Each pair is an accepted flag and a text. The second flag is false, so its text must not
    // reach the caller.
    boxes.inputAnswers = {{true, "0123"}, {false, "ignored"}};
    // Starts as true so that the first check passes only if an accepted box writes false to it.
    bool cancelled = true;
    EXPECT_EQ(platform::InputBox("Number?", "", "99", &cancelled), QStringLiteral("0123"));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(platform::InputBox("Number?", "", "", &cancelled), QString());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(boxes.inputs[0].defaultText, QStringLiteral("99"));
    EXPECT_EQ(boxes.inputs[0].title, QStringLiteral("ZR-Kestrix"));
}

TEST(FileDialogHook, TheHookChoosesThePath) {
    MsgBoxRecorder boxes;
    boxes.fileAnswers = {"/tmp/a.ucf"};
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.filter = "Unified Configuration File (*.ucf) | *.ucf";
    EXPECT_EQ(platform::ShowFileDialog(request), QStringLiteral("/tmp/a.ucf"));
    EXPECT_EQ(platform::ShowFileDialog(request), QString()) << "nothing queued: cancelled";
    // The cancelled call reached the hook as well, so it is counted.
    EXPECT_EQ(boxes.fileDialogs.size(), 2u);
    EXPECT_EQ(boxes.fileDialogs[0].kind, platform::FileDialogKind::Save);
}

TEST(FileDialogFilter, PairsBecomeQtFilters) {
    // The input alternates descriptions and patterns, parted by "|". Qt wants the patterns in
    // parentheses with blanks between them, and ";;" between filters. So "Logs|*.dfg;*.spl" gains
    // "(*.dfg *.spl)", while a description that already ends in its patterns gets no second pair
    // of parentheses.
    const struct {
        const char* pairs;
        const char* qt;
    } cases[] = {
        {"Unified Configuration File (*.ucf) | *.ucf", "Unified Configuration File (*.ucf)"},
        {"Text (*.txt)|*.txt|All Files (*.*)|*.*", "Text (*.txt);;All Files (*.*)"},
        {"Logs|*.dfg;*.spl", "Logs (*.dfg *.spl)"},
        {"Tazmek ZR Upgrade (*.zr;*.zrp)|*.zr;*.zrp", "Tazmek ZR Upgrade (*.zr *.zrp)"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::qtFilterFromPairs(c.pairs), QString::fromLatin1(c.qt)) << c.pairs;
}

// Every save the program offers, through the dialog layer: a name typed without the kind's
// extension gets it, so the open dialog for that kind lists the file again.
TEST(FileDialogSave, ATypedNameGetsTheExtensionOfItsKind) {
    // Only the extension of the kind counts, in either case: "CFG1.UCF" stays as typed, but
    // "cfg1.txt" becomes "cfg1.txt.ucf" and "run.1" becomes "run.1.spl", because what follows
    // another dot is taken as part of the name. A trailing dot is used rather than doubled, so
    // "cfg1." becomes "cfg1.ucf". The pattern *.* has no extension to add.
    const struct {
        const char* save;
        QString filter;
        const char* typed;
        const char* saved;
    } cases[] = {
        {"configuration, part-turn, torque calibration, option page Save", FileFilters::Ucf, "/w/cfg1", "/w/cfg1.ucf"},
        {"configuration Save, extension typed", FileFilters::Ucf, "/w/cfg1.ucf", "/w/cfg1.ucf"},
        {"configuration Save, extension in capitals", FileFilters::Ucf, "/w/CFG1.UCF", "/w/CFG1.UCF"},
        {"configuration Save, trailing dot", FileFilters::Ucf, "/w/cfg1.", "/w/cfg1.ucf"},
        {"configuration Save, another extension", FileFilters::Ucf, "/w/cfg1.txt", "/w/cfg1.txt.ucf"},
        {"EEPROM image Save", FileFilters::EepromUcf, "/w/image", "/w/image.ucf"},
        {"configuration, data-log and event CSV", FileFilters::Csv, "/w/report", "/w/report.csv"},
        {"data-log Save, setting-tool log fetch", FileFilters::Datalog, "/w/log", "/w/log.dfg"},
        {"event monitor spool file", FileFilters::Spool, "/w/run1", "/w/run1.spl"},
        {"event monitor spool file, dotted name", FileFilters::Spool, "/w/run.1", "/w/run.1.spl"},
        {"torque profile Save", FileFilters::TorqueProfile, "/w/profile", "/w/profile.tpd"},
        {"torque reference Save", FileFilters::TorqueReference, "/w/curve", "/w/curve.trf"},
        {"all files", QStringLiteral("All Files (*.*)|*.*"), "/w/any", "/w/any"},
    };
    for (const auto& c : cases) {
        // A new recorder for each case keeps the queue and the recorded messages of one case out
        // of the next.
        MsgBoxRecorder boxes;
        boxes.fileAnswers = {QString::fromLatin1(c.typed)};
        platform::FileDialogRequest request;
        request.kind = platform::FileDialogKind::Save;
        request.filter = c.filter;
        EXPECT_EQ(platform::ShowFileDialog(request), QString::fromLatin1(c.saved)) << c.save;
        // This relies on no file existing under the completed /w names, since one would bring up
        // the replace question.
        EXPECT_TRUE(boxes.messages.empty()) << c.save;
    }
}

TEST(FileDialogSave, AnOpenKeepsTheNameAsChosen) {
    MsgBoxRecorder boxes;
    boxes.fileAnswers = {"/w/cfg1"};
    EXPECT_EQ(platform::ShowFileDialog({platform::FileDialogKind::Open, "Load", FileFilters::Ucf, QString()}),
              QStringLiteral("/w/cfg1"));
}

// The dialog asked about the name as typed; a file that exists under the completed name is
// asked about once, No shows the dialog again, and a page that asks its own question is not
// asked for first.
TEST(FileDialogSave, AnExistingFileUnderTheCompletedNameIsAskedAbout) {
    // The replace question depends on what is on disk, so the test needs a real file. Only
    // cfg1.ucf is created; neither cfg1 nor cfg2.ucf exists.
    QTemporaryDir dir;
    QFile existing(dir.filePath("cfg1.ucf"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString typed = dir.filePath("cfg1");
    platform::FileDialogRequest request{platform::FileDialogKind::Save, "Save Configuration", FileFilters::Ucf, QString()};

    {
        MsgBoxRecorder boxes;
        boxes.fileAnswers = {typed};
        boxes.answers = {platform::MsgResult::Yes};
        EXPECT_EQ(platform::ShowFileDialog(request), existing.fileName());
        ASSERT_EQ(boxes.messages.size(), 1u);
        // The question gives the file name without its folder.
        EXPECT_EQ(boxes.messages[0].text, QStringLiteral("cfg1.ucf already exists.\nDo you want to replace it?"));
        EXPECT_EQ(boxes.messages[0].buttons, platform::MsgButtons::YesNo);
        // Buttons are counted from 0, so 1 is the second of Yes and No.
        EXPECT_EQ(boxes.messages[0].defaultButton, 1) << "No is the default";
    }
    {
        MsgBoxRecorder boxes;
        // No leads to a second dialog, so two paths are queued. The first is completed to the
        // existing cfg1.ucf and refused; the second becomes cfg2.ucf, which does not exist and is
        // returned without another question, so one message answer is enough.
        boxes.fileAnswers = {typed, dir.filePath("cfg2")};
        boxes.answers = {platform::MsgResult::No};
        EXPECT_EQ(platform::ShowFileDialog(request), dir.filePath("cfg2.ucf"));
        ASSERT_EQ(boxes.fileDialogs.size(), 2u) << "No shows the dialog again";
        // The second dialog starts from the completed name, not from cfg1 as it was typed.
        EXPECT_EQ(boxes.fileDialogs[1].initialPath, existing.fileName());
    }
    {
        MsgBoxRecorder boxes;
        boxes.fileAnswers = {typed};
        // The request is shared by all three blocks, so the question stays off from here on; a
        // block added below that expects it must turn it on again.
        request.confirmOverwrite = false;
        EXPECT_EQ(platform::ShowFileDialog(request), existing.fileName());
        EXPECT_TRUE(boxes.messages.empty()) << "the page asks its own question";
    }
}

}  // namespace
