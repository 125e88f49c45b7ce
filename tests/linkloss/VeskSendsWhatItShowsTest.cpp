// The fieldbus option page's Send writes what the page shows: its Get of the module, and the
// user's edits since, whatever another window has put into the card settings meanwhile (the
// configuration page's Get Settings, which reads the module again, or its Load of a file that
// holds other values for the module). The words the page does not show (word 19) go as the page
// read them.
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "app/config/ConfigFile.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/options/OptionPageRules.h"
#include "app/pages/settingtool/VeskOptionRules.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

// The Modbus-type module as the simulated actuator fits it, word by word (those checked here).
const std::map<int, std::uint16_t> kVeskRead = {{1, 5},    {4, 20}, {6, 17},      {7, 6},
                                                {8, 0xDF}, {18, 0}, {19, 0x1234}, {49, 0x8000 | 60}};

// The same module with other values in each of those words.
void fitVeskWithOtherWords(sim::ActuatorModel& m) {
    sim::FitVeskModule(m.channel3, 1);
    const std::pair<int, std::uint16_t> other[] = {{1, 3}, {4, 90},      {6, 99},         {7, 3},
                                                   {8, 0x0F}, {18, 1}, {19, 0x4321}, {49, 0x8000 | 10}};
    for (const auto& [w, value] : other) m.channel3.eepromWords[std::size_t(w)] = value;
}

struct VeskShownEdit {
    const char* name;
    std::function<void(frmVeskOption*)> edit;
    int word;
    std::uint16_t shown;  // the word as the page shows it after the edit
};

struct VeskOtherFill {
    const char* name;
    std::function<void(TwoActuators&, const QString&)> run;
};

std::vector<VeskShownEdit> veskShownEdits() {
    return {
        {"deadband", [](frmVeskOption* p) { p->hsbDeadband->setValue(35); }, 4, 35},
        {"address", [](frmVeskOption* p) { p->udnVskBusAdd->setValue(26); }, 6, 26},
        {"aux input 1", [](frmVeskOption* p) { p->cbAuxInput[0]->setCurrentIndex(0); }, 8,
         OptionPageRules::AuxMaskWithIndex(0xDF, 1, 0)},
        {"loss action", [](frmVeskOption* p) { p->cboSigLoss->setCurrentIndex(3); }, 1, 1},
        {"baud rate", [](frmVeskOption* p) { p->cbBaudRate->setCurrentIndex(7); }, 7, 8},
        {"datalogger", [](frmVeskOption* p) { p->optdata[1]->setChecked(true); }, 18, 2},
        {"partial stroke timer", [](frmVeskOption* p) { p->hsbPartialTimer->setValue(90); }, 49, 0x8000 | 90},
    };
}

class VeskSendsWhatItShows : public TwoActuators {};

TEST_F(VeskSendsWhatItShows, SendWritesThePagesValuesNotTheSettingsAnotherWindowFilledSince) {
    const QString otherFile = file("vesk-other.ucf");
    logInToA(fitVeskWithOtherWords, {});
    getSettings();
    ASSERT_TRUE(ConfigFile::SaveConfigFile(otherFile));

    const VeskOtherFill others[] = {
        {"the configuration page's Get Settings",
         [](TwoActuators&, const QString&) { linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR); }},
        {"the configuration page's Load of a file with other values",
         [](TwoActuators& f, const QString& path) {
             f.boxes.fileAnswers.push_back(path);
             linkLossClick(linkLossShown(new frmConfigure)->cmdLoad);
         }},
    };
    for (const VeskOtherFill& other : others) {
        for (const VeskShownEdit& edit : veskShownEdits()) {
            SCOPED_TRACE(std::string(edit.name) + " edited, then " + other.name);
            logInToA(linkLossFitVesk, {});
            auto* page = linkLossShown(new frmVeskOption);
            linkLossClick(page->cmdGetFromZR);
            edit.edit(page);
            other.run(*this, otherFile);

            boxes.messages.clear();
            boxes.answers.assign(4, platform::MsgResult::Yes);
            linkLossClick(page->cmdSendToZR);
            EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Settings Updated")) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
            for (const auto& [w, read] : kVeskRead) {
                const std::uint16_t expected = w == edit.word ? edit.shown : read;
                EXPECT_EQ(sim.model().channel3.eepromWords[std::size_t(w)], expected) << "word " << w;
            }
            closeWindows();
        }
    }
}

// Save files the page's card as it shows it, as Send writes it, when another window's Get
// Settings over the same link has renewed the card settings since the page was filled.
TEST_F(VeskSendsWhatItShows, SaveFilesThePagesValuesNotTheSettingsAnotherWindowReadSince) {
    const QString saved = file("vesk-shown.ucf");
    for (const VeskShownEdit& edit : veskShownEdits()) {
        SCOPED_TRACE(std::string(edit.name) + " edited, then the configuration page's Get Settings");
        logInToA(linkLossFitVesk, {});
        auto* page = linkLossShown(new frmVeskOption);
        linkLossClick(page->cmdGetFromZR);
        edit.edit(page);
        linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);

        boxes.messages.clear();
        boxes.fileAnswers.push_back(saved);
        linkLossClick(page->cmdSave);
        ASSERT_EQ(page->lblAlert->text(), QStringLiteral("File Saved")) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        closeWindows();

        OptionDefs::Settings = {};
        ASSERT_TRUE(ConfigFile::LoadConfigFile(false, saved));
        for (const auto& [w, read] : kVeskRead) {
            const std::uint16_t expected = w == edit.word ? edit.shown : read;
            EXPECT_EQ(VeskOptionRules::Word(OptionDefs::Settings, w), expected) << "word " << w;
        }
    }
}

}  // namespace
