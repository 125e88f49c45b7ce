// A card page files every value it shows, sent or not, and its Save leaves the settings variables
// as they were: the fieldbus option module's actuator type, tag and Profibus ID (which go into the
// module's words only when the page sends or saves), and the Profibus card's bus channel and
// address change enable, come back from the file as they were chosen.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "app/common/OptionDefs.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "sim/OptionCardDemo.h"
#include "tests/optionpages/OptionPageFixture.h"

namespace {

class UnsentChoicesSaved : public OptionPageFixture {
protected:
    // The page's Save into `path`: whether it said it saved, with nothing in memory changed.
    bool saveUnchanged(OptionPageBase* page, const QString& path) {
        const OptionCardSettings inMemory = OptionDefs::Settings;
        boxes.messages.clear();
        boxes.fileAnswers.push_back(path);
        click(page->cmdSave);
        EXPECT_TRUE(OptionDefs::Settings == inMemory) << "a Save changes no settings variable";
        EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        return page->lblAlert->text() == QStringLiteral("File Saved");
    }
};

TEST_F(UnsentChoicesSaved, TheModulesTypeTagAndIdShown) {
    UserDefs::CurrentUserType = QLatin1String(UserDefs::kCommissioning);
    sim::FitVeskModule(sim.model().channel3, 2);  // Profibus: the ID is shown
    auto* page = openPage<frmVeskOption>();
    click(page->cmdGetFromZR);
    page->txtTag->setText(QStringLiteral("AB"));
    page->cboActtype->setCurrentIndex(3);  // "Quadrel"
    page->txtProfibusID->setText(QStringLiteral("1A05"));
    const QString path = session.env.filePath(QStringLiteral("module.ucf"));
    ASSERT_TRUE(saveUnchanged(page, path));

    click(page->cmdGetFromZR);  // the module's own values again
    ASSERT_EQ(page->txtTag->text(), QStringLiteral("FV-101"));
    boxes.fileAnswers.push_back(path);
    click(page->cmdLoad);
    EXPECT_EQ(page->txtTag->text(), QStringLiteral("AB          "));
    EXPECT_EQ(page->cboActtype->currentText(), QStringLiteral("Quadrel"));
    EXPECT_EQ(page->txtProfibusID->text(), QStringLiteral("1A05"));
}

// Channel 1 and the address change enabled, not sent; the card as read: channel 2, change disabled.
TEST_F(UnsentChoicesSaved, TheProfibusChannelAndAddressChangeShown) {
    sim::FitProfibusCard(sim.model(), 3);
    auto* page = openPage<frmProfibus>();
    click(page->cmdGetFromZR);
    ASSERT_TRUE(page->optChannel[1]->isChecked());
    ASSERT_FALSE(page->chkAddressChange->isChecked());
    page->optChannel[0]->setChecked(true);
    page->chkAddressChange->setChecked(true);
    const QString path = session.env.filePath(QStringLiteral("profibus.ucf"));
    ASSERT_TRUE(saveUnchanged(page, path));

    click(page->cmdGetFromZR);
    ASSERT_TRUE(page->optChannel[1]->isChecked());
    boxes.fileAnswers.push_back(path);
    click(page->cmdLoad);
    EXPECT_TRUE(page->optChannel[0]->isChecked());
    EXPECT_TRUE(page->chkAddressChange->isChecked());
}

}  // namespace
