// The configuration report's sections: a whole report of a hand-made configuration file against
// its expected bytes, and the rules of single sections on small cases.
#include <gtest/gtest.h>

#include <QFile>

#include "app/config/ConfigReport.h"
#include "tests/partturn/ReportFixture.h"

using namespace ConfigurationCsv;
using GetAndSaveSettings::ReportImage;

namespace {

// EXPECT and not ASSERT, because ASSERT needs a function returning void. If the file does not
// open, the failure is recorded and the test goes on with no bytes to compare.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

}  // namespace

TEST_F(ReportFixture, WholeReportOfAFileMatchesItsExpectedBytes) {
    // The generation is that of the page's Save; the texts are those held in memory.
    GlobalsAndDefs::MainSoftwareType = 4;
    // The four section writers take their data from global state and not from arguments, so the
    // settings here and the load below must both come before them. The file name row is written
    // ahead of the load.
    ConfigControlSettings::SettingsVersion = 4;
    GetAndSaveSettings::ManufacturingData = QStringLiteral("A1234567,WD-0042-01-01,ZRT250,F10,30,WT,415350,06/26,R7.");
    GetAndSaveSettings::UserNotes = QStringLiteral("Pump 7 \"inlet\" valve,=SUM(A1) checked 2026");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CsvWriter csv(buffer);
    WriteFileNameRow(csv, QStringLiteral("pump7.csv"));
    ASSERT_TRUE(ConfigReport::LoadConfigForReport(QStringLiteral(ZR_TEST_DATA "/report-config.ucf"), buffer));
    WriteVersionReport(csv);
    WriteConfigReport(csv);
    WriteOptionReport(csv);
    WriteNameplateReport(csv);
    csv.finish();
    // The comparison is of bytes, so line ends, quoting and encoding count as well as the values.
    const QByteArray expected = fileBytes(QStringLiteral(ZR_TEST_DATA "/report-config.csv"));
    EXPECT_EQ(buffer.data(), expected) << buffer.data().toStdString();
}

// foreign() puts an apostrophe before a text that starts with =, +, - or @. An equals sign further
// in, as in "a=b", is left alone. text() never adds one, so the report's own "+ 24V GOOD" stays as
// it is.
TEST_F(ReportFixture, TextsAreQuotedWithInnerQuotesDoubledAndForeignFormulasDefused) {
    const QString out = written([](CsvWriter& csv) {
        csv.text(QStringLiteral("say \"hi\"")).foreign(QStringLiteral("=1+2")).foreign(QStringLiteral("+x"));
        csv.foreign(QStringLiteral("-3")).foreign(QStringLiteral("@A")).foreign(QStringLiteral("a=b")).endRow();
        csv.text(QStringLiteral("+ 24V GOOD")).text(QString()).endRow();
    });
    EXPECT_EQ(out, (rows({R"("say ""hi""","'=1+2","'+x","'-3","'@A","a=b")", R"("+ 24V GOOD","")"})));
}

// Whole numbers carry no decimal point and no grouping. A fraction without an end is cut to 15
// significant digits: 25 / 3 gives 8.33333333333333.
TEST_F(ReportFixture, NumbersHaveAPointAndNoLocale) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0"}, {60, "60"}, {1.5, "1.5"}, {0.5, "0.5"}, {-2.5, "-2.5"}, {25.0 / 3, "8.33333333333333"},
                 {32769, "32769"}};
    for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), QLatin1String(c.text)) << c.value;
}

TEST_F(ReportFixture, VersionRowsByGenerationTorqueAndTurns) {
    // The position is stored low byte first: 0x58, 0x02, 0x1A make 0x1A0258, and 0x258 is 600. The
    // same count prints as 12.5 turns for a multi-turn actuator, and as 0.142 or 0.15 for a
    // part-turn one, depending on ZRTType.
    ReportImage[324] = 0x58;  // 0x1A0258: 600 counts above the closed limit
    ReportImage[325] = 0x02;
    ReportImage[326] = 0x1A;
    // Torque bytes are partly numbers and partly codes: 40 prints as 40, 100 is Rated, 101 on
    // opening is BOOST, 150 on closing is PROFILING, while 20 and 102 are invalid. After BOOST
    // comes the inhibit value, 20 as a number but 120 as STALL. The label gains its % sign only
    // when a number follows.
    const struct {
        int generation;
        int close, open, boostInhibit;
        bool partTurn;
        int zrtType;
        const char* expected;
    } cases[] = {
        {0, 100, 100, 0, false, 0,
         "\r\n\r\n\"Turns\",12.5\r\n\"Close Torque\",\"Rated\"\r\n\"Open Torque\",\"Rated\"\r\n"},
        {2, 150, 101, 20, false, 0,
         "\"Software Version\",\"V102\"\r\n\r\n\"Turns\",12.5\r\n\"Close Torque\",\"PROFILING\"\r\n"
         "\"Open Torque %\",\"BOOST\",20\r\n"},
        {5, 20, 101, 120, true, 0,
         "\r\n\"Turns\",0.142\r\n\"Close Torque\",\"Invalid Data\"\r\n\"Open Torque\",\"BOOST\",\"STALL\"\r\n"},
        {3, 40, 102, 0, true, 4,
         "\"Software Version\",\"V103\"\r\n\r\n\"Turns\",0.15\r\n\"Close Torque %\",40\r\n"
         "\"Open Torque\",\"Invalid Data\"\r\n"},
    };
    // Nothing is reset between rows, so each one assigns every value that the version section
    // varies with.
    for (const auto& c : cases) {
        GlobalsAndDefs::MainSoftwareType = std::int16_t(c.generation);
        ReportImage[298] = std::uint8_t(c.close);
        ReportImage[299] = std::uint8_t(c.open);
        ReportImage[270] = std::uint8_t(c.boostInhibit);
        OptionDefs::IsZRTActuator = c.partTurn;
        OptionDefs::Settings.ZRTType = std::uint8_t(c.zrtType);
        const QString out = written(WriteVersionReport);
        EXPECT_EQ(out, QString::fromLatin1(c.expected) + (rows({R"("Open On","TORQUE")", R"("Close On","TORQUE")"})))
            << c.generation;
    }
}

TEST_F(ReportFixture, NameplateFieldsCutAtPointsAndCommasAndNotesInPiecesOf21And20) {
    // The text's end ends its last field, as a point or a comma ends the others.
    GetAndSaveSettings::ManufacturingData = QStringLiteral("A,B.C");
    // 47 characters split into 21, 20 and 6: only the first piece has 21.
    GetAndSaveSettings::UserNotes = QString(47, QLatin1Char('n'));
    EXPECT_EQ(written(WriteNameplateReport),
              (rows({R"("Manufacturing Data")", R"("Serial Number","A")", R"("Wiring Diagram","B")",
                    R"("Type & Size","C")", R"("Operator Notes")", R"("","nnnnnnnnnnnnnnnnnnnnn")", R"("","nnnnnnnnnnnnnnnnnnnn")",
                    R"("","nnnnnn")"})));

    // Twelve fields meet eleven labels, so the last field is not printed. An empty note still
    // gives one row saying so.
    GetAndSaveSettings::ManufacturingData = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12.");
    GetAndSaveSettings::UserNotes.clear();
    // The speed row needs the R"x( )x" form because its text contains a bracket followed by a
    // quote, which would end a plain raw string too early.
    EXPECT_EQ(written(WriteNameplateReport),
              (rows({R"("Manufacturing Data")", R"("Serial Number","1")", R"("Wiring Diagram","2")",
                    R"("Type & Size","3")", R"("Base","4")", R"("Drive Type","5")", R"x("Speed (RPM)","6")x",
                    R"("Torque Nm","7")", R"("Enclosure","8")", R"("Supply Voltage","9")", R"("Test Date","10")",
                    R"("Test Rig","11")", R"("Operator Notes")", R"("NO USER NOTE FITTED")"})));

    // A part-turn plate (third field's third character "T") has no coupling or torque field:
    // each field keeps the label of what the plate holds there.
    GetAndSaveSettings::ManufacturingData = QStringLiteral("A1234567,WD-0042,ZRT250,F10,30,WT,415350,06/26,R7,x");
    EXPECT_EQ(written(WriteNameplateReport),
              (rows({R"("Manufacturing Data")", R"("Serial Number","A1234567")", R"("Wiring Diagram","WD-0042")",
                    R"("Type & Size","ZRT250")", R"("Base","F10")", R"("Speed","30")", R"("Enclosure","WT")",
                    R"("Voltage","415350")", R"("Month/Year","06/26")", R"("Test Rig","R7")", R"("Operator Notes")",
                    R"("NO USER NOTE FITTED")"})));
}

TEST_F(ReportFixture, RelayRowsEndOnErrorAndTheFifthToEighthOnlyWhenFitted) {
    // 0x05 has its low bit set and shows as NC; 0x3E and 0x3C have it clear and show as NO. An
    // unknown trip-on value ends the row at "ERROR", with no value after it.
    ReportImage[300] = 0x05;
    ReportImage[304] = 33;
    ReportImage[301] = 0x3E;
    ReportImage[308] = 0x3C;  // trip-on 30: beyond the second group's list
    const QString without = written(WriteConfigReport);
    EXPECT_TRUE(without.contains(QStringLiteral(
        "\"S1\",\"Contact\",\"NC\",\"Trip On\",\"INTERMEDIATE POSITION\",33,\"%\"\r\n\"S2\",\"\",\"NO\",\"\",\"ERROR\"\r\n")))
        << without.toStdString();
    // The bad value for S5 is already in the image here, yet no row appears. Setting byte 319 to 1
    // is the only change before the second report, which then has the row.
    EXPECT_FALSE(without.contains(QStringLiteral("\"S5\"")));
    ReportImage[319] = 0x01;
    EXPECT_TRUE(written(WriteConfigReport).contains(QStringLiteral("\"S5\",\"\",\"NO\",\"\",\"ERROR\"\r\n")));
}
