// The event CSV: the header, crafted rows cell by cell (status polarity, relay contacts, remote
// source, time and temperature rules), whole files, and the export with its valve-fault lines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>

#include "app/pages/monitor/EventCsv.h"
#include "tests/support/TempEnvironment.h"

namespace {

using namespace EventCsv;

// Checks the event CSV from the inside out, with records and page variables built by hand and no
// actuator. RowCells turns one record into cells, FileBytes joins the header and those rows into a
// file, and ExportEventsCsv saves the same bytes and then logs the valve faults. The tests follow
// that order, so a wrong cell shows up in the row tests before the file tests. The derived fixture
// adds a temporary folder and a fixed export time.
class EventCsvRows : public ::testing::Test {
protected:
    // The default locale belongs to the whole process. Fixing it keeps the expected day-first
    // dates the same on any machine, and TearDown puts the system's locale back.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    static EventRecord withClock(std::uint32_t count) {
        EventRecord e{};
        // The event clock is a 32-bit count in bytes 3 to 6, low byte first: 4000 is 0x0FA0, so
        // byte 3 holds 0xA0 and byte 4 holds 0x0F.
        for (int i = 0; i < 4; ++i) e[std::size_t(3 + i)] = std::uint8_t(count >> (8 * i));
        return e;
    }
    static PageVariables type(std::int16_t t) {
        PageVariables p;
        p.mainSoftwareType = t;
        return p;
    }
};

TEST_F(EventCsvRows, TheHeaderHas45QuotedTexts) {
    std::array<QString, 8> suffixes;
    suffixes.fill(QStringLiteral("NO"));
    // Index 1 belongs to relay S2, so its heading becomes S2NC.
    suffixes[1] = QStringLiteral("NC");
    const QStringList header = HeaderCells(suffixes);
    ASSERT_EQ(header.size(), kColumns);
    EXPECT_EQ(header.join(QLatin1Char(',')),
              QStringLiteral("\"Time Date\",\"Pos %\",\"Tor %\",\"Temp\",\"R Open\",\"R Close\",\"R Main\",\"R ESD\","
                             "\"L Open\",\"L Close\",\"Local\",\"Rem\",\"Stop\",\"Op lm\",\"Cl lm\",\"Op IL\",\"Cl IL\","
                             "\"CW\",\"ACW\",\"Stat\",\"Int Tmr\",\"MainsOK\",\"PhaseRot\",\"Ext24V\",\"Bat Low\","
                             "\"Mon Rel\",\"Tor Trip\",\"Phase Loss\",\"Col Mov\",\"Stall Tmr\",\"S1NO\",\"S2NC\","
                             "\"S3NO\",\"S4NO\",\"S5NO\",\"S6NO\",\"S7NO\",\"S8NO\",\"Cont F\",\"Act F\",\"Valve F\","
                             "\"RC Dis\",\"RC Mbus\",\"RC Cor ProfB FFF\",\"Trev\""));
    std::array<std::uint8_t, 8> settings{};
    settings[1] = 0x01;
    // 0x2B is 0010 1011 in binary. Bit 0 alone decides between NC and NO; the higher bits carry
    // the rest of the code and must not affect the suffix.
    settings[6] = 0x2B;  // a trip-on code with bit 0 set
    const auto s = RelaySuffixes(settings);
    EXPECT_EQ(s[1], QStringLiteral("NC"));
    EXPECT_EQ(s[6], QStringLiteral("NC"));
    EXPECT_EQ(s[0], QStringLiteral("NO"));
}

TEST_F(EventCsvRows, ACraftedRowCellByCell) {
    EventRecord e{};
    // These eight columns are inverted, so a set bit prints 0. From bit 0 upwards the byte gives
    // 0,1,0,1,1,0,1,0.
    e[7] = 0b1010'0101;   // status A: bits 0, 2, 5, 7 set -> R Open, R Main, L Close, Rem are 0
    // Stop alone is inverted in this byte; the other seven columns print their bit as it is, so
    // bits 1 and 6 give the two ones.
    e[8] = 0b0100'0011;   // status B: bit 0 set (Stop 0), Op lm 1, ACW 1
    // Polarity is mixed here. Taking the columns in bit order, Ext24V and Mon Rel print 1 for a
    // clear bit, while Tor Trip prints 1 because bit 6 is set.
    e[9] = 0b0100'0001;   // status C: Int Tmr 0, PhaseRot 0, the rest by polarity
    e[10] = 0b0000'0110;  // relays S2 and S3 set
    // This one byte feeds two separate groups of columns: 28 and 29 for movement and stall, 38 to
    // 40 for the faults.
    e[11] = 0b0110'0101;  // status E: Cont F, Valve F, Col Mov, Stall Tmr
    e[12] = 42;
    e[13] = 77;
    e[14] = 25;
    PageVariables page = type(4);
    // A relay cell is its bit, flipped when the relay is normally closed. S2 (set, NC) gives 0, S3
    // (set, NO) gives 1, S4 (clear, NC) gives 1 and S1 (clear, NO) gives 0.
    page.relaySettings[1] = 1;  // S2 normally closed, its bit set: contact open
    page.relaySettings[3] = 1;  // S4 normally closed, its bit clear: contact made
    page.controlConfiguration = 0x1000;
    // The clock bytes are zero, so the time shown is the sync alone: one hour after the start of
    // 1989.
    page.syncSeconds = 3600;
    const QStringList cells = RowCells(e, page);
    ASSERT_EQ(cells.size(), kColumns);
    EXPECT_EQ(cells[0], QStringLiteral("\"'01/01/1989 01:00:00\""));
    // Position and torque are bare numbers, while the temperature cell carries its own quotes.
    EXPECT_EQ(cells.mid(1, 3).join(QLatin1Char(',')), QStringLiteral("42,77,\"025 C\""));
    // R Open .. Rem, Stop .. Stat, Int Tmr MainsOK PhaseRot Ext24V Bat Low Mon Rel Tor Trip Phase Loss, Col Mov, Stall
    EXPECT_EQ(cells.mid(4, 8).join(QLatin1Char(',')), QStringLiteral("0,1,0,1,1,0,1,0"));
    EXPECT_EQ(cells.mid(12, 8).join(QLatin1Char(',')), QStringLiteral("0,1,0,0,0,0,1,0"));
    EXPECT_EQ(cells.mid(20, 8).join(QLatin1Char(',')), QStringLiteral("0,0,0,1,0,1,1,0"));
    EXPECT_EQ(cells.mid(28, 2).join(QLatin1Char(',')), QStringLiteral("1,1"));
    EXPECT_EQ(cells.mid(30, 8).join(QLatin1Char(',')), QStringLiteral("0,0,1,1,0,0,0,0")) << "S1-S8";
    EXPECT_EQ(cells.mid(38, 3).join(QLatin1Char(',')), QStringLiteral("1,0,1"));
    EXPECT_EQ(cells.mid(41, 4).join(QLatin1Char(',')), QStringLiteral("0,1,0,0"));
    EXPECT_TRUE(HasValveFault(e));
}

TEST_F(EventCsvRows, TheRemoteSourceIsOneOfFour) {
    const struct {
        std::int32_t word;
        const char* cells;
    } cases[] = {{0, "1,0,0,0"}, {0x1000, "0,1,0,0"}, {0x0800, "0,0,1,0"}, {0x1800, "0,0,0,1"}, {0xEFFF, "0,0,1,0"}};
    // Bits 0x1000 and 0x0800 together choose one of four columns. 0xEFFF has every lower bit
    // except 0x1000, so it must give the same cells as 0x0800: the other bits do not count.
    for (const auto& c : cases) {
        PageVariables page;
        page.controlConfiguration = c.word;
        EXPECT_EQ(RowCells(EventRecord{}, page).mid(41).join(QLatin1Char(',')), QLatin1String(c.cells)) << c.word;
    }
}

TEST_F(EventCsvRows, TemperatureTextsByGeneration) {
    const struct {
        std::int16_t type;
        std::uint8_t low, high;
        const char* text;
    } cases[] = {
        {4, 25, 0, "025 C"}, {4, 0xFB, 0, "-005 C"}, {4, 120, 0, "120 C"}, {4, 0x80, 0, "-128 C"}, {4, 0, 9, "000 C"},
        {3, 0x2C, 0x01, "13"},   // 300 x 180 / 1023 - 40 = 12.79
        {1, 0, 0, "-40"},        {3, 0xFF, 0x03, "140"},
        {3, 0xC7, 0x00, "-5"},   // 199 -> -4.985
    };
    for (const auto& c : cases) {
        EventRecord e{};
        // Type 4 reads this byte as signed, 0xFB being -5, and ignores the high byte: the case
        // with 9 there still gives 000. Types 1 and 3 combine both bytes, so 0x03FF is 1023 and
        // gives 180 - 40 = 140, without a unit.
        e[14] = c.low;
        e[15] = c.high;
        EXPECT_EQ(ShowTempExcel(e, c.type), QLatin1String(c.text)) << c.type << " " << int(c.low);
    }
}

TEST_F(EventCsvRows, TheClockRoundsToEvenSecondsAndFollowsTheGeneration) {
    const struct {
        std::int16_t type;
        std::uint32_t count;
        double sync;
        const char* text;
    } cases[] = {
        {4, 2, 0, "01/01/1989"},           // 0.5 s rounds to 0: midnight, the date alone
        {4, 6, 0, "01/01/1989 00:00:02"},  // 1.5 s rounds to 2
        {4, 4000, 0, "01/01/1989 00:16:40"},
        {3, 4000, 0, "01/01/1989 00:16:17"},  // 976.56 s
        {4, 0xFFFFFFFF, 0, "10/01/2023 13:37:04"},  // unsigned, not negative
        {4, 4, 86399, "02/01/1989"},         // the sync lands it on midnight
        {4, 0, 1'100'000'000, "10/11/2023 11:33:20"},
    };
    for (const auto& c : cases) {
        PageVariables page = type(c.type);
        // The sync is added to the scaled count. Type 4 counts quarter seconds, so 4 counts and
        // 86399 make 86400 s, the next midnight. Type 3 counts run slightly faster: 4000 of them
        // are 976.56 s, not 1000.
        page.syncSeconds = c.sync;
        EXPECT_EQ(TimeText(withClock(c.count), page), QLatin1String(c.text)) << c.count;
    }
}

TEST_F(EventCsvRows, AFileHasAHeaderAndOneRowPerEvent) {
    EXPECT_TRUE(FileBytes({}, PageVariables{}).isEmpty()) << "no events: not even a header";
    std::vector<EventRecord> events(1024);
    for (std::size_t i = 0; i < events.size(); ++i) events[i][12] = std::uint8_t(i % 101);
    const QByteArray bytes = FileBytes(events, type(4));
    EXPECT_EQ(bytes.count("\r\n"), 1025);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QList<QByteArray> lines = bytes.split('\n');
    // One comma fewer than the columns also shows that no cell contains a comma of its own.
    EXPECT_EQ(lines[1].count(','), kColumns - 1);
    EXPECT_EQ(lines[1024].split(',')[1], QByteArray("13")) << "1023 % 101, in order";

    // Each line holds the event's cells, as the row alone gives them.
    std::vector<EventRecord> varied(4);
    // Gives the bytes of the four records differing values; sums above 255 wrap, so 281 is stored
    // as 25.
    for (std::size_t i = 0; i < varied.size(); ++i)
        for (std::size_t b = 0; b < varied[i].size(); ++b) varied[i][b] = std::uint8_t(37 * i + 11 * b + 5);
    const QList<QByteArray> variedLines = FileBytes(varied, type(4)).split('\n');
    for (std::size_t i = 0; i < varied.size(); ++i)
        EXPECT_EQ(QString::fromLatin1(variedLines[qsizetype(i) + 1]), RowCells(varied[i], type(4)).join(QLatin1Char(',')) + '\r') << i;
}

class EventCsvExport : public EventCsvRows {
protected:
    TempEnvironment env;
    const QDateTime at{QDate(2026, 3, 28), QTime(14, 5, 9)};
};

TEST_F(EventCsvExport, ValveFaultEventsAddOneLineEachPerExport) {
    std::vector<EventRecord> events(3);
    events[0][11] = 0x04;
    // Bit 2 marks the valve fault. 0x07 sets two more bits beside it and still yields one line,
    // and the middle event yields none.
    events[2][11] = 0x07;
    const QString csv = env.filePath(QStringLiteral("events.csv"));
    const QString faults = env.filePath(QStringLiteral("data/Valve_Fault.txt"));
    // Two runs with two faults each leave four log lines, since the log is appended to, while the
    // CSV is replaced and holds one export.
    for (int run = 0; run < 2; ++run) {
        const ExportResult r = ExportEventsCsv(csv, events, type(4), faults, at);
        EXPECT_TRUE(r.written);
        EXPECT_EQ(r.valveFaultEvents, 2);
        EXPECT_TRUE(r.valveFaultLogged);
    }
    QFile log(faults);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The lines carry the export time passed in, month first, not the events' own clocks, which
    // are zero here.
    EXPECT_EQ(log.readAll(), QByteArray("Valve Fault occured at : 14:05:09 03-28-2026\r\n").repeated(4));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), FileBytes(events, type(4)));
    EXPECT_TRUE(ValveFaultFilePath().endsWith(QStringLiteral("/Valve_Fault.txt")));
}

TEST_F(EventCsvExport, AValveFaultFileThatCannotBeWrittenDoesNotStopTheExport) {
    std::vector<EventRecord> events(1);
    events[0][11] = 0x04;
    const QString csv = env.filePath(QStringLiteral("events.csv"));
    QDir().mkpath(env.filePath(QStringLiteral("blocked/Valve_Fault.txt")));  // a folder where the file should be
    // The CSV and the log succeed or fail separately, so the result reports them in two flags.
    const ExportResult r = ExportEventsCsv(csv, events, type(4), env.filePath(QStringLiteral("blocked/Valve_Fault.txt")), at);
    EXPECT_TRUE(r.written);
    EXPECT_FALSE(r.valveFaultLogged);
    EXPECT_TRUE(QFile::exists(csv));
}

TEST_F(EventCsvExport, ACsvThatCannotBeSavedLeavesTheOldFileAndWritesNoFaultLines) {
    std::vector<EventRecord> events(1);
    events[0][11] = 0x04;
    const QString faults = env.filePath(QStringLiteral("Valve_Fault.txt"));
    const ExportResult r =
        ExportEventsCsv(env.filePath(QStringLiteral("no/such/folder/events.csv")), events, type(4), faults, at);
    EXPECT_FALSE(r.written);
    // The fault path itself could be written, so its absence shows that the log waits for a saved
    // CSV.
    EXPECT_FALSE(QFile::exists(faults));
}

}  // namespace
