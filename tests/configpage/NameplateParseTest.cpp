// The nameplate text into the plate's boxes: each layout, the voltage and enclosure codes, the
// source rule, the reset of both plates, the notes box, and short or garbled texts.
#include <gtest/gtest.h>

#include <QStringList>

#include "app/pages/configuration/NameplateParse.h"

using namespace Nameplate;

namespace {

// Serial number and wiring diagram sized so that "ZR" of the size field sits at characters
// 24..25, as in an actuator's manufacturing data.
const QString kHead = QStringLiteral("A123456789,12345678901,");

// Builds eleven fields, 0 to 10, in box order. With "WT", "415350" and "R12" the text has 61
// characters; shorter codes bring it closer to the 56 at which the short layout takes over.
QString multiTurn(const QString& enclosure, const QString& voltage, const QString& rig = QStringLiteral("R12")) {
    return kHead + QStringLiteral("ZR25,F10,B3,43,200,") + enclosure + u',' + voltage + QStringLiteral(",03/08,") + rig;
}

// Two fields fewer than the multi-turn text, so the rig number is field 8. The "ZRT" at the start
// of field 2 is what selects the part-turn layout.
QString partTurn(const QString& enclosure, const QString& voltage) {
    return kHead + QStringLiteral("ZRT125,F07,30,") + enclosure + u',' + voltage + QStringLiteral(",03/08,R12");
}

// Resets before parsing, so that what a test sees comes from the plate's own defaults plus this
// one text and not from an earlier parse.
NameplateView parsed(const QString& text, Plate plate = Plate::Window) {
    NameplateView view;
    resetNameplate(view, plate);
    parseNameplate(view, text, plate);
    return view;
}

}  // namespace

TEST(NameplateParse, MultiTurnFillsEveryBox) {
    const QString text = multiTurn(QStringLiteral("WT"), QStringLiteral("415350"));
    // A text of 56 characters or fewer would be read as the old short layout, and the checks below
    // would then fail for a reason that has nothing to do with the boxes.
    ASSERT_GE(text.size(), 58);
    const NameplateView view = parsed(text);
    EXPECT_EQ(view.layout, Layout::MultiTurn);
    // Entries stand in box order, one for each index up to kBoxCount. Only the enclosure and
    // voltage differ from the text's fields; the others are shown as they came.
    const QStringList expected = {"A123456789", "12345678901", "ZR25",  "F10",   "B3",  "43",
                                  "200",        "WT IP68(NEMA 4/6)", "415-3-50", "03/08", "R12"};
    for (int box = 0; box < kBoxCount; ++box) {
        EXPECT_EQ(view.txtVNP[box], expected[box]) << "box " << box;
        EXPECT_TRUE(view.txtVNPVisible[box]) << "box " << box;
    }
    EXPECT_EQ(view.lblRPM, "rpm");
    EXPECT_EQ(view.lbltorque, "Torque Max");
    EXPECT_EQ(view.lblDate, "Month/Year");
    EXPECT_TRUE(view.lblNmVisible);
    EXPECT_TRUE(view.lblRigNoVisible);
    EXPECT_TRUE(view.imgZRVisible);
    EXPECT_FALSE(view.imgZRTVisible);
    EXPECT_FALSE(view.oldDateVisible);
}

TEST(NameplateParse, PartTurnMovesTheRowsUpAndHidesCouplingAndRigNumber) {
    const NameplateView view = parsed(partTurn(QStringLiteral("WT"), QStringLiteral("11000")));
    EXPECT_EQ(view.layout, Layout::PartTurn);
    EXPECT_EQ(view.txtVNP[2], "ZRT125");
    EXPECT_EQ(view.txtVNP[3], "F07");
    // Box 4 has no part-turn value and is left blank and hidden. From field 4 on, each value
    // therefore goes one box further than its field number: "30" is field 4 and lands in box 5.
    EXPECT_EQ(view.txtVNP[4], "");
    EXPECT_EQ(view.txtVNP[5], "30");
    EXPECT_EQ(view.txtVNP[6], "WT IP68");
    EXPECT_EQ(view.txtVNP[7], "110 VDC");
    EXPECT_EQ(view.txtVNP[8], "03/08");
    EXPECT_EQ(view.txtVNP[9], "R12");
    EXPECT_FALSE(view.txtVNPVisible[4]);
    // The rig number has moved to box 9, so the box that normally shows it is hidden along with
    // its label.
    EXPECT_FALSE(view.txtVNPVisible[10]);
    EXPECT_FALSE(view.lblNmVisible);
    EXPECT_FALSE(view.lblRigNoVisible);
    EXPECT_FALSE(view.lblcouplingVisible);
    EXPECT_FALSE(view.imgZRVisible);
    EXPECT_TRUE(view.imgZRTVisible);
    // The labels keep their places on the plate while the values move up a row, so each label
    // takes the title of the value now beside it: the torque label reads "Enclosure", and the date
    // label reads "Rig No".
    EXPECT_EQ(view.lblRPM, "Secs");
    EXPECT_EQ(view.lbltorque, "Enclosure");
    EXPECT_EQ(view.lblEnclosure, "Voltage");
    EXPECT_EQ(view.lblVoltage, "Month/Year");
    EXPECT_EQ(view.lblDate, "Rig No");
    // This text has only 55 characters, within the short layout's limit, so "ZRT" has to be
    // recognised before the length is considered.
    EXPECT_FALSE(view.oldDateVisible);  // a short part-turn text keeps the part-turn layout
}

TEST(NameplateParse, VoltageCodes) {
    struct Case {
        const char* code;
        const char* text;
    };
    // The general split is three characters, one, then two, with anything further dropped:
    // "4153501234" gives 415-3-50. Codes starting with "2400" or "11000" are direct current
    // instead, so "240050" does not become 240-0-50. "1100" is one character short of that and is
    // split, leaving its last part empty.
    const Case cases[] = {
        {"2400", "24 VDC"},  {"240050", "24 VDC"},  {"11000", "110 VDC"}, {"110000", "110 VDC"},
        {"415350", "415-3-50"}, {"240160", "240-1-60"}, {"1100", "110-0-"}, {"24", "24--"},
        {"", "--"},          {"4153501234", "415-3-50"},
    };
    // The multi-turn text gets a longer rig number here because of the empty voltage code. With
    // "R12" that text would have 55 characters and fall into the short layout; with "R1234567" it
    // has 60.
    for (const Case& c : cases) {
        EXPECT_EQ(voltageText(QString::fromLatin1(c.code)), QString::fromLatin1(c.text)) << c.code;
        // Multi-turn box 8 and part-turn box 7 show the same decoding.
        EXPECT_EQ(parsed(multiTurn(QStringLiteral("WT"), QString::fromLatin1(c.code), QStringLiteral("R1234567")))
                      .txtVNP[8],
                  QString::fromLatin1(c.text))
            << c.code;
        // No padding is needed for the part-turn text, since "ZRT" decides its layout whatever the
        // length.
        EXPECT_EQ(parsed(partTurn(QStringLiteral("WT"), QString::fromLatin1(c.code))).txtVNP[7],
                  QString::fromLatin1(c.text))
            << c.code;
    }
}

TEST(NameplateParse, EnclosureCodes) {
    struct Case {
        const char* code;
        const char* text;
    };
    // Some codes begin with another one, such as "FM" and "FMH" or "EPC" and "EPCH", so a code has
    // to be matched as a whole and not by its start. "WT" is absent because its text depends on
    // the plate and the layout.
    const Case cases[] = {
        {"CDC4", "EExd IIC T4"},          {"WTC", "CSA NEMA 4X"},
        {"FM", "FM CL1 Div1 C,D"},        {"EPC", "CSA CL1 Div1 C,D"},
        {"CDB4", "EExd IIB T4"},          {"CEC4", "EExde IIC T4"},
        {"CEB4", "Eexde IIB T4"},         {"FMH", "FM CL1 Div1 B,C,D"},
        {"JDB4", "TIIS Exd IIB T4X"},     {"BDB4", "INMETRO Exd IIB T4"},
        {"ADB4", "II 2 GD EExd IIB T4"},  {"ADC4", "II 2 GD EExd IIC T4"},
        {"AEB4", "II 2 GD Eexde IIB T4"}, {"AEC4", "II 2 GD Eexde IIC T4"},
        {"EPCH", "CSA CL1 Div1 B,C,D"},   {"IDB4", "IECEx Exd IIB T4"},
        {"IEB4", "IECEx Exde IIB T4"},    {"IDC4", "IECEx Exd IIC T4"},
        {"IEC4", "IECEx Exde IIC T4"},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        const QString text = QString::fromLatin1(c.text);
        for (const Plate plate : {Plate::Window, Plate::ConfigPage}) {
            // The enclosure is in box 7 on a multi-turn plate and in box 6 on a part-turn plate,
            // and its decoded text is the same on both plates.
            EXPECT_EQ(parsed(multiTurn(code, QStringLiteral("415350")), plate).txtVNP[7], text) << c.code;
            EXPECT_EQ(parsed(partTurn(code, QStringLiteral("415350")), plate).txtVNP[6], text) << c.code;
        }
    }
}

TEST(NameplateParse, WtReadsByPlateAndLayout) {
    const QString mt = multiTurn(QStringLiteral("WT"), QStringLiteral("415350"));
    // The two plates differ by one space before the bracket, and the part-turn layout leaves the
    // bracketed part out. Merging these texts would change what is displayed.
    EXPECT_EQ(parsed(mt, Plate::Window).txtVNP[7], "WT IP68(NEMA 4/6)");
    EXPECT_EQ(parsed(mt, Plate::ConfigPage).txtVNP[7], "WT IP68 (NEMA 4/6)");
    EXPECT_EQ(parsed(partTurn(QStringLiteral("WT"), QStringLiteral("415350")), Plate::ConfigPage).txtVNP[6], "WT IP68");
}

TEST(NameplateParse, UnknownOrMiscasedEnclosureShowsTheRawCode) {
    // Matching is case sensitive, so "wt" is shown as typed and not decoded. The empty code gives
    // an empty box; that text still has 59 characters and keeps the multi-turn layout.
    for (const char* code : {"XYZ", "wt", "cdc4", ""}) {
        EXPECT_EQ(parsed(multiTurn(QString::fromLatin1(code), QStringLiteral("415350"))).txtVNP[7],
                  QString::fromLatin1(code));
        EXPECT_EQ(parsed(partTurn(QString::fromLatin1(code), QStringLiteral("415350"))).txtVNP[6],
                  QString::fromLatin1(code));
    }
}

// The bytes the actuator holds decide the layout: the text read ends where they end.
TEST(NameplateParse, OldShortLayoutUpTo56Characters) {
    // The fixed part is 49 characters long and ends after the comma before the rig number, so the
    // padding goes into the rig number field alone and no other field changes with the length.
    QString text56 = QStringLiteral("A123456789,W2,ZR25,F10,B3,43,200,WT,415350,03/08,");
    while (text56.size() < 56) text56 += u'9';
    ASSERT_EQ(text56.size(), 56);
    // One character more crosses the limit, so the same fields have to be read in the multi-turn
    // way.
    const QString text57 = text56 + u'9';

    for (const Plate plate : {Plate::Window, Plate::ConfigPage}) {
        const NameplateView shortView = parsed(text56, plate);
        EXPECT_EQ(shortView.layout, Layout::OldShort);
        EXPECT_EQ(shortView.txtVNP[0], "A123456789");
        EXPECT_EQ(shortView.txtVNP[1], "F10");           // field 3, first 12 characters
        EXPECT_EQ(shortView.txtolddate, "W2");           // field 1
        EXPECT_EQ(shortView.txtVNP[10], "ZR25");         // field 2
        EXPECT_TRUE(shortView.oldDateVisible);
        // Only boxes 0, 1 and 10 and the old date box remain in use in this layout; the boxes
        // between them are hidden.
        for (int box = 2; box <= 9; ++box) EXPECT_FALSE(shortView.txtVNPVisible[box]) << box;
        EXPECT_FALSE(shortView.lblActTypVisible);
        EXPECT_FALSE(shortView.lblSizeVisible);
        EXPECT_FALSE(shortView.lblVoltageVisible);
        EXPECT_TRUE(shortView.lblRigNoVisible);
        // The rig number moves up into the space the hidden rows leave. Label and box share one
        // height on both plates, but the box's left edge depends on the plate.
        EXPECT_EQ(shortView.lblRigNoTop, 2652);
        EXPECT_EQ(shortView.rigNoBoxTop, 2652);
        EXPECT_EQ(shortView.rigNoBoxLeft, plate == Plate::Window ? 1596 : 1080);

        const NameplateView longView = parsed(text57, plate);
        EXPECT_EQ(longView.layout, Layout::MultiTurn);
        EXPECT_FALSE(longView.oldDateVisible);
        // The rig number is whatever follows the first 49 characters, here eight nines.
        EXPECT_EQ(longView.txtVNP[10], QString(57 - 49, u'9'));
    }
}

TEST(NameplateParse, ClassicShortText) {
    const NameplateView view = parsed(QStringLiteral("S12345,01/02/95,RIG7,WIRINGDIAGRAM1234"));
    EXPECT_EQ(view.layout, Layout::OldShort);
    EXPECT_EQ(view.txtVNP[0], "S12345");
    // Field 3 has 17 characters and is cut to its first 12. It comes last in this text although it
    // goes into box 1.
    EXPECT_EQ(view.txtVNP[1], "WIRINGDIAGRA");
    EXPECT_EQ(view.txtolddate, "01/02/95");
    EXPECT_EQ(view.txtVNP[10], "RIG7");
}

TEST(NameplateParse, SplitEdges) {
    // Fewer than two characters: no fields at all.
    for (const char* text : {"", "X", ","}) {
        // A lone character gives no field even when it is not a comma, so "X" leaves the whole
        // table empty without counting as an overflow.
        const Fields fields = splitFields(QString::fromLatin1(text));
        for (const QString& field : fields.field) EXPECT_TRUE(field.isEmpty()) << text;
        EXPECT_FALSE(fields.tooManyFields);
    }
    // A last field of one character is taken.
    EXPECT_EQ(splitFields(QStringLiteral("a,b")).field[1], "b");
    // Empty fields between commas stay empty; the next ones keep their place.
    const Fields gaps = splitFields(QStringLiteral(",,x,,y"));
    // Two leading commas make fields 0 and 1 empty, which puts "x" in field 2; the double comma
    // after it leaves field 3 empty and puts "y" in field 4.
    EXPECT_EQ(gaps.field[2], "x");
    EXPECT_EQ(gaps.field[4], "y");
    // Twelve fields fit; a character after the twelfth comma does not.
    const QString twelve = QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11");
    EXPECT_FALSE(splitFields(twelve).tooManyFields);
    EXPECT_EQ(splitFields(twelve).field[11], "11");
    // A comma after the twelfth field is accepted as long as nothing follows it.
    EXPECT_FALSE(splitFields(twelve + u',').tooManyFields);
    const Fields over = splitFields(twelve + QStringLiteral(",12,13"));
    EXPECT_TRUE(over.tooManyFields);
    // The overflow is reported but does not overwrite or extend the last field that fitted.
    EXPECT_EQ(over.field[11], "11");
}

TEST(NameplateParse, TooManyFieldsShowsTheFirstTwelveAndSaysSo) {
    NameplateView view;
    // The eleven usual fields are followed by three more. "x" still fits at index 11, and "y" is
    // the one that sets the flag, so the rig number in field 10 is unaffected.
    const Fields fields =
        parseNameplate(view, multiTurn(QStringLiteral("WT"), QStringLiteral("415350")) + QStringLiteral(",x,y,z"),
                       Plate::Window);
    EXPECT_TRUE(fields.tooManyFields);
    EXPECT_EQ(view.txtVNP[10], "R12");
}

TEST(NameplateParse, GarbledTextsStillFillThePlate) {
    // Empty text: nothing split, the short layout with empty boxes.
    const NameplateView empty = parsed(QString());
    // A length of zero is within the short layout's limit, so an empty text selects it as well.
    EXPECT_EQ(empty.layout, Layout::OldShort);
    for (int box = 0; box < kBoxCount; ++box)
        if (empty.txtVNPVisible[box]) {
            EXPECT_TRUE(empty.txtVNP[box].isEmpty()) << box;
        }
    // A text of dots (an unwritten area) is one field.
    const NameplateView dots = parsed(QString(66, u'.'));
    // Without a comma the whole text stays in field 0, uncut, and its 66 characters are enough for
    // the multi-turn layout.
    EXPECT_EQ(dots.txtVNP[0], QString(66, u'.'));
    EXPECT_EQ(dots.layout, Layout::MultiTurn);
    // "ZRT" only counts at the start of the size field.
    EXPECT_EQ(parsed(kHead + QStringLiteral("AZRT,") + QString(40, u'x')).layout, Layout::MultiTurn);
}

TEST(NameplateParse, SourceRule) {
    const QString mfg = multiTurn(QStringLiteral("WT"), QStringLiteral("415350"));
    const QString notesWithSlashes = QStringLiteral("0123456789012345/78/0 more notes");
    // The rule looks for "ZR" at this fixed index, so a change to the length of kHead would make
    // the checks below test something else.
    ASSERT_EQ(mfg.mid(23, 2), "ZR");
    EXPECT_EQ(nameplateSource(mfg, notesWithSlashes), mfg);  // manufacturing data wins
    EXPECT_EQ(nameplateSource(QStringLiteral("[NO DATA FOUND]"), notesWithSlashes), notesWithSlashes);
    // The notes stand in for the manufacturing data only with a slash at index 19. This text ends
    // just before that index, and the next one has an "X" there; both give no source.
    EXPECT_EQ(nameplateSource(QStringLiteral("..."), QStringLiteral("0123456789012345/78")), std::nullopt);
    EXPECT_EQ(nameplateSource(QStringLiteral("..."), QStringLiteral("0123456789012345/78X0")), std::nullopt);
    EXPECT_EQ(nameplateSource(QString(), QString()), std::nullopt);
    // Only 24 characters long, the text ends after the "Z", so the two-character mark is
    // incomplete.
    EXPECT_EQ(nameplateSource(QString(23, u'x') + QStringLiteral("Z"), QString()), std::nullopt);
}

TEST(NameplateParse, ResetRestoresTheMultiTurnPlate) {
    for (const Plate plate : {Plate::Window, Plate::ConfigPage}) {
        NameplateView view;
        // A part-turn text is parsed first because it hides boxes and renames labels, which gives
        // the reset something to undo.
        parseNameplate(view, partTurn(QStringLiteral("WT"), QStringLiteral("415350")), plate);
        view.txtUserNotes = QStringLiteral("notes");
        view.lblNoDataVisible = true;
        resetNameplate(view, plate);
        for (int box = 0; box < kBoxCount; ++box) {
            EXPECT_TRUE(view.txtVNP[box].isEmpty());
            EXPECT_TRUE(view.txtVNPVisible[box]);
        }
        EXPECT_EQ(view.lblRPM, "rpm");
        EXPECT_EQ(view.lbltorque, "Torque Max");
        EXPECT_EQ(view.lblEnclosure, "Enclosure");
        EXPECT_EQ(view.lblVoltage, "Voltage");
        EXPECT_EQ(view.lblDate, "Month/Year");
        EXPECT_TRUE(view.imgZRVisible);
        EXPECT_FALSE(view.imgZRTVisible);
        EXPECT_TRUE(view.lblNmVisible);
        EXPECT_FALSE(view.lblRigNoVisible);  // the reset leaves the rig number label as it was
        // The plates differ in more than coordinates: the window's reset keeps the notes and the
        // no-data label, while the configuration page's reset clears both.
        if (plate == Plate::Window) {
            EXPECT_EQ(view.lblRigNoTop, 4848);
            EXPECT_EQ(view.rigNoBoxTop, 4872);
            EXPECT_EQ(view.rigNoBoxLeft, 1668);
            EXPECT_EQ(view.txtUserNotes, "notes");
            EXPECT_TRUE(view.lblNoDataVisible);
        } else {
            EXPECT_EQ(view.lblRigNoTop, 4824);
            EXPECT_EQ(view.rigNoBoxTop, 4824);
            EXPECT_EQ(view.rigNoBoxLeft, 1164);
            EXPECT_TRUE(view.txtUserNotes.isEmpty());
            EXPECT_FALSE(view.lblNoDataVisible);
        }
        // A multi-turn text afterwards brings the rig number back.
        parseNameplate(view, multiTurn(QStringLiteral("WT"), QStringLiteral("415350")), plate);
        EXPECT_TRUE(view.lblRigNoVisible);
    }
}

TEST(NameplateParse, UserNotes) {
    const QString prompt = QStringLiteral("No User Notes/Tag No Available. Please Click 'Service Notes' to Add");
    const QString sixty = QStringLiteral("Tag 101 / inlet valve / building 4 / checked 2024 by J. Smith");
    struct Case {
        QString notes;
        QString shown;
    };
    // Notes that begin with a run of dots count as unwritten and show the prompt, even with text
    // behind the dots. A run of dots at the end is cut off, but two dots inside the text stay.
    // Long notes are cut at 47 characters, which here falls inside the year. Empty notes stay
    // empty and do not bring up the prompt.
    const Case cases[] = {
        {QStringLiteral("......"), prompt},
        {QStringLiteral("...Tag 7"), prompt},
        {QStringLiteral("Tag 7..........."), QStringLiteral("Tag 7")},
        {QStringLiteral("Tag 7.. end"), QStringLiteral("Tag 7.. end")},
        {sixty, sixty.left(47)},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        NameplateView view;
        showUserNotes(view, c.notes);
        EXPECT_EQ(view.txtUserNotes, c.shown) << c.notes.toStdString();
    }
}
