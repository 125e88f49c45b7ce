// Every page's status line shows the longest texts the program puts there whole, as drawn: each
// text, in the label's own font, fits the room the page gives the label (wrapped where the label
// wraps), and the label, so laid out, overlaps no other control and stays inside its window.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/common/Language.h"
#include "app/common/OptionCards.h"
#include "app/config/OptionCardLines.h"
#include "app/pages/ShownOrigin.h"
#include "tests/windows/WindowCatalogue.h"

namespace status_line_test {

using windows::WindowSession;
using windows::WindowState;

// A file's title of 40 characters before its extension, with no place where a line may break.
const QString kLongTitle = QStringLiteral("ValveBankActuatorNorthPlantLine07CutCard");

QString loadedText(int entry) { return language::LangText[std::size_t(entry)]; }

QString fileTitle(const char* extension) { return kLongTitle + QLatin1Char('.') + QLatin1String(extension); }

ShownOrigin::LeftOut value(const QString& name, const QString& read = {}) { return {nullptr, name, read}; }

// A card's line of the file that could not be read, named as the status line names it.
ShownOrigin::LeftOut unreadLine(OptionCards::Kind card, const char* key) {
    return value(OptionCardLines::NotLoadedName(card, QLatin1String(key) + QStringLiteral("\t00")));
}

// The option pages' Load of a file whose line of the page's card could not be read (the longest
// of their load texts: the file's title and the line's key).
QString cardPageLoaded(OptionCards::Kind card, const char* key) {
    return ShownOrigin::Told({unreadLine(card, key)}, loadedText(195) + QLatin1Char(' ') + fileTitle("ucf"));
}

QString cardPageWithoutCard(OptionCards::Kind card) {
    return ShownOrigin::Told({value(OptionCards::NameOf(card) + QStringLiteral(" settings (the file holds none)"))},
                             loadedText(195) + QLatin1Char(' ') + fileTitle("ucf"));
}

// The positioner's fill when the card holds no value its controls can show (an erased card): the
// last check's text, then every value left out.
QString positionerFillRefused() {
    return ShownOrigin::Told({value(QStringLiteral("Input range"), QStringLiteral("3")),
                              value(QStringLiteral("Low Set Point"), QStringLiteral("255")),
                              value(QStringLiteral("High Set Point"), QStringLiteral("255")),
                              value(QStringLiteral("Deadband"), QStringLiteral("255")),
                              value(QStringLiteral("Motion Inhibit Time"), QStringLiteral("255"))},
                             QStringLiteral("Error: Motion Inhibit > 99 s"));
}

QString profileValues() {
    std::vector<ShownOrigin::LeftOut> values;
    for (const char* direction : {"Close ", "Open "})
        for (const char* name : {"Quadratic", "Linear", "Constant", "Minimum Level", "Stall Area"})
            values.push_back(value(QLatin1String(direction) + QLatin1String(name), QStringLiteral("255")));
    return ShownOrigin::Told(values, QStringLiteral("Torque Profile Date File Loaded"));
}

const QString kReferencePath = QStringLiteral("/home/commissioning/ZR-Kestrix/Datalogs/") + fileTitle("dfg");

struct Row {
    const char* state;  // the window in the catalogue
    const char* label;  // the status line's object name
    std::function<QString()> text;
};

const std::vector<Row>& rows() {
    using Kind = OptionCards::Kind;
    static const std::vector<Row> table{
        {"frmModbus-no-card", "lblAlert", [] { return cardPageLoaded(Kind::Modbus, "MODBUS_3"); }},
        {"frmModbus-mark1", "lblAlert", [] { return cardPageWithoutCard(Kind::Modbus); }},
        {"frmCorvasc-no-card", "lblAlert", [] { return cardPageLoaded(Kind::Corvasc, "CORVASC_DIG_3"); }},
        {"frmCorvasc-card", "lblAlert", [] { return cardPageWithoutCard(Kind::Corvasc); }},
        {"frmProfibus-no-card", "lblAlert", [] { return cardPageLoaded(Kind::Profibus, "PROFIBUS_3"); }},
        {"frmDevicenet-no-card", "lblAlert", [] { return cardPageLoaded(Kind::DeviceNet, "DEVICENET_3"); }},
        {"frmTrevolant-no-card", "lblAlert", [] { return cardPageLoaded(Kind::Trevolant, "TREVOLANT_3"); }},
        {"frmTrevolant-card", "lblAlert", positionerFillRefused},
        {"frmVeskOption-no-module", "lblAlert", [] { return cardPageLoaded(Kind::Vesk, "MODBUS_3"); }},
        {"frmVeskOption-profibus", "lblAlert", [] { return cardPageWithoutCard(Kind::Vesk); }},
        {"frmZRT-no-module", "lblAlert",
         [] {
             return ShownOrigin::Told({unreadLine(Kind::PartTurn, "ZRT_5")},
                                      fileTitle("ucf") + QLatin1Char(' ') + loadedText(195));
         }},
        {"frmConfigure", "lblAlert",
         [] {
             return ShownOrigin::Told({value(QStringLiteral("Close torque"), QStringLiteral("255")),
                                       value(QStringLiteral("Open torque"), QStringLiteral("255")),
                                       value(QStringLiteral("Part-turn span in degrees")),
                                       unreadLine(Kind::Vesk, "MODBUS_3"), unreadLine(Kind::Trevolant, "TREVOLANT_5")},
                                      fileTitle("ucf") + QLatin1Char(' ') + loadedText(195));
         }},
        {"frmTorqueProfile-service", "lblAlert", profileValues},
        {"frmTorqueProfile-service", "lblAlert", [] { return fileTitle("tpd") + QLatin1Char(' ') + loadedText(265); }},
        {"frmSoftware-wizard", "lblAlert", [] { return fileTitle("cal") + QLatin1Char(' ') + loadedText(195); }},
        {"frmDatalog-tab0", "lblRefFileName", [] { return QStringLiteral("Reference Loaded from ") + kReferencePath; }},
        {"frmDatalog-tab0", "lblRefFileName",
         [] { return QStringLiteral("Reference File: ") + kReferencePath + QStringLiteral(" Loaded"); }},
        {"frmDatalog-tab0", "lblStatus", [] { return QStringLiteral("Download Failed - File Not Saved"); }},
        {"frmSpool", "lblStatus", [] { return QStringLiteral("Completed - nothing saved"); }},
        {"frmSpool", "lblStatus", [] { return QStringLiteral("Spool Stopped - link lost"); }},
        {"frmSpool", "lblStatus", [] { return QStringLiteral("Spool Stopped - file write failed"); }},
        {"frmSpool", "lblStatus", [] { return QStringLiteral("No pointer data (Block E0 missing)"); }},
        {"Comms", "lblStatus_1", [] { return QStringLiteral("Unexpected serial message!"); }},
        {"Comms", "lblStatus_1", [] { return QStringLiteral("LINK LOST - Log In again"); }},
        {"Comms", "lblStatMsg", [] { return QStringLiteral("Error: Framing Error (Check baud-rates are matched)"); }},
        {"Comms", "lblStatMsg", [] { return QStringLiteral("Error: The port's device went away or hung up."); }},
        {"IrDAComms", "lblStatus_1", [] { return QStringLiteral("LINK LOST - Log In again"); }},
    };
    return table;
}

const WindowState* stateNamed(const QString& name) {
    for (const WindowState& state : windows::Catalogue())
        if (state.name == name) return &state;
    return nullptr;
}

TEST(StatusLines, TheLongestTextsShowWholeInTheRoomTheirPageGives) {
    for (const Row& row : rows()) {
        const WindowState* state = stateNamed(QLatin1String(row.state));
        ASSERT_NE(state, nullptr) << row.state;
        WindowSession session;
        QWidget* window = state->open(session);
        ASSERT_NE(window, nullptr) << row.state;
        auto* line = window->findChild<QLabel*>(QLatin1String(row.label));
        ASSERT_NE(line, nullptr) << row.state << " " << row.label;
        const QString text = row.text();
        line->setText(text);
        line->setVisible(true);
        const std::optional<QString> fault = layoutcheck::TextFault(*line, text);
        EXPECT_FALSE(fault) << row.state << " " << row.label << " '" << text.toStdString() << "': " << fault->toStdString();
        // Laid out to take it, the line overlaps nothing and stays inside its window.
        const QStringList faults = layoutcheck::CheckLayout(*window, state->intended);
        EXPECT_TRUE(faults.isEmpty()) << row.state << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace status_line_test
