// How a text report is laid out in lines for a page: every character is printed, a line too
// wide for the page goes on in the next line.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "platform/Printing.h"

namespace {

// The report font's metrics and the width of `columns` of its characters (it is fixed-pitch).
struct Page {
    QFontMetricsF metrics{platform::ReportFont(10)};
    qreal columns(int n) const { return metrics.horizontalAdvance(QString(n, u'0')); }
};

std::string shown(const QStringList& lines) { return lines.join(QLatin1Char('|')).toStdString(); }

TEST(PrintedLines, ALineTooWideForThePageGoesOnInTheNextLine) {
    const QString digits = QStringLiteral("0123456789ABCDEF").repeated(10);  // 160 hex digits
    const struct {
        const char* what;
        QString text;
        int columns;
        QStringList lines;
    } cases[] = {
        {"lines that fit stay as they are", QStringLiteral("one\r\ntwo"), 10, {"one", "two"}},
        {"every kind of line end, empty lines kept", QStringLiteral("a\r\n\nb\rc"), 10, {"a", "", "b", "c"}},
        {"160 digits on a page of 40", digits, 40, {digits.mid(0, 40), digits.mid(40, 40), digits.mid(80, 40), digits.mid(120)}},
        {"a key, its tab and the digits", QStringLiteral("UNUSED1\t") + digits.left(40), 30,
         {QStringLiteral("UNUSED1 "), digits.left(30), digits.mid(30, 10)}},
        {"broken after the last blank that fits", QStringLiteral("Valve position open limit"), 18,
         {"Valve position ", "open limit"}},
        {"a blank that does not fit starts the next line", QStringLiteral("abcdef ghi"), 6, {"abcdef", " ghi"}},
        {"leading blanks are not a break", QStringLiteral("      0123456789"), 10, {"      0123", "456789"}},
        {"tabs to every eighth column", QStringLiteral("A\tB\tC"), 80, {"A       B       C"}},
        {"a page narrower than one character: one a line", QStringLiteral("abc"), 0, {"a", "b", "c"}},
    };
    const Page page;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown(platform::PrintedLines(c.text, page.metrics, page.columns(c.columns))), shown(c.lines));
    }
}

TEST(PrintedLines, ACharacterOfTwoUnitsStaysWhole) {
    const QString text = QStringLiteral(u"\U0001F600\U0001F600\U0001F600\U0001F600");
    const Page page;
    const QStringList lines = platform::PrintedLines(text, page.metrics, page.columns(1));
    EXPECT_EQ(lines.join(QString()), text);
    for (const QString& line : lines) {
        ASSERT_FALSE(line.isEmpty());
        EXPECT_FALSE(line.front().isLowSurrogate()) << line.size();
    }
}

}  // namespace
