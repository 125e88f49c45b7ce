// The commands that change the setting tool's format (Update Mode, Configure Tool, Clear Tool and
// the language load's switch to the program partition) against the simulated tool holding files
// or a program: nothing it holds goes unless the user agreed to that loss and the command went
// ahead, and afterwards the explorer shows what the tool holds.
#include "tests/settingtool/ExplorerFixture.h"

#include "app/common/EEPromDatDefs.h"
#include "app/config/ConfigFile.h"
#include "app/session/ClickLabel.h"

namespace {

using FormatCommands = ExplorerOnPty;

const QString kOverwriteQuestion = QStringLiteral("Warning - Ok to overwrite all files stored in Tunewand");
const QString kClearQuestion = QStringLiteral("Warning - This will clear all files from Tunewand");
const QString kToolNotAnswering = QStringLiteral("Communications Error - Check link to Setting Tool");
constexpr std::uint8_t kFilesUser = 0;
constexpr std::uint8_t kProgramUser = sim::SettingToolStore::kProgramPartition;
constexpr std::uint8_t kFilesService = sim::SettingToolStore::kServiceMode;
constexpr std::uint8_t kProgramService = kProgramUser | kFilesService;

const QByteArray kLanguageProgram(900, 'G');

// The tool in `format`, holding configurations in slots 1 and 10 and datalog 2 in its file
// partition, or a language program in its program partition.
void stockTool(sim::SettingToolSim& t, std::uint8_t format) {
    t.store().setFormat(format);
    if (format & sim::SettingToolStore::kProgramPartition) {
        t.store().program = kLanguageProgram;
        return;
    }
    *t.store().configuration(1) = toolConfiguration("V205", 1);
    *t.store().configuration(10) = toolConfiguration("V301", 2);
    *t.store().datalog(2) = sim::ToolDatalog{toolConfiguration("V103", 3), sim::SettingToolStore::makeDatalogData(155, 1)};
}

bool holdsWhatWasStocked(const sim::SettingToolStore& s, std::uint8_t stockedFormat) {
    if (stockedFormat & sim::SettingToolStore::kProgramPartition) return s.program == kLanguageProgram;
    return s.configurations[0] && s.configurations[9] && s.datalogs[1];
}

bool holdsNothing(const sim::SettingToolStore& s) {
    for (const auto& c : s.configurations)
        if (c) return false;
    for (const auto& d : s.datalogs)
        if (d) return false;
    return s.program.isEmpty();
}

// The explorer shows the tool's partition and mode ticked, and each slot caption says whether
// the tool holds that slot (none in the program partition).
void expectShowsTheTool(const frmVeskSettingTool& e, const sim::SettingToolStore& s) {
    EXPECT_EQ(e.OptPart[1]->isChecked(), bool(s.format & sim::SettingToolStore::kProgramPartition));
    EXPECT_EQ(e.OptMode[1]->isChecked(), bool(s.format & sim::SettingToolStore::kServiceMode));
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(e.lblconfigTitle[std::size_t(n - 1)]->text().endsWith(
            QStringLiteral("Configuration ") + QString::number(n) +
            (s.configurations[std::size_t(n - 1)] ? QStringLiteral(" - Full") : QStringLiteral(" - Empty"))))
            << e.lblconfigTitle[std::size_t(n - 1)]->text().toStdString();
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(e.lbldataTitle[std::size_t(n - 1)]->text().endsWith(
            QStringLiteral("Datalogger ") + QString::number(n) +
            (s.datalogs[std::size_t(n - 1)] ? QStringLiteral(" - Full") : QStringLiteral(" - Empty"))))
            << e.lbldataTitle[std::size_t(n - 1)]->text().toStdString();
    EXPECT_EQ(e.lblStatus->text(), QStringLiteral("OK"));
}

TEST_F(FormatCommands, TheToolKeepsWhatItHoldsUnlessTheUserAgreedToLoseIt) {
    using R = platform::MsgResult;
    using E = frmVeskSettingTool;
    constexpr int kNone = -1;
    const struct {
        const char* name;
        std::uint8_t start;
        int tickPartition;  // OptPart index clicked first, or none
        int tickMode;       // OptMode index clicked next, or none
        QPushButton* E::*command;
        R answer;           // to the question, when there is one
        const char* file;   // the language file chosen: "" cancels the dialog
        QStringList boxes;
        std::uint8_t end;
        bool kept;         // else the tool holds nothing
        bool lineCleared;  // the status line no longer tells of the last transfer
    } rows[] = {
        {"program partition and Service Mode ticked, Update Mode", kFilesUser, 1, 1, &E::CmdUpdateMode, R::Yes, "",
         {}, kFilesService, true, false},
        {"file partition and User Mode ticked, Update Mode", kProgramService, 0, 0, &E::CmdUpdateMode, R::Yes, "",
         {}, kProgramUser, true, false},
        {"Configure Tool to the program partition, No", kFilesUser, 1, kNone, &E::CmdUpPart, R::No, "",
         {kOverwriteQuestion}, kFilesUser, true, false},
        {"Configure Tool to the program partition, Yes", kFilesUser, 1, kNone, &E::CmdUpPart, R::Yes, "",
         {kOverwriteQuestion}, kProgramUser, false, true},
        {"Configure Tool to the file partition, No", kProgramUser, 0, kNone, &E::CmdUpPart, R::No, "",
         {kOverwriteQuestion}, kProgramUser, true, false},
        {"Configure Tool to the file partition, Yes", kProgramUser, 0, kNone, &E::CmdUpPart, R::Yes, "",
         {kOverwriteQuestion}, kFilesUser, false, true},
        {"Configure Tool with the mode alone changed", kFilesUser, kNone, 1, &E::CmdUpPart, R::Yes, "",
         {}, kFilesService, true, false},
        {"Clear Tool, Yes, with the program partition ticked", kFilesService, 1, kNone, &E::cmdClear, R::Yes, "",
         {kClearQuestion}, kFilesService, false, true},
        {"Load Language File, Yes, the dialog cancelled", kFilesUser, kNone, kNone, &E::cmdLoadLangFile, R::Yes, "",
         {kOverwriteQuestion}, kFilesUser, true, false},
        {"Load Language File, Yes, a file that cannot be read", kFilesUser, kNone, kNone, &E::cmdLoadLangFile, R::Yes,
         "missing.lang", {kOverwriteQuestion, "Error Opening file to transfer"}, kFilesUser, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        onTool([&](sim::SettingToolSim& t) { stockTool(t, row.start); });
        frmVeskSettingTool explorer;
        explorer.cmdRefresh_Click();
        ASSERT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
        explorer.Label1->setText(QStringLiteral("Flash Program Loaded"));  // as a transfer before left it

        if (row.tickPartition != kNone) explorer.OptPart[std::size_t(row.tickPartition)]->click();
        if (row.tickMode != kNone) explorer.OptMode[std::size_t(row.tickMode)]->click();
        boxes.answers.push_back(row.answer);
        nextPath = *row.file ? path(QString::fromLatin1(row.file)) : QString();
        (explorer.*row.command)->click();
        EXPECT_EQ(boxes.texts(), row.boxes);
        const sim::SettingToolStore s = store();
        EXPECT_EQ(int(s.format), int(row.end));
        if (row.kept)
            EXPECT_TRUE(holdsWhatWasStocked(s, row.start)) << "what the tool held is still there";
        else
            EXPECT_TRUE(holdsNothing(s));
        expectShowsTheTool(explorer, s);
        EXPECT_EQ(explorer.Label1->text(), row.lineCleared ? QString() : QStringLiteral("Flash Program Loaded"));
        boxes.messages.clear();
        boxes.answers.clear();
    }
}

// A command the tool does not answer: one message that says so, the status lamp blank (the
// tool's state is not known), the options back on the format the tool last reported, and for a
// configuration sent, no blame on the file.
TEST_F(FormatCommands, ACommandTheToolDidNotAnswerShowsNothingItDidNotReport) {
    for (int i = 0; i < 512; ++i) EEPromDatDefs::EEPROMImage[std::size_t(i)] = std::uint8_t(i * 7);
    const QString plant = path(QStringLiteral("plant.ucf"));
    ASSERT_TRUE(ConfigFile::SaveToolConfigFile(plant, QStringLiteral("V301")));
    const QString language = path(QStringLiteral("deutsch.lang"));
    {
        QFile f(language);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(700, 'L'));
    }
    const QString noAnswer = QStringLiteral("Tunewand did not answer - the file was not sent");
    // Every unanswered request costs the tool's whole reply wait: one try of each.
    ToolTransfers::timings().formatTries = 1;
    const struct {
        const char* name;
        std::function<void(frmVeskSettingTool&)> act;
        QStringList boxes;
        QString statusLine;
    } rows[] = {
        {"Update Mode",
         [](frmVeskSettingTool& e) {
             e.OptPart[1]->click();
             e.OptMode[1]->click();
             e.CmdUpdateMode->click();
         },
         {kToolNotAnswering}, {}},
        {"Configure Tool",
         [this](frmVeskSettingTool& e) {
             e.OptPart[1]->click();
             boxes.answers.push_back(platform::MsgResult::Yes);
             e.CmdUpPart->click();
         },
         {kToolNotAnswering}, {}},
        {"Send to Tool",
         [this, plant](frmVeskSettingTool& e) {
             e.lblconfigTitle[2]->clicked();
             nextPath = plant;
             e.cmdLoad->click();
         },
         {noAnswer}, noAnswer},
        {"Load Language File to Tool",
         [this, language](frmVeskSettingTool& e) {
             boxes.answers.push_back(platform::MsgResult::Yes);
             nextPath = language;
             e.cmdLoadLangFile->click();
         },
         {kOverwriteQuestion, noAnswer}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        onTool([](sim::SettingToolSim& t) {
            t.faults().silentAlways = false;
            stockTool(t, kFilesUser);
        });
        frmVeskSettingTool explorer;
        explorer.cmdRefresh_Click();
        ASSERT_EQ(explorer.lblStatus->text(), QStringLiteral("OK"));
        onTool([](sim::SettingToolSim& t) { t.faults().silentAlways = true; });
        CommDef::CommsRetries = 1;

        row.act(explorer);
        EXPECT_EQ(boxes.texts(), row.boxes);
        EXPECT_EQ(explorer.lblStatus->text(), QString()) << "the tool's status is not known";
        EXPECT_TRUE(explorer.OptPart[0]->isChecked()) << "the partition the tool last reported";
        EXPECT_TRUE(explorer.OptMode[0]->isChecked());
        EXPECT_EQ(explorer.Label1->text(), row.statusLine);
        const sim::SettingToolStore s = store();
        EXPECT_EQ(int(s.format), int(kFilesUser));
        EXPECT_TRUE(holdsWhatWasStocked(s, kFilesUser));
        EXPECT_TRUE(explorer.cmdRefresh->isEnabled());
        boxes.messages.clear();
        boxes.answers.clear();
    }
    onTool([](sim::SettingToolSim& t) { t.faults().silentAlways = false; });
}

}  // namespace
