// Every window of the programs, in each of its states, laid out with the application's fonts:
// every caption fits its control and no controls overlap unless the design lays them so. The
// check itself is tested on small windows made to fail, and on the programs' windows with a
// wider application font, which it must reject.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <set>

#include "platform/Fonts.h"
#include "tests/windows/WindowCatalogue.h"

namespace {

using layoutcheck::CheckLayout;
using windows::Catalogue;
using windows::WindowSession;
using windows::WindowState;

// Puts the faults on separate lines as a std::string, which GoogleTest can print in a failure
// message.
std::string report(const QStringList& faults) { return faults.join(QLatin1Char('\n')).toStdString(); }

// GoogleTest accepts letters, digits and underscores in a parameter's name, so
// "frmConnect-usb-irda" becomes "frmConnect_usb_irda". The name is copied first because replace()
// changes the string in place.
std::string testName(const ::testing::TestParamInfo<WindowState>& info) {
    QString name = info.param.name;
    return name.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
}

// --- The fonts ---

TEST(FormFonts, TheFreeFamiliesAreInstalledAndChosen) {
    // Stops the test here, because without the fonts each family compared below would fail for
    // this one reason.
    ASSERT_TRUE(platform::FormFontsInstalled())
        << "Liberation Sans and Liberation Mono are missing: run scripts/install-deps.sh (fonts-liberation2)";
    struct Case {
        const char* layoutFamily;
        const char* freeFamily;
    };
    for (const Case& c : {Case{"Arial", "Liberation Sans"}, Case{"Courier New", "Liberation Mono"},
                          Case{"Terminal", "Liberation Mono"}, Case{"Fixedsys", "Liberation Mono"},
                          Case{"MS Sans Serif", "Liberation Sans"}, Case{"Verdana", "Liberation Sans"}}) {
        const QFont font = platform::FormFont(QString::fromLatin1(c.layoutFamily), 8.25);
        // QFontInfo tells which family was really found; the QFont's own family() would just
        // repeat the name asked for.
        EXPECT_EQ(QFontInfo(font).family(), QLatin1String(c.freeFamily)) << c.layoutFamily;
    }
}

TEST(FormFonts, SizesArePixelsAt96Dpi) {
    struct Case {
        double points;
        int pixels;
    };
    // At 96 dpi a point is 96/72 of a pixel: 8.25 points are exactly 11 px, 13.5 are 18, and 8
    // points (10.67 px) round up to 11.
    for (const Case& c : {Case{8, 11}, Case{8.25, 11}, Case{9, 12}, Case{9.75, 13}, Case{12, 16}, Case{13.5, 18}})
        EXPECT_EQ(platform::FormFont(QStringLiteral("Arial"), c.points).pixelSize(), c.pixels) << c.points;
    EXPECT_EQ(platform::DefaultFormFont().pixelSize(), 11);
    EXPECT_TRUE(platform::FormFont(QStringLiteral("Arial"), 12, true).bold());
}

// --- The check, on windows made to fail ---

class LayoutCheckTest : public ::testing::Test {
protected:
    // The measured widths depend on the application font, which another test in this program
    // replaces, so it is set before every test. The window stays unopened, with 200x100 px as the
    // frame for the positions used below.
    void SetUp() override {
        platform::SetApplicationFont();
        window.resize(200, 100);
    }
    // W needs a constructor taking a caption and a parent. The parent owns the new control, and
    // `geometry` is in the parent's coordinates. A child that was not hidden by hand counts as
    // visible to its window even though that is not open, so CheckLayout examines it.
    template <class W>
    W* add(const char* name, const QString& caption, QRect geometry, QWidget* parent = nullptr) {
        auto* w = new W(caption, parent ? parent : &window);
        w->setObjectName(QLatin1String(name));
        w->setGeometry(geometry);
        return w;
    }
    QWidget window;
};

// Guards against a check that reports too much, with one fitting caption for several kinds of
// control.
TEST_F(LayoutCheckTest, CaptionsThatFitPass) {
    add<QLabel>("lblShort", QStringLiteral("Port:"), {4, 4, 60, 16});
    add<QPushButton>("cmdOK", QStringLiteral("&OK"), {70, 4, 60, 24});
    add<QCheckBox>("chkDebug", QStringLiteral("Deb&ug"), {4, 30, 80, 18});
    add<QRadioButton>("optOne", QStringLiteral("One"), {100, 30, 80, 18});
    auto* wrapped = add<QLabel>("lblWrapped", QStringLiteral("Two short lines of text"), {4, 52, 90, 40});
    wrapped->setWordWrap(true);
    EXPECT_TRUE(CheckLayout(window).isEmpty()) << report(CheckLayout(window));
}

TEST_F(LayoutCheckTest, EachKindOfCaptionThatIsCutIsReported) {
    add<QLabel>("lblCut", QStringLiteral("Initialise string:"), {4, 4, 40, 16});
    add<QPushButton>("cmdCut", QStringLiteral("Initialise &Modem"), {50, 4, 50, 24});
    add<QCheckBox>("chkCut", QStringLiteral("&Initialise Modem before dialing"), {4, 30, 80, 18});
    // Wide enough at 90 px but just 6 px high, so this one tests the height of a caption.
    add<QRadioButton>("optLow", QStringLiteral("Too low"), {100, 30, 90, 6});
    add<QGroupBox>("fraCut", QStringLiteral("Step 2: Select Connect Mode"), {110, 52, 60, 40});
    // At 80 px the text has to wrap, and a height of 16 px holds a single line.
    auto* wrapped = add<QLabel>("lblTooManyLines", QStringLiteral("Three lines of text in a box for one"), {4, 52, 80, 16});
    wrapped->setWordWrap(true);
    const QStringList faults = CheckLayout(window);
    for (const char* name : {"lblCut", "cmdCut", "chkCut", "optLow", "fraCut", "lblTooManyLines"})
        EXPECT_EQ(faults.filter(QLatin1String(name)).size(), 1) << name << "\n" << report(faults);
    // The total matters as well as the single names: the controls neither overlap nor leave the
    // window, so any seventh line would be a false report.
    EXPECT_EQ(faults.size(), 6) << report(faults);
}

// Both captions are far wider than 20 px and would fail if they were measured. The first label is
// hidden by hand; the second begins at y 120 in a window 100 px high.
TEST_F(LayoutCheckTest, AHiddenControlOrOneCutOffWhollyIsNotChecked) {
    add<QLabel>("lblHidden", QStringLiteral("A caption far too long for its label"), {4, 4, 20, 16})->hide();
    add<QLabel>("lblBelow", QStringLiteral("A caption far too long for its label"), {4, 120, 20, 16});
    EXPECT_TRUE(CheckLayout(window).isEmpty()) << report(CheckLayout(window));
}

TEST_F(LayoutCheckTest, OverlapsAndControlsPastTheirContainerAreReportedUnlessIntended) {
    // cmdA covers x 4 to 43 and cmdB x 30 to 69, so they share 14 columns. lblEdge ends at x 209
    // in a window 200 px wide.
    add<QPushButton>("cmdA", QStringLiteral("A"), {4, 4, 40, 24});
    add<QPushButton>("cmdB", QStringLiteral("B"), {30, 10, 40, 24});
    add<QLabel>("lblEdge", QStringLiteral("x"), {190, 4, 20, 16});
    // chkInside ends at 60 + 60 = 120 px in a frame 100 px wide. It is a child of the frame, so it
    // is found only if the check goes down into group boxes.
    auto* frame = add<QGroupBox>("fraInner", QStringLiteral("F"), {4, 40, 100, 50});
    add<QCheckBox>("chkInside", QStringLiteral("C"), {60, 20, 60, 18}, frame);  // past the frame's right edge

    const QStringList faults = CheckLayout(window);
    EXPECT_EQ(faults.filter(QStringLiteral("cmdA")).filter(QStringLiteral("overlaps")).size(), 1) << report(faults);
    EXPECT_EQ(faults.filter(QStringLiteral("lblEdge")).size(), 1) << report(faults);
    EXPECT_EQ(faults.filter(QStringLiteral("chkInside")).size(), 1) << report(faults);
    EXPECT_EQ(faults.size(), 3) << report(faults);

    // The pair is named in the opposite order to the controls' creation, which shows that the
    // order does not matter. An empty second name excuses a control that leaves its container.
    const QStringList allowed = CheckLayout(window, {{QStringLiteral("cmdB"), QStringLiteral("cmdA")},
                                                     {QStringLiteral("lblEdge"), QString()},
                                                     {QStringLiteral("chkInside"), QString()}});
    EXPECT_TRUE(allowed.isEmpty()) << report(allowed);
}

// Covers the texts that no caption shows at first: items of lists, and texts that the code sets
// later.
TEST_F(LayoutCheckTest, ListItemsAndRunTimeTextsThatAreCutAreReported) {
    auto* combo = new QComboBox(&window);
    combo->setObjectName(QStringLiteral("cbAux1Input"));
    combo->setGeometry(4, 4, 90, 22);
    combo->addItems({QStringLiteral("Open"), QStringLiteral("Open on closing contact")});
    auto* list = new QListWidget(&window);
    list->setObjectName(QStringLiteral("lstFiles"));
    list->setGeometry(100, 30, 60, 36);
    list->addItems({QStringLiteral("a.ucf"), QStringLiteral("a-much-longer-name.ucf")});
    auto* status = add<QLabel>("lblStatus", QStringLiteral("Inactive"), {4, 70, 90, 16});
    // Hidden, empty and 5 px past the window's left edge: the caption check passes over it, and
    // its position is reported only because the run-time texts name it.
    auto* alert = add<QLabel>("lblAlert", QString(), {-5, 86, 100, 14});
    alert->hide();
    const layoutcheck::RunTimeTexts texts{{QStringLiteral("lblStatus"), {QStringLiteral("Data Loaded"), QStringLiteral("Download Failed - File Not Saved")}},
                                          {QStringLiteral("lblAlert"), {QStringLiteral("Comms Error!")}}};

    const QStringList faults = CheckLayout(window, {}, texts);
    EXPECT_EQ(faults.filter(QStringLiteral("cbAux1Input")).filter(QStringLiteral("Open on closing contact")).size(), 1) << report(faults);
    EXPECT_EQ(faults.filter(QStringLiteral("lstFiles")).filter(QStringLiteral("a-much-longer-name.ucf")).size(), 1) << report(faults);
    EXPECT_EQ(faults.filter(QStringLiteral("Download Failed")).size(), 1) << report(faults);
    EXPECT_EQ(faults.filter(QStringLiteral("lblAlert")).filter(QStringLiteral("past its container")).size(), 1) << report(faults);
    // One fault for each control. "Data Loaded" and "Comms Error!" must not be among them, as they
    // fit their labels.
    EXPECT_EQ(faults.size(), 4) << report(faults);

    // The same texts must pass once there is room, which shows that the faults came from the
    // sizes. The window has to grow too: controls ending at 4 + 250 = 254 px would leave one 200
    // px wide.
    combo->setGeometry(4, 4, 250, 22);
    list->setGeometry(4, 30, 250, 36);
    status->setGeometry(4, 70, 250, 16);
    alert->move(0, 86);
    window.resize(320, 110);
    EXPECT_TRUE(CheckLayout(window, {}, texts).isEmpty()) << report(CheckLayout(window, {}, texts));
}

// Reads the real sources, so it fails if the folder is not found or the patterns no longer match.
// It asks for two known texts and allows others beside them.
TEST(CodeTexts, AreReadFromTheWindowsSource) {
    const layoutcheck::RunTimeTexts texts = layoutcheck::CodeTexts(QStringLiteral("frmDatalog"));
    EXPECT_TRUE(texts.value(QStringLiteral("lblStatus")).contains(QStringLiteral("Download Failed - File Not Saved")));
    EXPECT_TRUE(texts.value(QStringLiteral("lblStatus")).contains(QStringLiteral("Data Loaded")));
}

// --- Every window of the programs ---

class WindowLayout : public ::testing::TestWithParam<WindowState> {};

// Runs once per catalogue entry. The class name of the opened window selects the source files for
// its run-time texts, and the entry itself says which overlaps are meant.
TEST_P(WindowLayout, CaptionsFitAndControlsDoNotOverlap) {
    WindowSession session;
    QWidget* window = GetParam().open(session);
    ASSERT_NE(window, nullptr);
    const QStringList faults =
        CheckLayout(*window, GetParam().intended, layoutcheck::CodeTexts(QString::fromLatin1(window->metaObject()->className())));
    EXPECT_TRUE(faults.isEmpty()) << GetParam().name.toStdString() << ":\n" << report(faults);
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowLayout, ::testing::ValuesIn(Catalogue()), testName);

TEST(WindowCatalogue, EveryPageOfThePageTableIsChecked) {
    // Several states may show the same page; the set counts it once.
    std::set<int> covered;
    for (const WindowState& state : Catalogue())
        if (state.page) covered.insert(int(*state.page));
    // Relies on the page numbers running from 0 without gaps to VeskOption as the last. A page
    // added after it needs this bound moved, or it is not looked for.
    for (int page = 0; page <= int(Pages::Page::VeskOption); ++page)
        EXPECT_TRUE(covered.count(page)) << "page " << page << " has no entry in the window catalogue";
}

// With a wider application font than the layouts were drawn for, the captions no longer fit:
// the check must say so, or it could not catch what it is for.
TEST(WindowLayoutWithAWiderFont, IsRejected) {
    QFont wide(QStringLiteral("DejaVu Sans"));
    wide.setPixelSize(15);
    wide.setBold(true);
    // Applies to the whole program, not just this test, so it has to be put back below.
    QApplication::setFont(wide);
    int rejected = 0;
    QStringList passed;
    for (const WindowState& state : Catalogue()) {
        WindowSession windowSession;
        // Set again once the session exists, so that the window opens with the wide font whatever
        // setting up the session did to it.
        QApplication::setFont(wide);
        QWidget* window = state.open(windowSession);
        // No run-time texts are passed: a window counts as rejected for what it shows when opened.
        if (CheckLayout(*window, state.intended).isEmpty())
            passed << state.name;
        else
            ++rejected;
    }
    // Puts the usual font back, or tests that run later would measure with the wide one.
    platform::SetApplicationFont();
    // Asks for at least half the states, rounded down (41 states need 20), because some windows
    // have room enough even for the wide font.
    EXPECT_GE(rejected, int(Catalogue().size()) / 2) << "passed with the wide font: " << passed.join(", ").toStdString();
    // These four states must be among those rejected, whatever the total is.
    for (const char* name : {"frmConnect-usb-irda", "Comms-debug", "IrDAComms-debug", "Frm_Portwise-host"})
        EXPECT_FALSE(passed.contains(QLatin1String(name))) << name;
}

}  // namespace
