// The data-logger reports, line by line: fixed formats, whatever the machine's locale.
#include <gtest/gtest.h>

#include <QLocale>

#include "app/pages/datalog/DatalogReport.h"

namespace {

using namespace DatalogReport;

// Shared fixture with just enough set to tell the columns apart. It leaves softwareType to each
// test, and bins it doesn't fill are expected to print as zeros.
ReportInput sample() {
    ReportInput in;
    // The single-digit hour, minute order and seconds show up as "02:06:52", so zero padding is
    // checked too.
    in.generatedAt = QDateTime(QDate(2026, 12, 15), QTime(2, 6, 52));
    in.operatorName = QStringLiteral("Ann");
    // The leading space is part of the stamp and must survive into both reports: the text report
    // shows two spaces after its colon.
    in.dataTimeStamp = QStringLiteral(" Mon 14 Dec 2026 17:00:01");
    // Order matters here, as the tests find a statistic by its index. Position, Value and Time
    // occur twice, so a caption alone doesn't identify an entry.
    const char* captions[12] = {"Last Close Limit Trip", "Last Close Limit Reset", "Last Open Limit Trip", "Last Open Limit Reset",
                                "Clockwise Contactor Operations", "Anti-Clockwise Contactor Operations",
                                "Position", "Value", "Time", "Position", "Value", "Time"};
    for (int i = 0; i < 12; ++i) in.statistics[std::size_t(i)] = {QLatin1String(captions[i]), QString()};
    in.statistics[4].second = QStringLiteral("15890");
    for (int i = 0; i < 6; ++i) in.advanced[std::size_t(i)] = {QStringLiteral("Advanced %1").arg(i), QStringLiteral("v%1").arg(i)};
    in.torque[0] = {12.5, 10, 0, 100, 87.25, 0};  // open peak, open average, clock, close peak, close average, clock
    // Open starts come first, then close starts. Filling the first and last bins pins both ends of
    // the 100 rows.
    in.starts[0] = {431, 22};
    in.starts[99] = {12, 3456};
    return in;
}

class DatalogReports : public ::testing::Test {
protected:
    // A locale with a decimal comma must not change a report.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // The default locale is process-wide, so it must be reset for later tests. This sets the C
    // locale, not whatever was active before SetUp.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(DatalogReports, CsvLines) {
    ReportInput in = sample();
    in.softwareType = 3;
    const QStringList lines = CsvText(in).split(QStringLiteral("\r\n"));
    // Five heading lines, 100 rows and 12 statistics make 117; the split adds an empty piece after
    // the last CR LF. ASSERT stops the test here, before a wrong count could make the indexing
    // below run out of range.
    ASSERT_EQ(lines.size(), 118);  // 117 lines, each ended by CR LF
    EXPECT_EQ(lines[0], QStringLiteral(R"("ZR Datalog Report Generated :","'Tue 15 Dec 2026 02:06:52","Operator :","'Ann")"));
    EXPECT_EQ(lines[1], QStringLiteral(R"("Data Retrieved On :"," Mon 14 Dec 2026 17:00:01")"));
    EXPECT_EQ(lines[2], QStringLiteral(R"("TORQUE AND STARTS Vs POSITION")"));
    EXPECT_EQ(lines[3], QStringLiteral(R"("CLOSING DIRECTION","OPENING DIRECTION")"));
    EXPECT_EQ(lines[4], QStringLiteral(R"("Position %","Average Torque %","Last Peak Torque %","No of Starts",)"
                                       R"("Position %","Average Torque %","Last Peak Torque %","No of Starts")"));
    // The closing half is printed first, although the bins store opening values first. Its label
    // runs downwards, "1 - 0", against "0 - 1" for opening, and starts get two decimals like the
    // torques.
    EXPECT_EQ(lines[5], QStringLiteral(R"("'1 - 0","87.25","100.00","22.00","'0 - 1","10.00","12.50","431.00")"));
    EXPECT_EQ(lines[6], QStringLiteral(R"("'2 - 1","0.00","0.00","0.00","'1 - 2","0.00","0.00","0.00")"));
    EXPECT_EQ(lines[104], QStringLiteral(R"("'100 - 99","0.00","0.00","3456.00","'99 - 100","0.00","0.00","12.00")"));
    EXPECT_EQ(lines[105], QStringLiteral(R"("Last Close Limit Trip: ")"));
    EXPECT_EQ(lines[109], QStringLiteral(R"("Clockwise Contactor Operations: 15890")"));
    EXPECT_EQ(lines[116], QStringLiteral(R"("Time: ")"));
    EXPECT_EQ(lines[117], QString());
    // Software type 4 adds the six advanced lines.
    in.softwareType = 4;
    const QStringList lines4 = CsvText(in).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines4.size(), 124);
    EXPECT_EQ(lines4[117], QStringLiteral(R"("Advanced 0: v0")"));
    EXPECT_EQ(lines4[122], QStringLiteral(R"("Advanced 5: v5")"));
}

TEST_F(DatalogReports, TextReportLines) {
    ReportInput in = sample();
    in.softwareType = 4;
    const QString text = TextReport(in);
    EXPECT_TRUE(text.startsWith(QStringLiteral("\r\n\r\n  ZR Datalog Report Generated: Tue 15 Dec 2026 02:06:52   Operator:Ann\r\n\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("           Advanced 5: v5\r\n\r\n  --REPORT END--\r\n")));
    // Splitting on a double CR LF makes each piece one printed line. The leading pair gives an
    // empty piece 0, and the single CR LF after the end line stays attached to it.
    const QStringList lines = text.split(QStringLiteral("\r\n\r\n"));

    // Two empty lines, 5 heading lines, 100 rows, a heading, 18 statistics lines, the end line.
    ASSERT_EQ(lines.size(), 1 + 5 + 100 + 1 + 18 + 1);
    EXPECT_EQ(lines[2], QStringLiteral("  Data Was Retrieved On:  Mon 14 Dec 2026 17:00:01"));
    EXPECT_EQ(lines[4], QStringLiteral("                       CLOSING DIRECTION                     OPENING DIRECTION     "));
    const QString heading = QStringLiteral("    POSITION%    AVERAGE%  LAST PEAK%     STARTS       AVERAGE%  LAST PEAK%     STARTS");
    EXPECT_EQ(lines[5], heading);
    // Unlike the CSV, one upward label serves both directions, and starts are printed without
    // decimals.
    EXPECT_EQ(lines[6], QStringLiteral("      0-1         87.25     100.00            22        10.00      12.50           431"));
    EXPECT_EQ(lines[6].size(), heading.size());
    EXPECT_EQ(lines[7], QStringLiteral("      1-2          0.00       0.00             0         0.00       0.00             0"));
    EXPECT_EQ(lines[105], QStringLiteral("     99-100        0.00       0.00          3456         0.00       0.00            12"));
    // The starts end under the two words STARTS.
    EXPECT_EQ(lines[6].lastIndexOf(QLatin1String("22")) + 2, heading.indexOf(QLatin1String("STARTS")) + 6);
    EXPECT_EQ(lines[106], QStringLiteral("  MISCELLANEOUS STATISTICS"));
    EXPECT_EQ(lines[107], QStringLiteral("           Last Close Limit Trip: "));
    EXPECT_EQ(lines[111], QStringLiteral("           Clockwise Contactor Operations: 15890"));
    EXPECT_EQ(lines[119], QStringLiteral("           Advanced 0: v0"));

    // An older generation's report ends with the twelve statistics, as its CSV does.
    in.softwareType = 3;
    const QStringList lines3 = TextReport(in).split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(lines3.size(), 1 + 5 + 100 + 1 + 12 + 1);
    EXPECT_EQ(lines3[118], QStringLiteral("           Time: "));
    EXPECT_EQ(lines3[119], QStringLiteral("  --REPORT END--\r\n"));
}

TEST_F(DatalogReports, LongValuesWidenTheirRow) {
    DatalogDecode::TorqueBin t;
    t.CloseAverage = 120;  // "120.00" fills its field of 6 exactly
    DatalogDecode::StartBin s;
    s.OpenStarts = 123456789012345.0;  // 15 digits in a field of 14
    // The normal row is 86 characters. One digit too many makes it 87 and uses up the gap, so the
    // number follows "0.00" directly instead of being cut.
    const QString row = TextRow(5, t, s);
    EXPECT_EQ(row.size(), 86 + 1);
    EXPECT_TRUE(row.startsWith(QLatin1String("      5-6        120.00")));
    EXPECT_TRUE(row.endsWith(QLatin1String("0.00123456789012345")));
}

TEST_F(DatalogReports, FilesAreWindows1252) {
    // Each non-ASCII character must become one byte, where UTF-8 would give two. The literal is
    // split before "C" because C is a hex digit and would otherwise be read as part of the \xB0
    // escape.
    EXPECT_EQ(FileBytes(QStringLiteral("Zoë 5 °C\r\n")), QByteArray("Zo\xEB 5 \xB0" "C\r\n"));
}

}  // namespace
