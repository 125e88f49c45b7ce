// The EEPROM page's fills ("'00' EE image", "'FF' EE image") are the page's own edit: a
// configuration page opened afterwards, with or without a defaults command between, files and
// sends what it would have without the fill, never the fill joined with this actuator's values.
#include <QFile>
#include <QPlainTextEdit>

#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

class EepromFill : public TwoActuators {
public:
    struct Outcome {
        QStringList saved;      // the file the configuration page opened afterwards saves
        QStringList saidOnSave;
        std::array<std::uint8_t, sim::ActuatorModel::kEepromSize> eeprom{};  // what A holds after that page's Send
        QStringList saidOnSend;
    };
    // A wizard session over a new A: the configuration page's Get, the EEPROM page's fill (none
    // when `fill` is null), D1 when asked; then a configuration page opened afterwards saves and
    // sends.
    Outcome run(QPushButton* frmSoftware::*fill, bool userDefaults) {
        logInToNewA({}, {});
        UserDefs::WizardMode = true;
        UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kWizardType);
        auto* configuration = linkLossShown(new frmConfigure);
        linkLossClick(configuration->cmdGetFromZR);
        if (fill) {
            auto* page = linkLossShown(new frmSoftware);
            linkLossClick(page->*fill);
            EXPECT_TRUE(page->txtResult->toPlainText().startsWith(QStringLiteral("EEPROM image data set to")));
        }
        if (userDefaults) {
            boxes.answers.assign(1, platform::MsgResult::Yes);
            linkLossClick(configuration->cmdUD1);
            boxes.answers.clear();
        }
        auto* after = linkLossShown(new frmConfigure);
        Outcome out;
        out.saved = savedLines(saveInto(after->cmdSave, "after.ucf"));
        out.saidOnSave = boxes.texts();
        out.saidOnSend = sendBy(after->cmdSendToZR);
        out.eeprom = sim.model().eeprom;
        closeWindows();
        return out;
    }
};

TEST_F(EepromFill, AConfigurationPageOpenedAfterAFillFilesAndSendsAsWithoutIt) {
    const struct {
        const char* name;
        QPushButton* frmSoftware::*fill;
        bool userDefaults;
    } rows[] = {
        {"'FF' EE image, then D1", &frmSoftware::cmdOnes, true},
        {"'00' EE image, then D1", &frmSoftware::cmdPurge, true},
        {"'FF' EE image", &frmSoftware::cmdOnes, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome without = run(nullptr, row.userDefaults);
        const Outcome with = run(row.fill, row.userDefaults);
        ASSERT_FALSE(without.saved.isEmpty());
        EXPECT_EQ(linesApart(with.saved, without.saved), "");
        EXPECT_EQ(with.saidOnSave, without.saidOnSave);
        EXPECT_EQ(with.saidOnSend, without.saidOnSend);
        EXPECT_TRUE(with.eeprom == without.eeprom) << "the Send wrote the fill into A";
    }
}

}  // namespace
