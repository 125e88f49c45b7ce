// Seeded random nameplate texts through the parser on both plates, each parse starting from the
// plate the previous one left: no crash and no read past the text (the sanitizers watch), and
// the split keeps every character of a text that fits the field table.
#include <gtest/gtest.h>

#include <random>

#include "app/pages/configuration/NameplateParse.h"

using namespace Nameplate;

namespace {

// Mostly the tokens real nameplates are made of, sometimes any character at all.
QString randomText(std::mt19937& rng) {
    auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    static const char* const tokens[] = {",", ",", ",", "ZRT", "ZR", "WT", "2400", "11000", "415350",
                                         "CDC4", "...", "/", "A1", " ", "03/08"};
    QString text;
    const int count = pick(5) == 0 ? pick(80) : pick(25);
    for (int i = 0; i < count; ++i) {
        if (pick(6) == 0)
            text += QChar(char16_t(pick(0x10000)));
        else
            text += QString::fromLatin1(tokens[pick(int(std::size(tokens)))]);
    }
    return text;
}

}  // namespace

TEST(NameplateFuzz, RandomTextsParseSafely) {
    std::mt19937 rng(20240917);
    NameplateView window;
    NameplateView page;
    for (int round = 0; round < 20000; ++round) {
        const QString text = randomText(rng);
        const Fields fields = parseNameplate(window, text, Plate::Window);
        parseNameplate(page, text, Plate::ConfigPage);
        showUserNotes(page, text);
        EXPECT_LE(page.txtUserNotes.size(), 67);
        (void)nameplateSource(text, text);

        // The split itself keeps every character of a text that fits the field table.
        const Fields split = splitFields(text);
        EXPECT_EQ(split.tooManyFields, fields.tooManyFields);
        if (text.size() >= 2 && !split.tooManyFields) {
            QString joined;
            for (const QString& field : split.field) joined += field;
            EXPECT_EQ(joined, QString(text).remove(u',')) << text.toStdString();
        }
        if (round % 7 == 0) {
            resetNameplate(window, Plate::Window);
            resetNameplate(page, Plate::ConfigPage);
        }
    }
}
