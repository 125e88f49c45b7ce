// The EEPROM page files beside the image its Get data read the card lines of that link whole, as
// the configuration page files them after a Get Settings of the same actuator: the part-turn
// module's line with the module's ident, and the option module's "OPT_SW_3" line. So the page's
// file loads on the configuration page with no message, a part-turn actuator's type and speed
// shown, for every kind of actuator the simulator offers (zrsim actuator and its options).
#include <QComboBox>
#include <QRegularExpression>
#include <QScrollBar>

#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "sim/DemoPeers.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

class EepromPageCardLines : public TwoActuators {};

// The lines of a saved file beside its image, one text: the option card lines and the option
// module's ident.
std::string cardLinesOf(const QStringList& saved) {
    return saved
        .filter(QRegularExpression(
            QStringLiteral("^(TREVOLANT|MODBUS|VSKBUS|PROFIBUS|CORVASC_DIG|CORVASC_AN|DEVICENET|ZRT|OPTION|OPT_SW)_")))
        .join(QLatin1Char('\n'))
        .toStdString();
}

TEST_F(EepromPageCardLines, ThePagesFileCarriesTheConfigurationPagesCardLinesAndLoadsWithoutAMessage) {
    const auto fieldbus = [](int type) {
        sim::DemoOptions o;
        o.positioner = true;
        o.fieldbusType = type;
        return o;
    };
    const struct {
        const char* name;
        sim::DemoOptions options;
        bool partTurn;
    } rows[] = {
        {"zrsim actuator", {}, false},
        {"--part-turn", {.partTurn = true}, true},
        {"--network-cards", {.networkCards = true}, false},
        {"--positioner --fieldbus modbus", fieldbus(1), false},
        {"--positioner --fieldbus profibus", fieldbus(2), false},
        {"--positioner --fieldbus foundation", fieldbus(3), false},
        {"--positioner --fieldbus devicenet", fieldbus(4), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        logInToA({}, {});
        sim.model() = sim::ActuatorModel{};
        sim::FillDemo(sim, row.options);

        auto* configuration = linkLossShown(new frmConfigure);
        linkLossClick(configuration->cmdGetFromZR);
        const QString typeRead = configuration->cbType->currentText();
        const int speedRead = configuration->hsbZRTSpeed->value();
        const std::string ofConfiguration = cardLinesOf(saveBy(configuration->cmdSave, file("configuration.ucf")));
        ASSERT_FALSE(ofConfiguration.empty());
        closeWindows();

        auto* page = linkLossShown(new frmSoftware);
        linkLossClick(page->CmdGet);
        const QString ofPage = file("page.ucf");
        EXPECT_EQ(cardLinesOf(saveBy(page->cmdSave, ofPage)), ofConfiguration);
        closeWindows();

        configuration = linkLossShown(new frmConfigure);
        boxes.messages.clear();
        boxes.fileAnswers.assign(1, ofPage);
        linkLossClick(configuration->cmdLoad);
        EXPECT_EQ(boxes.texts().join(QLatin1Char('|')).toStdString(), "") << "the page's file loads whole";
        if (row.partTurn) {
            EXPECT_FALSE(typeRead.isEmpty());
            EXPECT_EQ(configuration->cbType->currentText().toStdString(), typeRead.toStdString());
            EXPECT_EQ(configuration->hsbZRTSpeed->value(), speedRead);
        }
        EXPECT_EQ(cardLinesOf(saveBy(configuration->cmdSave, file("again.ucf"))), ofConfiguration)
            << "saved again, the same cards";
        closeWindows();
    }
}

}  // namespace
