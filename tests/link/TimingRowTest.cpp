// Both link windows' timing row (byte gaps, retries, comms time-out) shows the values the exchange
// uses, from the window's load on and again each time the window loads the stored settings; and
// showing them changes neither what is stored nor what is in use, nor does Enter pressed in an
// up-down. The retries go no lower than one try.
#include <QLineEdit>
#include <QMetaObject>
#include <QSpinBox>
#include <QTest>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "app/comms/IrDAStackFactory.h"
#include "app/links/IrDAComms.h"
#include "platform/SettingsStore.h"
#include "tests/link/SerialLinkWindowBench.h"
#include "tests/support/FakeIrDAStack.h"

namespace {

constexpr int kTimingRowPort = 10;

enum class LinkWindow { IrDA, Serial };

using StoredComms = std::map<QString, QString>;

// What the row shows: each box's text and its up-down's value.
struct ShownTiming {
    QString byteGap;
    int upDown1;
    QString logByteGap;
    int upDown2;
    QString retry;
    int upDown3;
    QString comtime;
    int upDown4;
    bool operator==(const ShownTiming&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ShownTiming& s) {
    return os << '"' << s.byteGap.toStdString() << "\"/" << s.upDown1 << " \"" << s.logByteGap.toStdString() << "\"/"
              << s.upDown2 << " \"" << s.retry.toStdString() << "\"/" << s.upDown3 << " \""
              << s.comtime.toStdString() << "\"/" << s.upDown4;
}

// CommDef's timing variables: what the exchange uses.
struct TimingInUse {
    int interByteGap, blockInterByteGap, retries, timeout;
    bool operator==(const TimingInUse&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TimingInUse& t) {
    return os << t.interByteGap << ' ' << t.blockInterByteGap << ' ' << t.retries << ' ' << t.timeout;
}
TimingInUse timingInUse() {
    return {CommDef::InterByteGap, CommDef::BlockInterByteGap, CommDef::CommsRetries, CommDef::CommsTimeout};
}

struct StoredTimingCase {
    const char* name;
    StoredComms stored;  // section "Comms" when the window loads
    TimingInUse inUse;
    ShownTiming shown;
};

void PrintTo(const StoredTimingCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(LinkWindow w, std::ostream* os) { *os << (w == LinkWindow::IrDA ? "IrDA" : "Serial"); }

const StoredTimingCase kStoredTimingCases[] = {
    {"NothingStored", {}, {50, 400, 3, 300}, {"50", 50, "400", 400, "3", 3, "6.00", 300}},
    // What the wizard mode's quick failures leave behind.
    {"QuickFailures",
     {{"Interbytegap", "100"}, {"Blockinterbytegap", "250"}, {"Retries", "1"}, {"Timeout", "50"}},
     {100, 250, 1, 50},
     {"100", 100, "250", 250, "1", 1, "1.00", 50}},
    // Values the up-downs cannot reach: the boxes show them whole, the up-downs stand at their ends.
    {"BeyondTheUpDowns",
     {{"Interbytegap", "1200"}, {"Blockinterbytegap", "5"}, {"Retries", "12"}, {"Timeout", "1500"}},
     {1200, 5, 12, 1500},
     {"1200", 1000, "05", 5, "12", 10, "30.00", 1000}},
    // Below 1: the defaults are used, and shown.
    {"BelowOneTakesTheDefaults",
     {{"Interbytegap", "0"}, {"Blockinterbytegap", "-1"}, {"Retries", "0"}, {"Timeout", "0"}},
     {50, 400, 3, 300},
     {"50", 50, "400", 400, "3", 3, "6.00", 300}},
};

// The store changed while the window is up; the next load of the stored settings takes it.
const StoredComms kChangedStore = {
    {"Interbytegap", "75"}, {"Blockinterbytegap", "425"}, {"Retries", "2"}, {"Timeout", "125"}};
constexpr TimingInUse kChangedInUse{75, 425, 2, 125};
const ShownTiming kChangedShown{"75", 75, "425", 425, "2", 2, "2.50", 125};

void store(const StoredComms& values) {
    for (const auto& [key, value] : values) platform::SaveSetting(QStringLiteral("Comms"), key, value);
}

// The keys given still hold what was stored.
void expectStoredUnchanged(const StoredComms& values) {
    for (const auto& [key, value] : values)
        EXPECT_EQ(platform::GetSetting(QStringLiteral("Comms"), key).toStdString(), value.toStdString())
            << key.toStdString();
}

class LinkWindowTimingRow
    : public SerialLinkWindowBench,
      public ::testing::WithParamInterface<std::tuple<LinkWindow, StoredTimingCase>> {
protected:
    LinkWindowTimingRow() : SerialLinkWindowBench(kTimingRowPort) {}

    void SetUp() override {
        SerialLinkWindowBench::SetUp();
        if (kind() != LinkWindow::IrDA) return;
        // The serial IrDA dongle: the IrDA link window over a stack object that answers nothing.
        CommDef::LinkMode = 1;
        IrDAComms::waits = {0, 0, 0, 0};
        IrDAComms::setAlertHook([](const QString&, const QString&, int) {});
        IrDAStackFactory::setIrDAStackCreator([this]() -> ZandrellIrDA::IIrDAStack* {
            stacks.push_back(std::make_unique<FakeIrDAStack>());
            return stacks.back().get();
        });
    }
    void TearDown() override {
        irda.reset();
        IrDAComms::setAlertHook({});
        IrDAComms::waits = {};
        IrDAStackFactory::reset();
        SerialLinkWindowBench::TearDown();
    }

    static LinkWindow kind() { return std::get<0>(GetParam()); }

    // The window loaded as a log-in loads it: the IrDA one by the log-in, the serial one by the
    // exchange's first use.
    QWidget* load() {
        if (kind() == LinkWindow::Serial) return Comms::window();
        irda = std::make_unique<IrDAComms>();
        return irda.get();
    }
    // Each activation loads the stored settings again.
    static void activate(QWidget* w) { ASSERT_TRUE(QMetaObject::invokeMethod(w, "Form_Activate")); }

    static ShownTiming shown(const QWidget* w) {
        auto box = [w](const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name))->text(); };
        auto upDown = [w](const char* name) { return w->findChild<QSpinBox*>(QLatin1String(name))->value(); };
        return {box("txtByteGap"),   upDown("UpDown1"), box("txtLogByteGap"), upDown("UpDown2"),
                box("txtRetry"),     upDown("UpDown3"), box("txtComtime"),    upDown("UpDown4")};
    }

    std::vector<std::unique_ptr<FakeIrDAStack>> stacks;  // outlive the window, which releases them
    std::unique_ptr<IrDAComms> irda;
};

TEST_P(LinkWindowTimingRow, ShowsTheValuesInUseAtLoadAndAtEachLoadOfTheStoredSettings) {
    const StoredTimingCase& c = std::get<1>(GetParam());
    store(c.stored);
    QWidget* w = load();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(timingInUse(), c.inUse);
    EXPECT_EQ(shown(w), c.shown) << "after the load";
    expectStoredUnchanged(c.stored);

    activate(w);
    EXPECT_EQ(timingInUse(), c.inUse);
    EXPECT_EQ(shown(w), c.shown) << "after an activation with the same store";
    expectStoredUnchanged(c.stored);

    // The user activates the window, puts the keyboard on each up-down and presses Enter there,
    // changing nothing: what is in use, shown and stored stays as it was.
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (const char* name : {"UpDown1", "UpDown2", "UpDown3", "UpDown4"}) {
        SCOPED_TRACE(name);
        auto* upDown = w->findChild<QSpinBox*>(QLatin1String(name));
        upDown->setFocus();
        activate(w);
        QTest::keyClick(upDown, Qt::Key_Return);
        EXPECT_EQ(timingInUse(), c.inUse);
        EXPECT_EQ(shown(w), c.shown) << "after Enter in an up-down";
        expectStoredUnchanged(c.stored);
    }

    store(kChangedStore);
    activate(w);
    EXPECT_EQ(timingInUse(), kChangedInUse);
    EXPECT_EQ(shown(w), kChangedShown) << "after an activation with a changed store";
    expectStoredUnchanged(kChangedStore);

    // Down to the retry up-down's lowest value, a click at a time: one try, in use and stored.
    auto* retries = w->findChild<QSpinBox*>(QStringLiteral("UpDown3"));
    for (int click = 0; click < 12; ++click) retries->stepDown();
    EXPECT_EQ(retries->value(), 1);
    EXPECT_EQ(CommDef::CommsRetries, 1);
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtRetry"))->text(), QStringLiteral("1"));
    expectStoredUnchanged({{"Retries", "1"}});
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothWindows, LinkWindowTimingRow,
                         ::testing::Combine(::testing::Values(LinkWindow::IrDA, LinkWindow::Serial),
                                            ::testing::ValuesIn(kStoredTimingCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == LinkWindow::IrDA ? "IrDA" : "Serial") +
                                    "_" + std::get<1>(info.param).name;
                         });

}  // namespace

