// A configuration file whose option card line the reader refuses (a Modbus line cut short, a
// part-turn line without the module's letter) is not loaded at all. Over actuator A, whose card
// the configuration page has read, the page's Load of such a file of actuator B says so in the
// one box the line's parser shows and changes nothing: the page still shows A's values, memory
// holds A's image, card settings, slot words and version, and the page's Save files what it filed
// before, its Send sends A's values. B's image never goes out beside A's card settings.
#include <QAbstractSlider>
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/OptionDefs.h"
#include "app/comms/LinkGate.h"
#include "app/pages/configuration/frmConfigure.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

constexpr int kCloseTorqueRam = 42;
constexpr std::uint8_t kCloseTorqueOfB = 55;
constexpr int kModbusAddressRegister = 54;
constexpr int kPartTurnSpeedRegister = 54;
constexpr int kPartTurnTypeRegister = 55;

// B's image differs from A's in its close torque.
void closeTorqueOfB(sim::ActuatorModel& m) {
    m.ram[kCloseTorqueRam] = kCloseTorqueOfB;
    m.eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(kCloseTorqueRam))] = kCloseTorqueOfB;
}

// Everything the configuration page shows that a user can change, in the order of its widgets.
QStringList shownValues(const frmConfigure* page) {
    QStringList values;
    for (const QAbstractSlider* w : page->findChildren<QAbstractSlider*>())
        values << w->objectName() + QLatin1Char('=') + QString::number(w->value());
    for (const QComboBox* w : page->findChildren<QComboBox*>())
        values << w->objectName() + QLatin1Char('=') + QString::number(w->currentIndex());
    for (const QAbstractButton* w : page->findChildren<QAbstractButton*>())
        if (w->isCheckable()) values << w->objectName() + QLatin1Char('=') + QString::number(w->isChecked());
    for (const QLineEdit* w : page->findChildren<QLineEdit*>()) values << w->objectName() + QLatin1Char('=') + w->text();
    return values;
}

// What a load could change in memory.
struct MemoryOfA {
    EEPromDatDefs::Image image;
    OptionCardSettings options;
    std::int32_t slot3, slot5;
    std::int16_t slot3Version, slot5Version;
    bool partTurn;
    std::int16_t mainSoftwareType, settingsVersion;
    QString imageSoftwareVersion;
    LinkGate::Origin settingsOrigin, imageOrigin;

    static MemoryOfA now() {
        return {EEPromDatDefs::EEPROMImage,
                OptionDefs::Settings,
                OptionDefs::OptionSlot3Types,
                OptionDefs::OptionSlot5Types,
                OptionDefs::OptionSlot3CardVersion,
                OptionDefs::OptionSlot5CardVersion,
                OptionDefs::IsZRTActuator,
                GlobalsAndDefs::MainSoftwareType,
                ConfigControlSettings::SettingsVersion,
                GlobalsAndDefs::ImageSoftwareVersion,
                LinkGate::OriginOf(LinkGate::Read::Settings),
                LinkGate::OriginOf(LinkGate::Read::EepromImage)};
    }
    void expectUnchanged() const {
        const MemoryOfA after = now();
        EXPECT_EQ(after.image, image);
        EXPECT_TRUE(after.options == options) << "the card settings are A's";
        EXPECT_EQ(after.slot3, slot3);
        EXPECT_EQ(after.slot5, slot5);
        EXPECT_EQ(after.slot3Version, slot3Version);
        EXPECT_EQ(after.slot5Version, slot5Version);
        EXPECT_EQ(after.partTurn, partTurn);
        EXPECT_EQ(after.mainSoftwareType, mainSoftwareType);
        EXPECT_EQ(after.settingsVersion, settingsVersion);
        EXPECT_EQ(after.imageSoftwareVersion, imageSoftwareVersion);
        EXPECT_EQ(after.settingsOrigin, settingsOrigin);
        EXPECT_EQ(after.imageOrigin, imageOrigin);
    }
};

class RejectedCardLine : public TwoActuators {
public:
    // B's file with the value of its `key` line replaced by `value`.
    QString damaged(const QString& fileOfB, const char* key, const QString& value) {
        QFile in(fileOfB);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QString text = QString::fromLatin1(in.readAll());
        const QRegularExpression line(QStringLiteral("(?m)^%1\t[^\r\n]*").arg(QLatin1String(key)));
        EXPECT_TRUE(text.contains(line)) << key;
        text.replace(line, QLatin1String(key) + QLatin1Char('\t') + value);
        return session.env.writeFile(QStringLiteral("b-damaged.ucf"), text.toLatin1());
    }
};

TEST_F(RejectedCardLine, TheLoadIsRefusedAndThePageKeepsA) {
    const struct {
        const char* name;
        LinkLossFit fitA, fitB;  // B's card holds other settings than A's
        const char* key;
        QString value;  // the line's refused value
    } rows[] = {
        {"a Modbus card on channel 3, its line cut short", linkLossFitModbus,
         [](sim::ActuatorModel& m) {
             sim::FitModbusCard(m.channel3);
             m.channel3.registers[kModbusAddressRegister] = 42;
         },
         "MODBUS_3", QStringLiteral("07055F0F05110")},
        {"a Modbus card on channel 5, its line cut short", [](sim::ActuatorModel& m) { sim::FitModbusCard(m.channel5); },
         [](sim::ActuatorModel& m) {
             sim::FitModbusCard(m.channel5);
             m.channel5.registers[kModbusAddressRegister] = 42;
         },
         "MODBUS_5", QStringLiteral("07055F0F05110")},
        {"the part-turn module, its line without the module's letter", linkLossFitPartTurn,
         [](sim::ActuatorModel& m) {
             sim::FitPartTurnDrive(m);
             m.channel5.registers[kPartTurnTypeRegister] = 3;
             m.channel5.registers[kPartTurnSpeedRegister] = 80;
         },
         "ZRT_5", "52" + QString("00").repeated(10)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString fileOfB = this->fileOfB(row.fitA, [&row](sim::ActuatorModel& m) {
            row.fitB(m);
            closeTorqueOfB(m);
        });
        const QString refused = damaged(fileOfB, row.key, row.value);

        // A's configuration read, sent back as it is and saved: what the page's Save and Send
        // give before the Load.
        auto* page = linkLossShown(new frmConfigure);
        linkLossClick(page->cmdGetFromZR);
        sendBy(page->cmdSendToZR);
        const QStringList savedBefore = saveBy(page->cmdSave, file("before.ucf"));
        ASSERT_EQ(savedBefore.filter(QRegularExpression(QStringLiteral("^%1\t").arg(QLatin1String(row.key)))).size(), 1)
            << "A's card was read";
        const QStringList shownBefore = shownValues(page);
        const MemoryOfA memory = MemoryOfA::now();
        const sim::ActuatorModel actuatorA = sim.model();

        boxes.messages.clear();
        boxes.fileAnswers.assign(1, refused);
        linkLossClick(page->cmdLoad);
        ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(boxes.messages[0].text,
                  QStringLiteral("Incorrect number of bytes on Line: %1 File not loaded").arg(QLatin1String(row.key)));
        EXPECT_EQ(boxes.messages[0].title, QStringLiteral("File Data Error!"));
        EXPECT_EQ(boxes.messages[0].icon, platform::MsgIcon::Critical);
        EXPECT_EQ(shownValues(page), shownBefore) << linesApart(shownValues(page), shownBefore);
        EXPECT_NE(page->hsbCloseTorque->value(), kCloseTorqueOfB);
        memory.expectUnchanged();

        const QStringList savedAfter = saveBy(page->cmdSave, file("after.ucf"));
        EXPECT_EQ(savedAfter, savedBefore) << linesApart(savedAfter, savedBefore);

        // The Send sends A's values again: nothing of B's image, nothing of B's card.
        sendBy(page->cmdSendToZR);
        EXPECT_EQ(sim.model().ram, actuatorA.ram);
        EXPECT_EQ(sim.model().eeprom, actuatorA.eeprom);
        EXPECT_EQ(sim.model().channel3.registers, actuatorA.channel3.registers);
        EXPECT_EQ(sim.model().channel5.registers, actuatorA.channel5.registers);
        closeWindows();
    }
}

}  // namespace
