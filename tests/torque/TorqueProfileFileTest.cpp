// The .tpd file: its exact bytes, a round trip with negative values, the files it refuses, and
// seeded random input.
#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include "app/pages/datalog/TorqueProfileFile.h"
#include "tests/support/TempEnvironment.h"

namespace torque_profile_file_test {

using namespace TorqueProfile;
using namespace TorqueProfileFile;

// The values touch both ends of the coefficient range, -128 and 127, and mix signs, so a lost sign
// or a swapped direction shows. Only the opening direction is on.
Profile sample() {
    Profile p;
    p.open.v = {-5, 7, -128, 35, 3};
    p.close.v = {127, -1, 20, 60, 97};
    p.modeBits = kOpenOn;
    return p;
}

// Each value is a 16-bit two's complement word, low byte first, with opening before closing: -5 is
// FFFB and is stored as FB FF. Eleven words make the 22 bytes.
TEST(TorqueProfileFile, BytesInFileOrder) {
    const QByteArray expected = QByteArray::fromHex(
        "FBFF" "7F00"    // quadratic: opening, closing
        "0700" "FFFF"    // linear
        "80FF" "1400"    // constant
        "2300" "3C00"    // minimum level
        "0300" "6100"    // stall area
        "0100");         // mode word
    EXPECT_EQ(ProfileFileBytes(sample()).toHex(), expected.toHex());
}

TEST(TorqueProfileFile, RoundTripThroughAFile) {
    TempEnvironment env;
    const QString path = env.filePath(QStringLiteral("p.tpd"));
    // Every combination of the two mode bits goes to the same path, so each later save must also
    // replace the file before it.
    for (int mode : {0, kOpenOn, kCloseOn, kOpenOn | kCloseOn}) {
        Profile p = sample();
        p.modeBits = mode;
        ASSERT_TRUE(SaveProfileFile(path, p));
        EXPECT_EQ(QFile(path).size(), kFileSize);
        const ReadResult r = LoadProfileFile(path);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.profile, p);
    }
}

TEST(TorqueProfileFile, RefusedFiles) {
    const QByteArray good = ProfileFileBytes(sample());
    // Copies the good file and overwrites one word, low byte first; -129 goes in as 7F FF. The
    // other words stay valid, so only the patched value can cause the refusal.
    const auto withValue = [&](int offset, int value) {
        QByteArray b = good;
        b[offset] = char(value & 0xFF);
        b[offset + 1] = char((value >> 8) & 0xFF);
        return b;
    };
    // Each bad value lies one step beyond its range. The even offsets follow the file order, so 6
    // is the closing linear and 16 the opening stall area.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"one byte short", good.left(21)},
        {"no mode word", good.left(20)},
        {"quadratic 128", withValue(0, 128)},
        {"linear -129", withValue(6, -129)},
        {"minimum -1", withValue(12, -1)},
        {"closing minimum 101", withValue(14, 101)},
        {"stall 101", withValue(16, 101)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = ParseProfileFile(c.bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.message.isEmpty());
    }
    EXPECT_TRUE(ParseProfileFile(good + "trailing").ok) << "bytes after the 22nd are not read";
}

TEST(TorqueProfileFile, MissingFileIsRefused) {
    TempEnvironment env;
    EXPECT_FALSE(LoadProfileFile(env.filePath(QStringLiteral("none.tpd"))).ok);
    // Saving must report failure when the folder does not exist.
    EXPECT_FALSE(SaveProfileFile(env.filePath(QStringLiteral("no/such/folder/p.tpd")), sample()));
}

// Random bytes never crash the reader; what it takes is within every range.
TEST(TorqueProfileFile, SeededRandomInput) {
    // The fixed seed repeats the same inputs on every run, so a failure can be reproduced.
    QRandomGenerator random(2207);
    int taken = 0;
    for (int n = 0; n < 3000; ++n) {
        QByteArray bytes(int(random.bounded(30)), '\0');
        for (char& b : bytes) b = char(random.bounded(256));
        // Half the runs start from a good file with a few bytes changed.
        if (n % 2) {
            // Purely random words almost never fall in range, so nearly all accepted inputs come
            // from this half.
            bytes = ProfileFileBytes(sample());
            for (int k = 0; k < 2; ++k) bytes[int(random.bounded(kFileSize))] = char(random.bounded(256));
        }
        const ReadResult r = ParseProfileFile(bytes);
        if (!r.ok) continue;
        ++taken;
        for (int i = 0; i < kValues; ++i) {
            EXPECT_TRUE(InRange(i, r.profile.open[i]));
            EXPECT_TRUE(InRange(i, r.profile.close[i]));
        }
        // Encoding again must give the same 22 bytes, so the reader may not clamp or alter an
        // accepted value.
        EXPECT_EQ(ProfileFileBytes(r.profile), bytes.left(kFileSize));
    }
    // Refused inputs skip the checks above; this count keeps the test from passing with hardly
    // anything checked.
    EXPECT_GT(taken, 100);
}

}  // namespace torque_profile_file_test
