// The service-notes dialog against a simulated actuator in memory: the bytes each Send reaches
// its EEPROM with, the protect request after every write (a failed one too), refusals (an empty
// box, a character a read would not show back), what each user type may do, the texts stored
// back on closing, the clipboard report and the print.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <functional>

#include "app/common/CommDef.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/config/ConfigFetch.h"
#include "app/pages/monitor/dlgOperatorNotes.h"
#include "platform/Printing.h"
#include "sim/ActuatorSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/LosingLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/PdfPages.h"
#include "tests/support/TempEnvironment.h"

namespace {

using platform::MsgResult;

// The last box a Send leaves when one of its writes is not taken. A failed ID code shows another
// message naming the communications link before it.
const QString kWriteFailed = QStringLiteral("Error Updating EEPROM, Please check COMMS link and Retry");
// Asked before ID codes and before manufacturing data alike. The notes' question is told apart
// below by its title.
const QString kHardwareQuestion = QStringLiteral("Do you really want to update the ZR Hardware Info?");

// The cast to unsigned matters: where char is signed, a byte such as 0x80 would come out negative
// and match none of the codes compared with it. The frame must be longer than i bytes.
std::uint8_t at(const QByteArray& frame, int i) { return std::uint8_t(frame[i]); }
// Tells the write of one byte pair from the other requests. The address has nine bits: the lowest
// bit of byte 5 is the top one and byte 6 holds the other eight. Address 78 is 0x80 0x4E, and an
// address of 300 would be 0x81 0x2C.
bool isEepromPokeAt(const QByteArray& frame, int address) {
    // The mask 0xFE drops the address bit from the function code, so 0x80 and 0x81 both count as a
    // write.
    return (at(frame, 5) & 0xFE) == 0x80 && (((at(frame, 5) & 1) << 8) | at(frame, 6)) == address;
}

// The EEPROM before each test: a pattern with no two neighbours alike, and no 0x00 or 0xFF.
std::uint8_t pattern(int i) { return std::uint8_t(0x20 + (i * 7) % 0xD0); }

// Text of exactly n characters, a to z and round again: letters(28) ends in "zab". A text cut
// short or shifted therefore compares unequal, and as all of it is ASCII, n characters are n
// bytes.
QString letters(int n) {
    QString out;
    for (int i = 0; i < n; ++i) out += QChar('a' + i % 26);
    return out;
}

// Each test gets its own simulated actuator, a link to it that records requests and can lose
// chosen ones, and a recorder that answers the message boxes. The application's settings are
// globals, so SetUp and TearDown both reset them to keep tests independent.
class OperatorNotes : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        GetAndSaveSettings::reset();
        CommDef::LinkMode = 2;
        // The dialog counts as on line with this value; the off-line test sets 0 after SetUp and
        // before it opens the dialog.
        CommDef::ConnectMode = 2;
        settingsReadOverThisLink();
        CommDef::CommsTimeout = 5;
        // With these settings a lost write shows once in link.written, which the expected sequence
        // "10 80 11" of the failed manufacturing write relies on.
        CommDef::CommsRetries = 1;
        // The factory hands out the address of a fixture member, so TearDown resets the links
        // while that member still exists.
        CommsLinks::setSerialLinkFactory([this] { return &link; });
        // changedOutside() compares with this same pattern, so a test that sends several times
        // must fill the EEPROM again before each round.
        for (int i = 0; i < sim::ActuatorModel::kEepromSize; ++i) sim.model().eeprom[std::size_t(i)] = pattern(i);
        // The configuration page opens the dialog on a configuration read over the link now up.
        readTexts({});
    }
    void TearDown() override {
        // The hook is global and may hold a pointer to this fixture, so it has to go before the
        // fixture does.
        platform::setPrintHook({});
        CommsLinks::reset();
        GetAndSaveSettings::reset();
    }

    // The user type and the texts in GetAndSaveSettings must be in place before the dialog is
    // made. The caller owns the dialog, which goes at the end of the caller's scope, so a loop
    // opens a new one each round.
    std::unique_ptr<dlgOperatorNotes> open(const char* userType) {
        UserDefs::LoggedInUser = QStringLiteral("Tester");
        UserDefs::CurrentUserType = QString::fromLatin1(userType);
        auto dialog = std::make_unique<dlgOperatorNotes>();
        dialog->show();
        return dialog;
    }
    // The texts a configuration fetch leaves: each area's bytes as printable text and a dot.
    static void fetchedTexts() {
        // "CODE-0" and eleven dots are 17 characters, one more than the 16 bytes of an ID code's
        // area. The limit and closing tests use this to show that such a stored text is not cut.
        // The records in IdCodesRead are left as SetUp's read made them.
        for (int i = 0; i < 8; ++i)
            GetAndSaveSettings::IdCodes[std::size_t(i)] = QStringLiteral("CODE-%1").arg(i) + QString(11, '.');
        // 13 characters and 36 dots make 49, again one more than the area's 48 bytes.
        GetAndSaveSettings::UserNotes = QStringLiteral("Inlet valve 7") + QString(36, '.');
        GetAndSaveSettings::ManufacturingData = QStringLiteral("Built 2024 line 3.");
        // Without this flag the dialog opens with its initial contents instead of these texts, as
        // the test of closing without a configuration shows.
        GetAndSaveSettings::SettingsLoaded = true;
    }
    // A configuration read from an image whose text areas hold the pattern except where `areas`
    // (start address, bytes) say otherwise: the texts are made of the image as every fetch and
    // configuration-file load makes them. The actuator's EEPROM keeps its pattern, so each byte
    // a Send writes shows.
    static void readTexts(std::initializer_list<std::pair<int, QByteArray>> areas) {
        // A reference to the global image, so the loops below change memory's image itself and
        // leave the simulated actuator alone.
        auto& image = EEPromDatDefs::EEPROMImage;
        // The whole image is filled first, so an area given in an earlier call does not linger in
        // the next one.
        for (int i = 0; i < int(image.size()); ++i) image[std::size_t(i)] = pattern(i);
        // Bytes are laid over the pattern without a range check: start plus length must stay
        // inside the image. With {92, "MB-7"} bytes 92 to 95 change and 96 onwards keeps the
        // pattern.
        for (const auto& [start, bytes] : areas)
            for (int k = 0; k < bytes.size(); ++k) image[std::size_t(start + k)] = std::uint8_t(bytes[k]);
        // Has to follow the filling, since the texts and the bytes recorded beside them are taken
        // from the image at this moment.
        ReadImageTexts(QStringLiteral("..."), LinkGate::Origin::ThisLink());
        GetAndSaveSettings::SettingsLoaded = true;
    }
    // Goes through Qt's mouse events as a user's click would, so a disabled button does not react.
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The click toggles the checkbox, so a second tick() on the same code would take the tick away
    // again.
    static void tick(dlgOperatorNotes& d, int i, const QString& code) {
        click(d.chkSend[std::size_t(i)]);
        d.txtIDCodeVal[std::size_t(i)]->setText(code);
    }

    // The EEPROM bytes first..first + n - 1.
    QByteArray eeprom(int first, int n) const {
        // Built byte by byte with an explicit count, so NUL bytes inside the range are kept and
        // can be compared.
        QByteArray out;
        for (int a = first; a < first + n; ++a) out += char(sim.model().eeprom[std::size_t(a)]);
        return out;
    }
    // The addresses outside the given areas (first address, length) whose byte is no longer
    // the pattern.
    std::vector<int> changedOutside(std::initializer_list<std::pair<int, int>> areas = {}) const {
        // Areas are half open: {28, 5} covers 28 to 32. Called without areas it checks the whole
        // EEPROM. A write that happens to put the pattern's own byte in place is not noticed, so
        // the tests also compare the written bytes themselves.
        std::vector<int> out;
        for (int a = 0; a < sim::ActuatorModel::kEepromSize; ++a) {
            const bool inside = std::any_of(areas.begin(), areas.end(),
                                            [a](auto area) { return area.first <= a && a < area.first + area.second; });
            if (!inside && sim.model().eeprom[std::size_t(a)] != pattern(a)) out.push_back(a);
        }
        return out;
    }
    // The function codes of the requests sent, as "10 80 80 11".
    QString functions() const {
        // Byte 5 of a request is its function code. Lost requests are in the list too, because the
        // link records what was sent and not what arrived. The list grows until a test clears it.
        QStringList out;
        for (const QByteArray& r : link.written) out << QString::fromLatin1(r.mid(5, 1).toHex().toUpper());
        return out.join(QLatin1Char(' '));
    }

    TempEnvironment env;
    // Must be declared before the link, which is built with a reference to it; members are
    // initialised in the order of their declaration.
    sim::ActuatorSim sim;
    LosingLink link{sim};
    MsgBoxRecorder boxes;
};

// --- ID codes ---

TEST_F(OperatorNotes, TickedIdCodesAreWrittenOneProtectedWriteEach) {
    fetchedTexts();
    const auto d = open("Tazmek Service");
    // A copy, not a reference, so it still shows the state before the Send when it is compared
    // below.
    const auto ramBefore = sim.model().ram;
    tick(*d, 1, QStringLiteral("MB-1"));         // short: the NUL follows
    tick(*d, 6, QStringLiteral("0123456789ABCDEF"));  // 16: fills the area, no NUL
    // A single Yes for two ticked codes: the question is asked once per Send, not once per code.
    boxes.answers = {MsgResult::Yes};
    click(d->cmdSetIDCodes);

    EXPECT_EQ(boxes.texts(), QStringList{kHardwareQuestion});
    EXPECT_EQ(boxes.messages[0].defaultButton, 1) << "No is the default";
    // Code k starts at 12 + 16 * k, so code 1 is at 28 and code 6 at 108.
    EXPECT_EQ(eeprom(28, 5), QByteArray("MB-1") + '\0');
    EXPECT_EQ(eeprom(108, 16), QByteArray("0123456789ABCDEF"));
    // The five bytes of "MB-1" are an odd number. Writing a third pair at 32 would also change
    // byte 33, which would show up here.
    EXPECT_TRUE(changedOutside({{28, 5}, {108, 16}}).empty()) << "only the texts and their terminators";
    // "MB-1" and its NUL are five bytes: pairs at 28, 30 and one moved back to 31.
    EXPECT_EQ(functions(), QStringLiteral("10 80 80 80 11 10 80 80 80 80 80 80 80 80 11"));
    // Each code has its own 10 ... 11 group, so the EEPROM is protected between two codes as well
    // as at the end.
    EXPECT_TRUE(sim.model().eepromProtected);
    EXPECT_TRUE(sim.model().ram == ramBefore) << "EEPROM writes only";
    EXPECT_TRUE(d->isEnabled());
    // The codes sent are now what a read of their areas gives; a code not sent keeps its text.
    for (const std::size_t k : {1u, 6u}) {
        // All 16 bytes are compared, the old ones after the NUL included. That works because SetUp
        // gave the image and the EEPROM the same pattern, so bytes 33 to 43 agree although they
        // were not sent.
        EXPECT_EQ(GetAndSaveSettings::IdCodesRead[k].bytes, eeprom(12 + 16 * int(k), 16)) << k;
        EXPECT_EQ(GetAndSaveSettings::IdCodes[k], GetAndSaveSettings::IdCodesRead[k].text) << k;
    }
    // Still the text from fetchedTexts(), dots included: taking over codes 1 and 6 does not make
    // the other texts anew from the image.
    EXPECT_EQ(GetAndSaveSettings::IdCodes[2], QStringLiteral("CODE-2") + QString(11, '.'));
}

TEST_F(OperatorNotes, AFailedIdCodeEndsTheSequenceAndTheEepromIsProtectedAgain) {
    const auto d = open("Wizard");
    tick(*d, 1, QStringLiteral("LOCAL"));
    tick(*d, 4, QStringLiteral("TORQUE"));
    tick(*d, 6, QStringLiteral("OPTION2"));
    // Code 4 starts at 12 + 16 * 4 = 76, so "TO" goes to 76 and "RQ", the pair lost here, to 78.
    link.lose = [](const QByteArray& r) { return isEepromPokeAt(r, 78); };  // code 4's second pair
    boxes.answers = {MsgResult::Yes};
    click(d->cmdSetIDCodes);

    // The order matters: the question, then the message of the ID code that failed, then the
    // general one that other failed Sends show too.
    EXPECT_EQ(boxes.texts(), (QStringList{kHardwareQuestion, QStringLiteral("Failed to update ZR - check communications link"),
                                          kWriteFailed}));
    EXPECT_EQ(eeprom(28, 6), QByteArray("LOCAL") + '\0');
    EXPECT_EQ(eeprom(76, 2), QByteArray("TO")) << "the pair before the failure stays written";
    EXPECT_TRUE(changedOutside({{28, 6}, {76, 2}}).empty()) << "nothing after the failure, code 6 not sent";
    // Stops the test here if nothing was sent, as last() on an empty list is not allowed.
    ASSERT_FALSE(link.written.isEmpty());
    EXPECT_EQ(at(link.written.last(), 5), 0x11) << "the protect request ends the failed write";
    // The group of code 4: the opening request, the pair at 76, the lost pair at 78, then the
    // protect request. A group for code 6 would have to come after it.
    EXPECT_TRUE(functions().endsWith(QStringLiteral("10 80 80 11")));
    EXPECT_TRUE(sim.model().eepromProtected);
    EXPECT_TRUE(d->isEnabled()) << "the busy mark is cleared";
}

// A box that cannot be sent as it is: an empty one (with its terminator it is one byte, and the
// writer writes pairs), or one holding a character a read would not show back as it is (anything
// but printable ASCII). Each Send checks its boxes first and names the box, and the character,
// in one message, before the question and before anything goes out, other ticked codes included.
TEST_F(OperatorNotes, ABoxThatCannotBeSentIsNamedBeforeTheQuestionAndNothingIsSent) {
    // One refused box: how to fill it and the one message expected. The function also returns the
    // button to press, so the loop below needs no knowledge of which area a case is about.
    struct Case {
        QString what;
        std::function<QAbstractButton*(dlgOperatorNotes&)> type;  // types into a box, gives its Send
        QString message;
    };
    // The limits are 16 for an ID code, 47 for the notes and 65 for manufacturing data. The last
    // two are one less than their areas of 48 and 66 bytes, leaving room for the terminator; a
    // full ID code goes without one.
    const auto empty = [](const QString& box, int most) {
        return box + QStringLiteral(" is empty: enter 1 to %1 characters before sending").arg(most);
    };
    // The character comes in as it is to be shown: in quotes when it can be printed, in words such
    // as "a line break" when it cannot.
    const auto unshown = [](const QString& box, const QString& character) {
        return box + QStringLiteral(" may hold only the characters an actuator shows back (printable ASCII, blank to ~): ") +
               character + QStringLiteral(" is not one of them - please change the text");
    };
    const auto notes = [](const QString& text) {
        // The text is captured by value because the inner function runs long after the outer call
        // has returned.
        return [text](dlgOperatorNotes& d) -> QAbstractButton* {
            d.setOperatorNoteText(text);
            return d.cmdSend;
        };
    };
    // The valid code is ticked at (i + 5) % 8, which is never i itself. For i = 0, 1 and 2 it is
    // 5, 6 and 7, after the refused box; for 3 to 7 it is 0 to 4, before it. A valid code ahead of
    // the refused one must not be sent either.
    const auto idCode = [](int i, const QString& code) {
        return [i, code](dlgOperatorNotes& d) -> QAbstractButton* {
            tick(d, (i + 5) % 8, QStringLiteral("GOOD"));  // before or after the refused one
            tick(d, i, code);
            return d.cmdSetIDCodes;
        };
    };
    const auto manufacturing = [](const QString& text) {
        return [text](dlgOperatorNotes& d) -> QAbstractButton* {
            d.txtManufacturingInfo->setText(text);
            return d.cmdSetManufacturing;
        };
    };
    std::vector<Case> cases;
    // In the order of the dialog's boxes, since the loop below uses one index for both the name
    // and the box.
    const QStringList codes = {"ID Code Main Board",        "ID Code Local Board",    "ID Code Resolver Board",
                               "ID Code Power Board",       "ID Code Torque Transducer", "ID Code Option 1 Board",
                               "ID Code Option 2 Board",    "ID Code Option 3 Board"};
    for (int i = 0; i < 8; ++i) cases.push_back({codes[i] + QStringLiteral(" empty"), idCode(i, QString()), empty(codes[i], 16)});
    cases.push_back({"User Notes empty", notes(QString()), empty(QStringLiteral("User Notes"), 47)});
    cases.push_back({"Manufacturing Data empty", manufacturing(QString()), empty(QStringLiteral("Manufacturing Data"), 65)});
    // Several characters here are outside ASCII, but the message names just the first, the ö.
    cases.push_back({"letters of code page 1252 in the notes", notes(QStringLiteral(u"Größe ü-Ventil €5 naïve café")),
                     unshown(QStringLiteral("User Notes"), QStringLiteral(u"\"ö\""))});
    // CR and LF are two characters but are reported together as one line break.
    cases.push_back({"a line break in the notes", notes(QStringLiteral("Seal\r\nok")),
                     unshown(QStringLiteral("User Notes"), QStringLiteral("a line break"))});
    cases.push_back({"a tab in the notes", notes(QStringLiteral("A\tB")),
                     unshown(QStringLiteral("User Notes"), QStringLiteral("the control character 0x09"))});
    // In a QString this character is two 16-bit units. Naming one unit would put half a character
    // into the message.
    cases.push_back({"a character outside the 16-bit range, named whole", notes(QStringLiteral(u"Valve \U0001F600")),
                     unshown(QStringLiteral("User Notes"), QStringLiteral(u"\"\U0001F600\""))});
    cases.push_back({"an ID code", idCode(3, QStringLiteral(u"PWR-ü")),
                     unshown(QStringLiteral("ID Code Power Board"), QStringLiteral(u"\"ü\""))});
    cases.push_back({"the manufacturing data", manufacturing(QStringLiteral(u"SN 4711 €")),
                     unshown(QStringLiteral("Manufacturing Data"), QStringLiteral(u"\"€\""))});

    fetchedTexts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        // The recorder and the link are shared by all cases, so what an earlier case left would
        // spoil the checks on both.
        boxes.messages.clear();
        link.written.clear();
        const auto d = open("Tazmek Service");
        QAbstractButton* send = c.type(*d);
        // The Yes should stay unused. It is there so that, if the question did come up, the Send
        // would go ahead and the checks below would catch it.
        boxes.answers = {MsgResult::Yes};
        click(send);
        // An assertion and not an expectation, as the next line reads messages[0], which must
        // exist.
        ASSERT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(boxes.messages[0].title, QStringLiteral("ZR-Kestrix"));
        EXPECT_TRUE(link.written.isEmpty()) << functions().toStdString();
        EXPECT_TRUE(changedOutside().empty());
        EXPECT_TRUE(d->isEnabled());
    }
}

// A text read from the actuator shows without its padding and end mark. Sent unedited, it goes
// back byte for byte as it was read: its bytes and the NUL or 0xFF after them, whichever the
// actuator held, and no byte beyond; closing leaves the shared texts as they were read. Once
// edited it is written with the area's own terminator.
TEST_F(OperatorNotes, AReadTextGoesBackAsItWasReadUnlessEdited) {
    // Ticks the code without touching its box, so the text goes out as it was read.
    const auto idCode = [](int i) {
        return [i](dlgOperatorNotes& d) -> QAbstractButton* {
            click(d.chkSend[std::size_t(i)]);
            return d.cmdSetIDCodes;
        };
    };
    const auto notes = [](dlgOperatorNotes& d) -> QAbstractButton* { return d.cmdSend; };
    const auto manufacturing = [](dlgOperatorNotes& d) -> QAbstractButton* { return d.cmdSetManufacturing; };
    // Finds the box from the area's start address: 140 is the notes, 188 the manufacturing data,
    // and any other an ID code, for example (92 - 12) / 16 = 5.
    const auto box = [](dlgOperatorNotes& d, int start) -> QString {
        if (start == 140) return d.operatorNoteText();
        if (start == 188) return d.txtManufacturingInfo->text();
        return d.txtIDCodeVal[std::size_t((start - 12) / 16)]->text();
    };
    // Made with a count, because a "\0" literal converted to a QByteArray would end at its NUL and
    // be empty.
    const QByteArray nul(1, '\0');
    const QByteArray erased(1, '\xFF');
    // The literal "SN\x01" "4711" is in two parts because a hex escape takes in all hex digits
    // that follow it. That row shows "SN.4711" but must send the byte 0x01, so what goes out comes
    // from the bytes read and not from the text shown.
    const struct {
        const char* what;
        int start;
        QByteArray read;  // the area's first bytes as read; the rest keeps the pattern
        QString shown;
        std::function<QAbstractButton*(dlgOperatorNotes&)> send;
        QString typed;     // typed over the box before sending, when not empty
        // Text and one terminator, not the whole area. An ID code read with twelve 0xFF bytes
        // after "MB-7" goes back with one of them, five bytes in all; edited to "MB-8" it ends
        // with a NUL instead.
        QByteArray written;  // the bytes from `start` that reach the actuator
    } cases[] = {
        {"ID code ended by a NUL, old bytes after it", 44, "CODE-2" + nul, "CODE-2", idCode(2), {}, "CODE-2" + nul},
        {"ID code padded with erased bytes", 92, "MB-7" + erased.repeated(12), "MB-7", idCode(5), {}, "MB-7" + erased},
        {"ID code of sixteen characters", 124, "0123456789ABCDEF", "0123456789ABCDEF", idCode(7), {}, "0123456789ABCDEF"},
        {"notes with their end mark", 140, "Inlet valve 7" + erased + nul.repeated(34), "Inlet valve 7", notes, {},
         "Inlet valve 7" + erased},
        {"notes padded with NULs", 140, "Pump 3" + nul.repeated(42), "Pump 3", notes, {}, "Pump 3" + nul},
        {"notes of 48 characters, no end mark", 140, letters(48).toLatin1(), letters(48), notes, {}, letters(48).toLatin1()},
        {"manufacturing data with a control byte in it", 188, "SN\x01" "4711" + nul + erased.repeated(58), "SN.4711",
         manufacturing, {}, "SN\x01" "4711" + nul},
        {"edited notes take the end mark", 140, "Inlet valve 7" + nul.repeated(35), "Inlet valve 7", notes,
         QStringLiteral("Inlet valve 7 ok"), "Inlet valve 7 ok" + erased},
        {"an edited ID code takes the NUL", 92, "MB-7" + erased.repeated(12), "MB-7", idCode(5), QStringLiteral("MB-8"),
         "MB-8" + nul},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < sim::ActuatorModel::kEepromSize; ++i) sim.model().eeprom[std::size_t(i)] = pattern(i);
        boxes.messages.clear();
        // Changes the image alone. The actuator still holds the pattern, so text bytes found there
        // afterwards must come from the Send.
        readTexts({{c.start, c.read}});
        // Copies taken after the read and before the dialog opens, to compare with what closing
        // leaves.
        const auto idCodes = GetAndSaveSettings::IdCodes;
        const QString userNotes = GetAndSaveSettings::UserNotes;
        const QString manufacturingData = GetAndSaveSettings::ManufacturingData;
        const auto d = open("Wizard");
        EXPECT_EQ(box(*d, c.start).toStdString(), c.shown.toStdString());
        QAbstractButton* send = c.send(*d);
        // An empty entry means that the box is left as it was read, not that it is cleared.
        if (!c.typed.isEmpty()) {
            // Typed rows are for the notes or an ID code; the second branch turns the start
            // address into an ID code's index.
            if (c.start == 140) d->setOperatorNoteText(c.typed);
            else d->txtIDCodeVal[std::size_t((c.start - 12) / 16)]->setText(c.typed);
        }
        boxes.answers = {MsgResult::Yes};
        click(send);
        // The single box is the question: no refusal, no error and no message of success.
        EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(eeprom(c.start, int(c.written.size())).toHex(' '), c.written.toHex(' '));
        EXPECT_TRUE(changedOutside({{c.start, int(c.written.size())}}).empty()) << "no byte beyond the text's end";
        // The boxes show the texts without padding, and OK stores what the boxes hold. This click
        // checks that an untouched box does not replace the stored text with its shortened form.
        click(d->OKButton);
        if (c.typed.isEmpty()) {
            EXPECT_EQ(GetAndSaveSettings::IdCodes, idCodes);
            EXPECT_EQ(GetAndSaveSettings::UserNotes, userNotes);
            EXPECT_EQ(GetAndSaveSettings::ManufacturingData, manufacturingData);
        }
    }
}

TEST_F(OperatorNotes, SendingIdCodesWithoutATickAsksNothingAndSendsNothing) {
    const auto d = open("Wizard");
    click(d->cmdSetIDCodes);
    // No answer is prepared, because the message comes in place of the question.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Please select at least one ID code checkbox first")});
    EXPECT_TRUE(link.written.isEmpty());
}

TEST_F(OperatorNotes, AnsweringNoSendsNothing) {
    const auto d = open("Wizard");
    tick(*d, 0, QStringLiteral("MAIN"));
    d->txtManufacturingInfo->setText(QStringLiteral("SN 1"));
    // The casts give the list one element type, which a braced list in a for loop needs. The notes
    // box is left with the text SetUp read, so its Send gets as far as the question too.
    for (QAbstractButton* send : {static_cast<QAbstractButton*>(d->cmdSetIDCodes), static_cast<QAbstractButton*>(d->cmdSetManufacturing),
                                  static_cast<QAbstractButton*>(d->cmdSend)}) {
        // Set again for each Send, since each of the three asks its own question.
        boxes.answers = {MsgResult::No};
        click(send);
        EXPECT_TRUE(d->isEnabled());
    }
    EXPECT_EQ(boxes.texts().size(), 3);
    EXPECT_TRUE(link.written.isEmpty());
}

// --- User notes ---

TEST_F(OperatorNotes, UserNotesAreWrittenWithTheEndMark) {
    // The first row fills the area exactly: 47 letters and 0xFF are 48 bytes. The second has 20
    // characters and the end mark, 21 bytes, so its last pair is moved back by one to 159.
    const struct {
        const char* name;
        QString notes;
        QByteArray bytes;
    } cases[] = {
        {"47 characters: 48 bytes, 140 to 187", letters(47), letters(47).toLatin1() + '\xFF'},
        {"printable ASCII from blank to ~", QStringLiteral(" Seal {ok} ~ 100% @7"), QByteArray(" Seal {ok} ~ 100% @7\xFF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the pattern back, as the longer notes of the first case would otherwise count as
        // changed bytes in the second.
        for (int i = 0; i < sim::ActuatorModel::kEepromSize; ++i) sim.model().eeprom[std::size_t(i)] = pattern(i);
        link.written.clear();
        const auto d = open("End User");
        d->setOperatorNoteText(c.notes);
        boxes.answers = {MsgResult::Yes};
        click(d->cmdSend);
        EXPECT_EQ(eeprom(140, int(c.bytes.size())).toHex(' '), c.bytes.toHex(' '));
        EXPECT_TRUE(changedOutside({{140, int(c.bytes.size())}}).empty());
        EXPECT_TRUE(functions().startsWith(QStringLiteral("10 ")));
        EXPECT_TRUE(functions().endsWith(QStringLiteral(" 11")));
        EXPECT_TRUE(sim.model().eepromProtected);
    }
    // The recorder is not cleared between the cases, so this is the question of the first one.
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Warning - About to modify Actuator User Notes!"));
}

// Read notes of 48 characters go back as they were read; changed, they are over the limit.
TEST_F(OperatorNotes, ChangedNotesOverTheLimitAreRefusedWithTheirLength) {
    readTexts({{140, letters(48).toLatin1()}});
    const auto d = open("End User");
    // As long as the 48 characters read, with just the last one different. The refusal thus
    // depends on the text being changed, not on its length alone.
    d->setOperatorNoteText(letters(47) + QLatin1Char('!'));
    click(d->cmdSend);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Note length is 48 (limit is 47)")});
    EXPECT_TRUE(link.written.isEmpty());
    EXPECT_TRUE(d->isEnabled());
}

TEST_F(OperatorNotes, NotesAreNotSentOffLine) {
    // Overrides what SetUp chose, and must come before the dialog opens. The next test's SetUp
    // puts it back to 2.
    CommDef::ConnectMode = 0;
    const auto d = open("Wizard");
    d->setOperatorNoteText(QStringLiteral("Checked"));
    click(d->cmdSend);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Kestrix is in Offline Edit Mode - communication with an actuator is not possible.")});
    EXPECT_TRUE(link.written.isEmpty());
    EXPECT_TRUE(d->isEnabled());
}

// --- Manufacturing data ---

TEST_F(OperatorNotes, ManufacturingDataOfTheBoxsMostFillsTheAreaWithTheNulLast) {
    const auto d = open("Tazmek Service");
    d->txtManufacturingInfo->setText(letters(65));
    boxes.answers = {MsgResult::Yes};
    click(d->cmdSetManufacturing);
    EXPECT_EQ(boxes.texts(), QStringList{kHardwareQuestion});
    // 65 characters and the NUL are 66 bytes, 188 to 253, an even number that goes out in 33 whole
    // pairs.
    EXPECT_EQ(eeprom(188, 66), letters(65).toLatin1() + '\0');
    EXPECT_TRUE(changedOutside({{188, 66}}).empty());
    EXPECT_TRUE(sim.model().eepromProtected);
}

TEST_F(OperatorNotes, AFailedManufacturingWriteIsReportedAndProtected) {
    const auto d = open("Wizard");
    d->txtManufacturingInfo->setText(QStringLiteral("Size 4"));
    // 188 is the first pair of the area, so nothing of the text arrives and the whole EEPROM keeps
    // its pattern.
    link.lose = [](const QByteArray& r) { return isEepromPokeAt(r, 188); };
    boxes.answers = {MsgResult::Yes};
    click(d->cmdSetManufacturing);
    EXPECT_EQ(boxes.texts().last(), kWriteFailed);
    // No further pair is sent after the lost one; the protect request follows at once.
    EXPECT_EQ(functions(), QStringLiteral("10 80 11"));
    EXPECT_TRUE(sim.model().eepromProtected);
    EXPECT_TRUE(changedOutside().empty());
}

// --- What each user type may do ---

TEST_F(OperatorNotes, OnlyServiceAndWizardWriteHardwareAndManufacturingData) {
    // "Tazmek" and "Tazmek Service" are separate types with different rights, so a match on the
    // beginning of the name would be wrong.
    const struct {
        const char* type;
        bool hardware;
    } cases[] = {
        {"End User", false}, {"Commissioning", false}, {"Tazmek", false}, {"Tazmek Service", true}, {"Wizard", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto d = open(c.type);
        // isHidden() tells whether the button itself was hidden, whatever the state of its window,
        // which isVisible() would mix in.
        EXPECT_EQ(!d->cmdSetIDCodes->isHidden(), c.hardware);
        EXPECT_EQ(!d->cmdSetManufacturing->isHidden(), c.hardware);
        // Without the right to write, the manufacturing box stays in the dialog but is locked and
        // pale yellow, while its button is hidden.
        EXPECT_EQ(d->txtManufacturingInfo->isEnabled(), c.hardware);
        EXPECT_EQ(d->txtManufacturingInfo->palette().color(QPalette::Base),
                  c.hardware ? QColor(Qt::white) : QColor(0xFF, 0xFF, 0xC0));
        // For everybody: the notes can be sent, and a tick unlocks its code's box.
        EXPECT_FALSE(d->cmdSend->isHidden());
        EXPECT_FALSE(d->txtIDCodeVal[3]->isEnabled());
        click(d->chkSend[3]);
        EXPECT_TRUE(d->txtIDCodeVal[3]->isEnabled());
        EXPECT_EQ(d->txtIDCodeVal[3]->palette().color(QPalette::Base), QColor(Qt::white));
        // The same click again unticks the code, which must lock the box and bring back its
        // yellow.
        click(d->chkSend[3]);
        EXPECT_FALSE(d->txtIDCodeVal[3]->isEnabled());
        EXPECT_EQ(d->txtIDCodeVal[3]->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
    }
}

// --- Typing limits ---

TEST_F(OperatorNotes, TypingStopsAtEachBoxsLimitButStoredTextsStayWhole) {
    fetchedTexts();
    const auto d = open("Wizard");
    QLineEdit* code = d->txtIDCodeVal[0];
    EXPECT_EQ(code->text().size(), 17) << "a stored text is shown whole";
    // The box is locked until its code is ticked, and a locked box takes no keys.
    click(d->chkSend[0]);
    code->setFocus();
    // Moves the cursor to the end without selecting. With text selected, the typed letters would
    // replace it and the limit would not be tested.
    code->end(false);
    QTest::keyClicks(code, QStringLiteral("XY"));
    EXPECT_EQ(code->text().size(), 17) << "typing cannot make it longer";
    QTest::keyClick(code, Qt::Key_Backspace);
    EXPECT_EQ(code->text().size(), 16) << "shortening it can";
    // From empty the normal limit applies: of 20 letters typed, 16 stay.
    code->clear();
    QTest::keyClicks(code, letters(20));
    EXPECT_EQ(code->text(), letters(16));

    d->txtManufacturingInfo->clear();
    QTest::keyClicks(d->txtManufacturingInfo, letters(70));
    EXPECT_EQ(d->txtManufacturingInfo->text(), letters(65));

    d->txtOperatorNote->clear();
    d->txtOperatorNote->setFocus();
    QTest::keyClicks(d->txtOperatorNote, letters(40));
    QTest::keyClick(d->txtOperatorNote, Qt::Key_Return);  // CR LF: two of the 47
    QTest::keyClicks(d->txtOperatorNote, letters(10));
    // 40 letters, two for the line break and five of the last ten letters make 47.
    EXPECT_EQ(d->operatorNoteText(), letters(40) + QStringLiteral("\r\n") + letters(5));
}

// --- Closing ---

TEST_F(OperatorNotes, ClosingStoresWhatTheBoxesHold) {
    fetchedTexts();
    const auto d = open("Wizard");
    // Code 2 is changed in its box but not sent; closing stores it all the same.
    tick(*d, 2, QStringLiteral("RES-9"));
    d->setOperatorNoteText(QStringLiteral("Gearbox oil\r\nchanged"));
    d->txtManufacturingInfo->setText(QStringLiteral("Line 4"));
    click(d->OKButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(GetAndSaveSettings::IdCodes[2], QStringLiteral("RES-9"));
    EXPECT_EQ(GetAndSaveSettings::IdCodes[3], QStringLiteral("CODE-3") + QString(11, '.')) << "kept whole";
    EXPECT_EQ(GetAndSaveSettings::UserNotes, QStringLiteral("Gearbox oil\r\nchanged"));
    EXPECT_EQ(GetAndSaveSettings::ManufacturingData, QStringLiteral("Line 4"));
    EXPECT_TRUE(link.written.isEmpty()) << "closing sends nothing";
}

TEST_F(OperatorNotes, ClosingWithoutAConfigurationStoresTheInitialContents) {
    // SetUp's read has set this flag, so it is taken back before the dialog opens.
    GetAndSaveSettings::SettingsLoaded = false;
    GetAndSaveSettings::IdCodes[0] = QStringLiteral("old");
    GetAndSaveSettings::UserNotes = QStringLiteral("old");
    GetAndSaveSettings::ManufacturingData = QStringLiteral("old");
    const auto d = open("End User");
    // Takes the window's own way of closing instead of the OK button; the texts must be stored on
    // this way too.
    d->close();  // the window's close box
    for (const QString& code : GetAndSaveSettings::IdCodes) EXPECT_TRUE(code.isEmpty());
    EXPECT_EQ(GetAndSaveSettings::UserNotes, QStringLiteral(" Enter user notes here.\r\n"));
    EXPECT_TRUE(GetAndSaveSettings::ManufacturingData.isEmpty());
}

TEST_F(OperatorNotes, TheDialogCannotBeClosedWhileASendTalksToTheActuator) {
    const auto d = open("Wizard");
    d->txtManufacturingInfo->setText(QStringLiteral("SN 77"));
    // Starts as true so that the test fails if the hook below is never reached.
    bool closedDuringSend = true;
    // The loss hook serves here to act in the middle of a Send. It returns false, so each request
    // still goes through. "SN 77" and its NUL go to 188, 190 and 192, which makes 190 the middle
    // pair.
    link.lose = [&](const QByteArray& r) {
        if (isEepromPokeAt(r, 190)) closedDuringSend = d->close();
        return false;
    };
    boxes.answers = {MsgResult::Yes};
    click(d->cmdSetManufacturing);
    EXPECT_FALSE(closedDuringSend);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(eeprom(188, 6), QByteArray("SN 77") + '\0') << "the send went on to its end";
    EXPECT_TRUE(d->close()) << "once it is done, the dialog closes";
}

// --- Copy and print ---

TEST_F(OperatorNotes, CopyPutsEveryAreaOnTheClipboard) {
    fetchedTexts();
    // A line break inside the notes must go into the report as it is, so the last entry takes up
    // two lines.
    GetAndSaveSettings::UserNotes = QStringLiteral("Two\r\nlines");
    const auto d = open("End User");
    click(d->cmdCopy);
    const QString expected = QStringLiteral(
        "EEPROM Text Area Report\r\n"
        "ID Code Main Board: CODE-0...........\r\n"
        "ID Code Local Board: CODE-1...........\r\n"
        "ID Code Resolver Board: CODE-2...........\r\n"
        "ID Code Power Board: CODE-3...........\r\n"
        "ID Code Torque Transducer: CODE-4...........\r\n"
        "ID Code Option 1 Board: CODE-5...........\r\n"
        "ID Code Option 2 Board: CODE-6...........\r\n"
        "ID Code Option 3 Board: CODE-7...........\r\n"
        "Manufacturing Data: Built 2024 line 3.\r\n"
        "User Notes: Two\r\nlines\r\n");
    // Compared before the clipboard, so a failure shows whether the text or the copying is at
    // fault.
    EXPECT_EQ(d->reportText(), expected);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_EQ(d->cmdCopy->toolTip(), QStringLiteral("Copy all text fields to clipboard."));
}

TEST_F(OperatorNotes, PrintScreenPrintsTheWindowToOnePage) {
    const QString pdf = env.filePath(QStringLiteral("notes.pdf"));
    // The hook supplies the output file, so printing writes a PDF into the test's temporary
    // folder.
    platform::setPrintHook([pdf](const platform::PrintRequest&) { return pdf; });
    const auto d = open("Wizard");

    // The hook is already set, so a print started in spite of Cancel would leave a file for the
    // next check to find.
    boxes.answers = {MsgResult::Cancel};
    click(d->cmdPrintScreen);
    EXPECT_FALSE(QFile::exists(pdf)) << "Cancel prints nothing";
    EXPECT_EQ(boxes.messages.back().title, QStringLiteral("Print Window?"));
    EXPECT_EQ(boxes.messages.back().defaultButton, 1) << "Cancel is the default";

    boxes.answers = {MsgResult::Ok};
    click(d->cmdPrintScreen);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 2000) << "the window's image is in it";
    EXPECT_EQ(PdfPageCount(bytes), 1);
    // One question for each of the two clicks; an error message would be a third.
    EXPECT_EQ(boxes.messages.size(), 2u) << "no error";
}

TEST_F(OperatorNotes, APrintThatCannotStartIsReported) {
    // The folders in this path do not exist, so the output file cannot be created and the print
    // fails at its start.
    platform::setPrintHook(
        [this](const platform::PrintRequest&) { return env.filePath(QStringLiteral("missing/folder/notes.pdf")); });
    const auto d = open("End User");
    boxes.answers = {MsgResult::Ok};
    click(d->cmdPrintScreen);
    // The error comes after the question, which was answered with OK, hence the last message.
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Error: the form can't be printed."));
    EXPECT_EQ(boxes.messages.back().title, QStringLiteral("ZR-Kestrix"));
}

}  // namespace
