// The start-up: fixed name tables, the language index from the settings store, the language
// file and the tables derived from it.
#include <gtest/gtest.h>

#include <QFile>

#include "app/common/AlarmDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/JumpDat.h"
#include "app/common/Language.h"
#include "app/common/Relays.h"
#include "app/session/Startup.h"
#include "platform/SettingsStore.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/StartupState.h"
#include "tests/support/TempEnvironment.h"

namespace {

// A language file whose entry N reads "T<N>" for N = 0 to 321.
QByteArray numberedLanguageFile() {
    // The entries follow two lines that start with "#". The tests expect "T0" at index 0, so those
    // two lines must not count as entries. The loop runs to 321 inclusive, which gives 322
    // entries.
    QByteArray out = "#ZR-Kestrix LABELS DEFINITION FILE english.txt\r\n# comment\r\n";
    for (int i = 0; i <= 321; ++i) out += "T" + QByteArray::number(i) + "\r\n";
    return out;
}

// Each case starts from empty tables, as the program does.
class StartupTest : public ::testing::Test {
protected:
    // The tables are globals that outlive a test, so without this reset a check for an empty entry
    // could meet texts loaded by an earlier test.
    void SetUp() override { resetStartupTables(); }

    // Both members are built anew for each test and before SetUp runs, so files, stored settings
    // and recorded boxes start afresh.
    TempEnvironment env;
    MsgBoxRecorder boxes;
};

TEST_F(StartupTest, LoadsLanguageOneWhenNothingIsStored) {
    // The file has to be in place before InitialiseProgram runs, because that call loads it.
    env.writeFile("english.txt", numberedLanguageFile());

    Startup::InitialiseProgram();

    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(GlobalsAndDefs::LanguageIndex, 1);
    // The first and last entries together show that nothing was shifted or cut off.
    EXPECT_EQ(language::LangText[0], QStringLiteral("T0"));
    EXPECT_EQ(language::LangText[321], QStringLiteral("T321"));
    // The trigger texts are entries 131 to 164.
    EXPECT_EQ(Relays::TriggerTexts[0], QStringLiteral("T131"));
    // Index k holds entry 131 + k, so the last index, 33, holds entry 164.
    EXPECT_EQ(Relays::TriggerTexts[33], QStringLiteral("T164"));
    EXPECT_EQ(GlobalsAndDefs::UserTypeNames,
              (std::array<QString, 4>{"End User", "Commissioning Engineer", "Tazmek Service", "Tazmek Engineer"}));
    EXPECT_EQ(AlarmDefs::AlarmNames[0], QStringLiteral("Remote Open"));
    // Only the event monitor fills the jump conditions; the language names wait for the dialog.
    EXPECT_EQ(JumpDat::JumpConditionNames[0], QString());
    EXPECT_EQ(GlobalsAndDefs::LanguageNames[1], QString());

    // Language n takes entry 316 + n: 1 gives T317 and 5 gives T321. The call comes after
    // InitialiseProgram because the names are copied from the loaded texts.
    language::SetLanguageNames();
    EXPECT_EQ(GlobalsAndDefs::LanguageNames[1], QStringLiteral("T317"));
    EXPECT_EQ(GlobalsAndDefs::LanguageNames[5], QStringLiteral("T321"));
}

// A stored language setting, kept as text just as the settings store is given it, and the name its
// test gets.
struct StoredLanguageCase {
    const char* name;
    const char* stored;
};

// StartupTest already brings the gtest base class, so WithParamInterface is added to supply
// GetParam without a second one.
class UnsupportedStoredLanguage : public StartupTest, public ::testing::WithParamInterface<StoredLanguageCase> {};

TEST_P(UnsupportedStoredLanguage, ReportsAndLoadsNothing) {
    // A good language file is present, so the empty texts checked below can come only from the
    // refused setting.
    env.writeFile("english.txt", numberedLanguageFile());
    platform::SaveSetting("User Information", "Language", GetParam().stored);

    Startup::InitialiseProgram();

    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Error: Unsupported language selected")});
    EXPECT_EQ(language::LangText[0], QString());
    EXPECT_EQ(Relays::TriggerTexts[0], QString());
    // The fixed name tables do not depend on the language and are filled even when it is refused.
    EXPECT_EQ(GlobalsAndDefs::UserTypeNames[0], QStringLiteral("End User"));
}

// 65537 is 65536 + 1, so cutting it to 16 bits would turn it into the supported language 1; it
// must be refused instead. The lambda turns each case's name into part of the test name, where
// gtest wants unique names without blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, UnsupportedStoredLanguage,
                         ::testing::Values(StoredLanguageCase{"Two", "2"}, StoredLanguageCase{"Zero", "0"},
                                           StoredLanguageCase{"NotANumber", "english"},
                                           StoredLanguageCase{"TooLarge", "65537"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No file is written here and no language is stored, so the start-up goes for language 1 and finds
// no file.
TEST_F(StartupTest, MissingLanguageFileIsReportedOnceAndLeavesEmptyTexts) {
    Startup::InitialiseProgram();

    // An ASSERT, because the next line reads the first message and must not run on an empty list.
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.startsWith(QStringLiteral("Error 239487 - language file: ")));
    for (const QString& t : Relays::TriggerTexts) EXPECT_EQ(t, QString());
}

// This test has no fixture and fills both tables itself.
TEST(StatusSignalNames, AlarmsAndJumpConditionsDifferOnlyWhereTheyShould) {
    AlarmDefs::SetAlarmNames();
    JumpDat::SetJumpConditionNames();
    const auto firstPass = JumpDat::JumpConditionNames;
    // Filling the table a second time must leave the same names, so the call can safely be
    // repeated.
    JumpDat::SetJumpConditionNames();
    EXPECT_EQ(JumpDat::JumpConditionNames, firstPass);

    for (int i = 0; i < AlarmDefs::kAlarmNameCount; ++i) {
        // Entries 20 and 24 are the two that differ; both wordings are checked in the list below.
        if (i == 20 || i == 24) continue;
        EXPECT_EQ(AlarmDefs::AlarmNames[i], JumpDat::JumpConditionNames[i]) << "entry " << i;
    }
    const struct {
        int entry;
        const char* alarm;
        const char* jump;
    } differences[] = {{20, "Monitor Ready", "Monitor Relay"}, {24, "Motor Running", "Relay S1"}};
    for (const auto& d : differences) {
        EXPECT_EQ(AlarmDefs::AlarmNames[d.entry], QString::fromLatin1(d.alarm));
        EXPECT_EQ(JumpDat::JumpConditionNames[d.entry], QString::fromLatin1(d.jump));
    }
    // Fixed wordings of single entries. Entries 35 and 39 carry the same text, so a name alone
    // does not identify an entry.
    const struct {
        int entry;
        const char* name;
    } jumpOnly[] = {{3, "ESD"},
                    {23, "Phase Loss"},
                    {31, "Relay S8"},
                    {32, "Control Fault"},
                    {35, "(Bit not allocated)"},
                    {36, "EEPROM"},
                    {38, "Stall Timer Elapsed"},
                    {39, "(Bit not allocated)"}};
    for (const auto& j : jumpOnly) EXPECT_EQ(JumpDat::JumpConditionNames[j.entry], QString::fromLatin1(j.name));
}

// The language file the program ships.
TEST_F(StartupTest, ShippedLanguageFileLoadsCleanlyWithEveryTableFilled) {
    // ZR_PROGRAM_FOLDER must be defined by the build as a string literal, since QStringLiteral
    // takes nothing else.
    QFile shipped(QStringLiteral(ZR_PROGRAM_FOLDER) + "/english.txt");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray contents = shipped.readAll();
    // The shipped file is copied into the test's own environment, where the start-up looks for it.
    env.writeFile("english.txt", contents);
    EXPECT_TRUE(contents.contains("\r\n"));
    EXPECT_FALSE(contents.contains("\n\n")) << "every line ends with CR LF";

    Startup::InitialiseProgram();
    language::SetLanguageNames();

    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_FALSE(language::LangText[0].isEmpty());
    EXPECT_FALSE(language::LangText[32].isEmpty());
    for (int k = 0; k < Relays::kTriggerTextCount; ++k)
        EXPECT_FALSE(Relays::TriggerTexts[k].isEmpty()) << "trigger text " << k;
    // Languages count from 1, so index 0 is left out.
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(GlobalsAndDefs::LanguageNames[i].isEmpty()) << "language " << i;
    EXPECT_EQ(GlobalsAndDefs::LanguageNames[1], QStringLiteral("English"));
}

}  // namespace
