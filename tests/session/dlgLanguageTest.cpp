// The language dialog: flags, labels, selection marking and OK.
#include <gtest/gtest.h>

#include <QTest>

#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/session/dlgLanguage.h"
#include "platform/SettingsStore.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {

// Drives the language dialog with simulated clicks and checks both what it shows and what it
// leaves behind. The fixture writes a small label file and loads it, so the expected names are
// known before a dialog is built. A click writes the one-based GlobalsAndDefs::LanguageIndex at
// once, while OK stores that number as a setting and reloads language::LangText. The selected
// label is recognised by the word yellow in its style sheet, so a change of marking colour must be
// made here too.
bool isMarked(const QLabel* label) { return label->styleSheet().contains(QStringLiteral("yellow")); }

class LanguageDialog : public ::testing::Test {
protected:
    void SetUp() override {
        QByteArray file = "#ZR-Kestrix LABELS DEFINITION FILE english.txt\r\n";
        // Entries 0 to 316 are "x" and 317 to 321 are "Lang1" to "Lang5": entry 319 gives 319 -
        // 316 = 3, the name expected under imgFlag[2].
        for (int i = 0; i <= 321; ++i) file += (i >= 317 ? "Lang" + QByteArray::number(i - 316) : "x") + "\r\n";
        env.writeFile("english.txt", file);
        language::LoadLanguageFile(QStringLiteral("english.txt"));
        // The index is global and outlives a test, so a click in one test would otherwise decide
        // the selection the next one starts with.
        GlobalsAndDefs::LanguageIndex = 1;
    }
    TempEnvironment env;
    MsgBoxRecorder boxes;
};

TEST_F(LanguageDialog, ShowsFiveLanguagesAndMarksTheSelectedOne) {
    GlobalsAndDefs::LanguageIndex = 2;
    dlgLanguage dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Language"));
    for (int i = 0; i < dlgLanguage::kLanguages; ++i) {
        EXPECT_EQ(dialog.lblLang[i]->text(), QStringLiteral("Lang%1").arg(i + 1));
        EXPECT_FALSE(dialog.imgFlag[i]->pixmap().isNull());
        EXPECT_EQ(isMarked(dialog.lblLang[i]), i == 1) << "label " << i;
        // Centred under its flag.
        const QLabel* flag = dialog.imgFlag[i];
        // QRect::center() rounds to whole pixels, so an odd and an even width can differ by one
        // even when centred.
        EXPECT_NEAR(dialog.lblLang[i]->geometry().center().x(), flag->geometry().center().x(), 1);
    }
    for (int i = dlgLanguage::kLanguages; i < dlgLanguage::kPlaces; ++i) {
        EXPECT_TRUE(dialog.imgFlag[i]->pixmap().isNull());
        EXPECT_EQ(dialog.lblLang[i]->text(), QString());
    }
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("OKButton")), dialog.OKButton);
}

TEST_F(LanguageDialog, ClickingAFlagOrItsLabelSelectsThatLanguage) {
    dlgLanguage dialog;
    QTest::mouseClick(dialog.imgFlag[2], Qt::LeftButton);
    EXPECT_EQ(GlobalsAndDefs::LanguageIndex, 3);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lang3"));
    for (int i = 0; i < dlgLanguage::kLanguages; ++i) EXPECT_EQ(isMarked(dialog.lblLang[i]), i == 2);

    QTest::mouseClick(dialog.lblLang[4], Qt::LeftButton);
    EXPECT_EQ(GlobalsAndDefs::LanguageIndex, 5);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lang5"));
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(LanguageDialog, AnEmptyPlaceIsSelectedButHasNoName) {
    dlgLanguage dialog;
    // Place 6 gives index 7, beyond the five named languages.
    QTest::mouseClick(dialog.imgFlag[6], Qt::LeftButton);
    EXPECT_EQ(GlobalsAndDefs::LanguageIndex, 7);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Error: imgFlag_Click")});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Language"));
    EXPECT_TRUE(isMarked(dialog.lblLang[6]));

    // OK stores the index all the same, and the load reports it.
    dialog.OKButton->click();
    EXPECT_EQ(platform::GetSetting("User Information", "Language"), QStringLiteral("7"));
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Error: Unsupported language selected"));
}

TEST_F(LanguageDialog, OkStoresTheChoiceAndReloadsTheTexts) {
    dlgLanguage dialog;
    // SetUp has already loaded "x" here; once cleared, it can only come back through the reload
    // that OK starts.
    language::LangText[0].clear();
    QTest::mouseClick(dialog.imgFlag[0], Qt::LeftButton);
    dialog.OKButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(platform::GetSetting("User Information", "Language"), QStringLiteral("1"));
    EXPECT_EQ(language::LangText[0], QStringLiteral("x"));
    EXPECT_TRUE(boxes.messages.empty());
}

// A settings store that cannot be written: one message says so, and the choice still applies
// to this session.
TEST_F(LanguageDialog, OkWithAStoreThatCannotBeWrittenSaysSoOnce) {
    // A path below a regular file cannot be created, so the write fails whatever rights the test
    // runs with.
    const QString blocker = env.writeFile("not-a-folder", "x");
    platform::setSettingsFile(blocker + "/settings.ini");
    dlgLanguage dialog;
    language::LangText[0].clear();
    QTest::mouseClick(dialog.imgFlag[0], Qt::LeftButton);
    dialog.OKButton->click();
    // Comparing the whole list also fails on a second message.
    EXPECT_EQ(boxes.texts(), QStringList{platform::SettingsNotSavedText()});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(language::LangText[0], QStringLiteral("x"));
}

TEST_F(LanguageDialog, ClosingWithoutOkSavesNothingButKeepsTheClick) {
    {
        dlgLanguage dialog;
        QTest::mouseClick(dialog.imgFlag[1], Qt::LeftButton);
        // The dialog is destroyed at the end of this block, so a save made in its destructor would
        // be caught as well.
        dialog.reject();
    }
    EXPECT_EQ(GlobalsAndDefs::LanguageIndex, 2);
    EXPECT_FALSE(platform::HasSetting("User Information", "Language"));
}

}  // namespace
