// A Send of the service notes that the actuator took whole is a read of the areas sent: memory's
// image holds the bytes sent, and its texts, with the bytes they are made of, are what a read
// makes of them, the stamps as they were; closing the dialog keeps them. A Send that failed (one
// write not taken, codes written before it included) changes nothing in memory.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/common/CommDef.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkGate.h"
#include "app/config/ConfigFetch.h"
#include "app/pages/monitor/dlgOperatorNotes.h"
#include "sim/ActuatorSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/LosingLink.h"
#include "tests/support/MsgBoxRecorder.h"

namespace {

using EEPromDatDefs::EEPROMImage;
namespace S = GetAndSaveSettings;

// The actuator's EEPROM and the image read from it: printable bytes throughout, so that what a
// Send leaves after its terminator shows in the texts.
std::uint8_t takenPattern(int i) { return std::uint8_t('a' + i % 26); }

// What memory holds of a configuration's texts.
struct TakenMemory {
    EEPromDatDefs::Image image = EEPROMImage;
    std::array<QString, 8> idCodes = S::IdCodes;
    QString userNotes = S::UserNotes;
    QString manufacturingData = S::ManufacturingData;
    // Each area's record, the text read beside the bytes it was made of: the ID codes, the
    // notes, the manufacturing data.
    std::vector<std::pair<QString, QByteArray>> records = [] {
        std::vector<std::pair<QString, QByteArray>> out;
        for (const S::TextAreaRead& r : S::IdCodesRead) out.emplace_back(r.text, r.bytes);
        for (const S::TextAreaRead* r : {&S::UserNotesRead, &S::ManufacturingRead}) out.emplace_back(r->text, r->bytes);
        return out;
    }();
    LinkGate::Origin settings = LinkGate::OriginOf(LinkGate::Read::Settings);
    LinkGate::Origin imageStamp = LinkGate::OriginOf(LinkGate::Read::EepromImage);
    LinkGate::Origin texts = LinkGate::OriginOf(LinkGate::Read::TextAreas);
    bool operator==(const TakenMemory&) const = default;
};

struct TakenRow {
    const char* name;
    std::function<QAbstractButton*(dlgOperatorNotes&)> send;
    bool notes;  // the row sends the notes
};

QAbstractButton* takenIdCodes(dlgOperatorNotes& d) {
    d.chkSend[1]->click();
    d.txtIDCodeVal[1]->setText(QStringLiteral("LOCAL"));
    d.chkSend[4]->click();
    d.txtIDCodeVal[4]->setText(QStringLiteral("TORQUE"));
    return d.cmdSetIDCodes;
}
QAbstractButton* takenNotes(dlgOperatorNotes& d) {
    d.setOperatorNoteText(QStringLiteral("Pump 3"));
    return d.cmdSend;
}
QAbstractButton* takenManufacturing(dlgOperatorNotes& d) {
    d.txtManufacturingInfo->setText(QStringLiteral("SN-4711"));
    return d.cmdSetManufacturing;
}

const TakenRow kTakenRows[] = {
    {"ID codes 1 and 4", takenIdCodes, false},
    {"user notes", takenNotes, true},
    {"manufacturing data", takenManufacturing, false},
};

class NotesSendTakenIntoMemory : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        resetConfigurationState();
        CommDef::LinkMode = 2;
        CommDef::ConnectMode = 2;
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
        CommsLinks::setSerialLinkFactory([this] { return &link; });
        UserDefs::LoggedInUser = QStringLiteral("Tester");
        UserDefs::CurrentUserType = QStringLiteral("Wizard");
        // A configuration read over the link now up.
        for (int i = 0; i < sim::ActuatorModel::kEepromSize; ++i) EEPROMImage[std::size_t(i)] = takenPattern(i);
        EEPromDatDefs::UpdateImageChecksums();
        std::copy(EEPROMImage.begin(), EEPROMImage.end(), sim.model().eeprom.begin());
        settingsReadOverThisLink();
        ReadImageTexts(QStringLiteral("..."), LinkGate::Origin::ThisLink());
        S::SettingsLoaded = true;
        // The user changed the notes in an earlier opening of the dialog, and sent nothing.
        S::UserNotes = QStringLiteral("typed earlier");
    }
    void TearDown() override {
        CommsLinks::reset();
        resetConfigurationState();
    }
    std::unique_ptr<dlgOperatorNotes> open() {
        auto d = std::make_unique<dlgOperatorNotes>();
        d->show();
        return d;
    }
    void send(QAbstractButton* button) {
        boxes.messages.clear();
        boxes.answers = {platform::MsgResult::Yes};
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QByteArray eeprom(int first, int n) const {
        return QByteArray(reinterpret_cast<const char*>(sim.model().eeprom.data()) + first, n);
    }

    sim::ActuatorSim sim;
    LosingLink link{sim};
    MsgBoxRecorder boxes;
};

// Memory's image takes the bytes written and nothing else; each text is what a read of its area
// makes of it, beside the bytes it is made of; the notes changed earlier stay changed unless they
// were sent; the stamps are as they were. Closing the dialog leaves the texts sent as they are.
TEST_F(NotesSendTakenIntoMemory, ASendTakenIsWhatMemoryHolds) {
    for (const TakenRow& row : kTakenRows) {
        SCOPED_TRACE(row.name);
        SetUp();
        const TakenMemory before;
        const auto d = open();
        send(row.send(*d));
        ASSERT_EQ(boxes.texts().size(), 1) << "the question alone";

        ASSERT_TRUE(sim.model().eeprom != before.image) << "the Send reached the actuator";
        EXPECT_TRUE(std::equal(EEPROMImage.begin(), EEPROMImage.end(), sim.model().eeprom.begin()))
            << "the image holds what the actuator holds";
        const TakenMemory sent;
        // What a read of the actuator now makes of the image.
        ReadImageTexts(QStringLiteral("..."), LinkGate::Origin::ThisLink());
        if (!row.notes) S::UserNotes = QStringLiteral("typed earlier");
        EXPECT_TRUE(TakenMemory{} == sent) << "the texts as a read makes them";
        EXPECT_EQ(sent.userNotes == QStringLiteral("typed earlier"), !row.notes);
        EXPECT_EQ(sent.settings, before.settings);
        EXPECT_EQ(sent.imageStamp, before.imageStamp);
        EXPECT_EQ(sent.texts, before.texts);

        QTest::mouseClick(d->OKButton, Qt::LeftButton);
        EXPECT_TRUE(TakenMemory{} == sent) << "closing keeps them";
        EXPECT_EQ(S::IdCodes[2], before.idCodes[2]) << "a code not sent";
    }
}

// A write not taken, the last of a Send or one before others: memory is as it was, also where
// codes before the failure were written.
TEST_F(NotesSendTakenIntoMemory, ASendThatFailedChangesNothing) {
    const struct {
        const char* name;
        int address;  // the EEPROM address of the two-byte write lost
        std::function<QAbstractButton*(dlgOperatorNotes&)> send;
    } rows[] = {
        {"ID code 4 after code 1 was written", 78, takenIdCodes},
        {"the notes' last pair", 144, takenNotes},
        {"the manufacturing data's first pair", 188, takenManufacturing},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        const TakenMemory before;
        const int address = row.address;
        link.lose = [address](const QByteArray& r) {
            const auto b = [&r](int i) { return std::uint8_t(r[i]); };
            return (b(5) & 0xFE) == 0x80 && (((b(5) & 1) << 8) | b(6)) == address;
        };
        const auto d = open();
        send(row.send(*d));
        link.lose = nullptr;
        EXPECT_EQ(boxes.texts().last(), QStringLiteral("Error Updating EEPROM, Please check COMMS link and Retry"));
        EXPECT_TRUE(TakenMemory{} == before);
        if (row.address == 78) {
            EXPECT_EQ(eeprom(28, 6), QByteArray("LOCAL") + '\0') << "code 1 reached the actuator";
        }
    }
}

}  // namespace
