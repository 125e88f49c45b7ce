#include <gtest/gtest.h>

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
    EXPECT_EQ(platform::MsgBox("Plain"), platform::MsgResult::Ok);

    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes.messages[0].icon, platform::MsgIcon::Critical);
    EXPECT_EQ(boxes.messages[0].defaultButton, 1);
    EXPECT_EQ(boxes.messages[1].title, QStringLiteral("ZR-Kestrix"));
}

TEST(InputBoxHook, CancelGivesAnEmptyTextAndSaysSo) {
    MsgBoxRecorder boxes;
    boxes.inputAnswers = {{true, "0123"}, {false, "ignored"}};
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
    EXPECT_EQ(boxes.fileDialogs.size(), 2u);
    EXPECT_EQ(boxes.fileDialogs[0].kind, platform::FileDialogKind::Save);
}

TEST(FileDialogFilter, PairsBecomeQtFilters) {
    const struct {
        const char* pairs;
        const char* qt;
    } cases[] = {
        {"Unified Configuration File (*.ucf) | *.ucf", "Unified Configuration File (*.ucf) (*.ucf)"},
        {"Text (*.txt)|*.txt|All Files (*.*)|*.*", "Text (*.txt) (*.txt);;All Files (*.*) (*.*)"},
        {"Logs|*.dfg;*.spl", "Logs (*.dfg *.spl)"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::qtFilterFromPairs(c.pairs), QString::fromLatin1(c.qt)) << c.pairs;
}

}  // namespace
