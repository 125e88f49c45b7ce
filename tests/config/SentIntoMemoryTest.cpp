// What a write the actuator took leaves in memory, without a window: each holder of this
// actuator's data over the link now up takes exactly the bytes (and card settings) written, a
// holder of a file or of an earlier link is left as it is, and what is known of the actuator over
// this link takes every write.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkState.h"
#include "app/config/ActuatorAsKnown.h"
#include "app/config/ConfigFetch.h"
#include "app/config/HeldConfiguration.h"
#include "app/config/SentIntoMemory.h"
#include "app/config/SettingsPacking.h"
#include "tests/support/CommsState.h"

namespace {

using EEPromDatDefs::EEPROMImage;
using EEPromDatDefs::Image;
using LinkGate::Origin;
using LinkGate::Read;
namespace C = ConfigControlSettings;

constexpr int kKonfigByte = 317, kCloseTorqueByte = 298, kOpenTorqueByte = 299;

class SentIntoMemoryTake : public ::testing::Test {
protected:
    void SetUp() override {
        LinkState::reset();  // a new link: nothing read or known
        resetConfigurationState();
        C::SettingsVersion = 4;
    }
    void TearDown() override {
        LinkState::reset();
        resetConfigurationState();
    }
    // A configuration read over this link: the image, the variables and the texts unpacked from
    // it, stamped as read, and known.
    static void readOverThisLink() {
        for (std::size_t i = 0; i < EEPROMImage.size(); ++i) EEPROMImage[i] = std::uint8_t(i * 7 + 3);
        EEPROMImage[kCloseTorqueByte] = 70;
        EEPROMImage[kOpenTorqueByte] = 80;
        EEPROMImage[kKonfigByte] = 0x01;
        EEPromDatDefs::UpdateImageChecksums();
        C::UnpackEEPROMImage();
        ReadImageTexts(QStringLiteral("..."), Origin::ThisLink());
        GetAndSaveSettings::SettingsLoaded = true;
        settingsReadOverThisLink();
        ActuatorAsKnown::ImageRead(EEPROMImage);
    }
    static SentIntoMemory::Taken konfigBit6() {
        return SentIntoMemory::Bytes([](Image& image) { image[kKonfigByte] |= 0x40; });
    }
};

// Memory of this actuator over this link, an edit saved and not sent among it, takes the bit
// written (image, checksums, variable) and keeps everything else; a file's configuration, or an
// earlier link's, is left as it is. What is known of the actuator takes it in every case.
TEST_F(SentIntoMemoryTake, OnlyThisActuatorsConfigurationTakesTheBytesWritten) {
    const struct {
        const char* name;
        std::function<void()> memoryHolds;  // after the read
        bool takes;
    } rows[] = {
        {"as read", [] {}, true},
        {"with an edit saved and not sent",
         [] {
             C::CLTor = 75;
             ASSERT_TRUE(C::PackEEPROMImage());
             LinkGate::SetOrigin(Read::Settings, Origin::ThisLink().Edited());
             LinkGate::SetOrigin(Read::EepromImage, Origin::ThisLink().Edited());
         },
         true},
        {"a file loaded during this link",
         [] {
             LinkGate::SetOrigin(Read::Settings, Origin::FileThisLink());
             LinkGate::SetOrigin(Read::EepromImage, LinkGate::OriginOf(Read::Settings));
         },
         false},
        {"an earlier link's read", [] { LinkGate::reset(); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        readOverThisLink();
        const bool newLink = std::string(row.name) == "an earlier link's read";
        row.memoryHolds();
        const Image before = EEPROMImage;
        const std::uint8_t closeTorque = C::CLTor;
        const Origin settings = LinkGate::OriginOf(Read::Settings), image = LinkGate::OriginOf(Read::EepromImage);

        SentIntoMemory::Take(konfigBit6());

        Image expected = before;
        if (row.takes) {
            expected[kKonfigByte] |= 0x40;
            EEPromDatDefs::UpdateImageChecksums(expected);
        }
        EXPECT_TRUE(EEPROMImage == expected);
        EXPECT_EQ(C::Konfig & 0x40, row.takes ? 0x40 : 0);
        EXPECT_EQ(C::CLTor, closeTorque) << "a byte not written stays, an edit in it too";
        EXPECT_EQ(LinkGate::OriginOf(Read::Settings), settings);
        EXPECT_EQ(LinkGate::OriginOf(Read::EepromImage), image);
        const Image* known = ActuatorAsKnown::Image();
        ASSERT_EQ(known == nullptr, newLink) << "nothing is known of an actuator after a new link";
        if (known) EXPECT_EQ((*known)[kKonfigByte] & 0x40, 0x40);
    }
}

// A byte written that equals memory's image but not the settings variable an edit left unpacked
// (the configuration page closed on its edit) is taken by the variable too; the variables whose
// bytes were not written keep their edits.
TEST_F(SentIntoMemoryTake, TheVariablesTakeEveryByteWrittenAndKeepTheirOtherEdits) {
    readOverThisLink();
    C::CLTor = 75;  // edits in the variables alone
    C::OPTor = 85;
    SentIntoMemory::Take(SentIntoMemory::Bytes([](Image& image) { image[kCloseTorqueByte] = 70; }));
    EXPECT_EQ(C::CLTor, 70);
    EXPECT_EQ(C::OPTor, 85);
    EXPECT_EQ(EEPROMImage[kCloseTorqueByte], 70);
}

// The card written takes the registers written while its settings are of this actuator; the rest
// of its settings, the other cards and every stamp stay. What is known of the card takes it too,
// and is what a configuration filled over this link is given.
TEST_F(SentIntoMemoryTake, TheCardWrittenTakesItsRegistersWhileItIsThisActuatorsCard) {
    for (const bool cardOfAFile : {false, true}) {
        SCOPED_TRACE(cardOfAFile ? "the card's settings from a file" : "the card's settings as read");
        SetUp();
        readOverThisLink();
        OptionDefs::Settings.ZRTSpeed = 60;
        OptionDefs::Settings.ZRTSlowSpeed = 20;
        ActuatorAsKnown::CardRead(OptionCards::Kind::PartTurn, OptionDefs::Settings);
        if (cardOfAFile) LinkGate::NoteCardRead(OptionCards::Kind::PartTurn, Origin::FileThisLink());
        const Origin stamp = LinkGate::OriginOfCard(OptionCards::Kind::PartTurn);
        OptionDefs::Settings.ZRTSlowSpeed = 25;  // the user's edit, not sent

        const SentIntoMemory::TakenBy by = SentIntoMemory::Take(
            SentIntoMemory::CardRegisters(OptionCards::Kind::PartTurn, [](OptionCardSettings& s) { s.ZRTSpeed = 61; }));

        EXPECT_EQ(by.card, !cardOfAFile);
        EXPECT_EQ(OptionDefs::Settings.ZRTSpeed, cardOfAFile ? 60 : 61);
        EXPECT_EQ(OptionDefs::Settings.ZRTSlowSpeed, 25);
        EXPECT_EQ(LinkGate::OriginOfCard(OptionCards::Kind::PartTurn), stamp);
        Image image{};
        OptionCardSettings filled;
        ActuatorAsKnown::Into(Origin::ThisLink(), image, filled);
        EXPECT_EQ(filled.ZRTSpeed, 61) << "as the actuator holds it";
        EXPECT_EQ(filled.ZRTSlowSpeed, 20);
        EXPECT_TRUE(image == *ActuatorAsKnown::Image());
    }
}

// The user notes written: the texts are made again from the bytes written; a text the user changed
// in an area not written stays changed.
TEST_F(SentIntoMemoryTake, TheTextsOfAnAreaWrittenAreMadeAgain) {
    readOverThisLink();
    GetAndSaveSettings::IdCodes[0] = QStringLiteral("typed");
    const QByteArray notes("Pump 3");
    constexpr int kUserNotes = 140;
    const SentIntoMemory::TakenBy by = SentIntoMemory::Take(SentIntoMemory::Bytes([&notes](Image& image) {
        std::fill(image.begin() + kUserNotes, image.begin() + kUserNotes + 48, 0);
        std::copy(notes.begin(), notes.end(), image.begin() + kUserNotes);
    }));
    EXPECT_TRUE(by.texts);
    EXPECT_TRUE(GetAndSaveSettings::UserNotes.startsWith(QStringLiteral("Pump 3")))
        << GetAndSaveSettings::UserNotes.toStdString();
    EXPECT_EQ(GetAndSaveSettings::IdCodes[0], QStringLiteral("typed"));
    EXPECT_EQ(LinkGate::OriginOf(Read::TextAreas), Origin::ThisLink());
}

// Bytes written at actuator RAM addresses land where a read of the image gives them: the position
// record at RAM 0-4 is image 0-4, a configuration byte at RAM a is image 256 + a, the second
// generation's RAM from 2048 on is image 368 on.
TEST(SentIntoMemoryBytesAtRam, EachRamAddressLandsWhereTheImageHoldsIt) {
    const struct {
        int ram;
        int image;
    } rows[] = {{0, 0}, {2, 2}, {4, 4}, {6, 262}, {35, 291}, {72, 328}, {83, 339}, {2048, 368}, {2104, 424}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ram);
        Image image{};
        SentIntoMemory::BytesAtRam({{row.ram, {0xA5}}})(image);
        EXPECT_EQ(image[std::size_t(row.image)], 0xA5);
        EXPECT_EQ(std::count(image.begin(), image.end(), 0), int(image.size()) - 1) << "one byte written";
    }
}

// A window's own image takes a write while it is this actuator's; a file's, an earlier link's or
// one of no source stays as it is.
TEST_F(SentIntoMemoryTake, AWindowsOwnImageTakesAWriteOnlyWhileItIsThisActuators) {
    const struct {
        const char* name;
        std::function<Origin()> own;
        bool takes;
    } rows[] = {
        {"read over this link", [] { return Origin::ThisLink(); }, true},
        {"read over this link and edited", [] { return Origin::ThisLink().Edited(); }, true},
        {"a file loaded during this link", [] { return Origin::FileThisLink(); }, false},
        {"of no source", [] { return Origin(); }, false},
        {"read over an earlier link",
         [] {
             const Origin earlier = Origin::ThisLink();
             LinkState::reset();
             return earlier;
         },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        const Origin own = row.own();
        Image image{};
        EXPECT_EQ(SentIntoMemory::IntoOwnImage(own, image, SentIntoMemory::BytesAtRam({{72, {0x5A}}})), row.takes);
        EXPECT_EQ(image[328], row.takes ? 0x5A : 0);
    }
}

// A configuration whose values came from one source while memory's image came from another (a
// file the EEPROM page loaded beside settings read over this link, or that page's read beside a
// file's settings) joins two configurations, unless what is known of the actuator replaces the
// image: its Send and Save are refused with one message naming the window's read commands.
TEST_F(SentIntoMemoryTake, AConfigurationWhoseImageIsAnothersJoinsTwoUnlessTheActuatorsIsKnown) {
    const struct {
        const char* name;
        std::function<Origin()> memoryHolds;  // after a read over this link; the configuration's origin
        bool joins;
    } rows[] = {
        {"as read", [] { return Origin::ThisLink(); }, false},
        {"a file's image beside this link's settings, the actuator's image known",
         [] {
             LinkGate::SetOrigin(Read::EepromImage, Origin::FileThisLink());
             return Origin::ThisLink();
         },
         false},
        {"a file's image beside this link's settings, the actuator's image unknown since a defaults command",
         [] {
             LinkGate::SetOrigin(Read::EepromImage, Origin::FileThisLink());
             ActuatorAsKnown::ImageUnknown();
             return Origin::ThisLink();
         },
         true},
        {"this link's image beside a file's settings",
         [] {
             const Origin file = Origin::FileThisLink();
             LinkGate::SetOrigin(Read::Settings, file);
             return file;
         },
         true},
        {"window defaults beside a file's image",
         [] {
             LinkGate::SetOrigin(Read::EepromImage, Origin::FileThisLink());
             return Origin();
         },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        readOverThisLink();
        const Origin origin = row.memoryHolds();
        const HeldConfiguration held = HeldConfiguration::FromMemory(origin);
        EXPECT_EQ(held.JoinsAnotherImage(), row.joins);
    }
}

}  // namespace
