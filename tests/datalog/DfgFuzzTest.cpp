// Seeded random input through the data-log reader (both variants): no crash or undefined
// behaviour (the sanitizers watch), and what it reads past is told in its notice.
#include <gtest/gtest.h>

#include <random>

#include "app/pages/datalog/DfgFile.h"
#include "tests/datalog/DatalogFixtures.h"

namespace {

using namespace DfgFile;

void checkAccepted(const ReadResult& r, const QByteArray& bytes, DfgVariant variant) {
    if (!r.ok) {
        EXPECT_FALSE(r.message.isEmpty());
        return;
    }
    EXPECT_GE(bytes.size(), kHeaderSize - 30 + 1);
    // A file read as far as it goes says so, with its blocks by kind, when the data-logger page
    // misses decoded blocks.
    if (variant == DfgVariant::DatalogPage && r.contents.validBlockCount < 25) {
        EXPECT_TRUE(r.message.contains(QStringLiteral("File loaded, but not a whole data log.  Event Blocks:")));
        EXPECT_TRUE(r.message.contains(QStringLiteral("Statistics Blocks:%1 (a whole log has 1)").arg(r.contents.present.test(0xF0) ? 1 : 0)));
    }
    EXPECT_LE(int(r.contents.present.count()), int((bytes.size() - kHeaderSize + 30) / kRecordSize) + 1);
    EXPECT_GE(r.contents.softwareType, 1);
    EXPECT_LE(r.contents.softwareType, 4);
}

TEST(DfgFuzz, RandomAndMutatedFilesReadWithoutHarm) {
    std::mt19937 rng(20261215);
    const auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const QString name = QStringLiteral("fuzz.dfg");
    const QByteArray good = datalogtest::demoFileBytes(name, datalogtest::demoStore());
    int accepted = 0;
    for (int round = 0; round < 600; ++round) {
        QByteArray bytes;
        switch (round % 3) {
        case 0:  // random bytes of any length
            bytes.resize(pick(4) == 0 ? pick(30000) : pick(400));
            for (char& c : bytes) c = char(pick(256));
            break;
        case 1:  // a good file with bytes changed
            bytes = good;
            for (int k = pick(12); k >= 0; --k) bytes[pick(int(bytes.size()))] = char(pick(256));
            break;
        default:  // a good file cut, or grown by a random tail
            bytes = good.left(pick(int(good.size()) + 1));
            if (pick(2)) bytes += QByteArray(pick(300), char(pick(256)));
            break;
        }
        for (const DfgVariant variant : {DfgVariant::DatalogPage, DfgVariant::EventMonitor}) {
            const ReadResult r = ParseDfg(bytes, name, variant);
            checkAccepted(r, bytes, variant);
            accepted += r.ok;
        }
    }
    // Changed data bytes inside records keep a file valid: the reader does take some.
    EXPECT_GT(accepted, 0);
}

}  // namespace
