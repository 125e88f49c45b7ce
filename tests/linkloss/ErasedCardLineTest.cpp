// An erased card (every byte 0xFF: a configuration file's card line "FFFFFFFFFFFF...", or the
// registers of an erased card read over the link), however a window that shows the card comes to
// show it: its own Load, the configuration page's Load before the window first opens, or its own
// Get. The window names each value it could not show, with what was read and where it came from,
// and shows none of them: no earlier value, no default, no number outside the control's range and
// no characters made of erased bytes. Its Send is refused with one message naming the values and
// their source, and nothing reaches the actuator.
#include <QFile>
#include <algorithm>
#include <string>

#include "app/pages/configuration/frmConfigure.h"
#include "tests/linkloss/CardWindows.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

class ErasedCardLine : public TwoActuators {
protected:
    // A's configuration with its card read by the configuration page, saved with the card's line
    // erased after its first `kept` hex digits (the part-turn module's letter, without which the
    // line is no module's): the file's path.
    QString erasedFileOfA(const char* key, int kept) {
        linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
        const QString read = file("read.ucf");
        QFile::remove(read);
        EXPECT_TRUE(ConfigFile::SaveConfigFile(read));
        closeWindows();
        QFile in(read);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArrayList lines = in.readAll().split('\n');
        int erased = 0;
        for (QByteArray& line : lines) {
            const qsizetype tab = line.indexOf('\t');
            if (tab < 0 || line.left(tab) != key) continue;
            const QByteArray value = line.mid(tab + 1).trimmed();
            line = line.left(tab + 1) + value.left(kept) + QByteArray(value.size() - kept, 'F');
            ++erased;
        }
        EXPECT_EQ(erased, 1) << key;
        return session.env.writeFile(QStringLiteral("erased.ucf"), lines.join('\n'));
    }
};

enum class Fill { OwnLoad, ConfigurationPageLoadThenOpened, OwnGet };

struct ErasedRow {
    const NoCardRow& window;
    const char* lineKey;  // the card's line in a configuration file
    int keptDigits;       // the line's hex digits that an erased card keeps
    int channel;          // where A holds the card
    // Each value the window cannot show, as its status line names it; the Send names those of
    // them that it writes (the first `sent`).
    std::vector<const char*> leftOut;
    std::size_t sent;
    // The controls (and the widgets showing their values) that show nothing.
    std::vector<const char*> showNothing;
    // A value only a file gives (the module's own answer to the probe gives it over the link),
    // left out from the file, and the control that then shows nothing.
    const char* fileLeftOut = nullptr;
    const char* fileShowsNothing = nullptr;
};

// What a control shows: a box's or a label's text, or a list's entry ("-1": none).
QString shownOn(const QWidget* window, const char* name) {
    const auto* w = window->findChild<const QWidget*>(QLatin1String(name));
    if (!w) return QStringLiteral("<no control>");
    if (const auto* box = qobject_cast<const QLineEdit*>(w)) return box->text();
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (const auto* list = qobject_cast<const QComboBox*>(w)) return list->currentIndex() < 0 ? QString() : list->currentText();
    return QStringLiteral("<not a box, label or list>");
}

// Whether a text is made of characters a control may show of a setting: printable ASCII.
bool printable(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 32 && c.unicode() <= 126; });
}

TEST_F(ErasedCardLine, EachWindowNamesAndShowsNoneOfTheValuesItCannotShowHoweverItIsFilled) {
    const ErasedRow rows[] = {
        {kNoCardRows[0], "TREVOLANT_3", 0, 3,
         {"Input range (read 3)", "Deadband (read 255)", "Motion Inhibit Time (read 255)", "Low Set Point (read 255)",
          "High Set Point (read 255)"},
         3,
         {"cboRanges", "lblLowSet", "lblHighSet", "lblDeadband", "lblMIT"}},
        {kNoCardRows[1], "CORVASC_DIG_3", 0, 3,
         {"Address (read 255)"},
         1,
         {"txtCorAddDec", "txtCorAddHex"}},
        {kNoCardRows[2], "PROFIBUS_3", 0, 3,
         {"Address (read 255)", "Low-Point (read 255)", "High-Point (read 255)", "Position (read 255)"},
         4,
         {"txtProfAddDec", "txtProfAddHex", "lblPLowSet", "lblPHighSet", "lblPosition"}},
        {kNoCardRows[3], "DEVICENET_3", 0, 3,
         {"Address (read 255)", "Low-Point (read 255)"},
         2,
         {"txtDeviceNetAddDec", "txtDeviceNetAddHex", "lblPLowSet"}},
        {kNoCardRows[4], "MODBUS_3", 0, 3,
         {"Address (read 255)", "Low-Point (read 255)"},
         2,
         {"txtModBusAddDec", "txtModBusAddHex", "lblPLowSet"}},
        {kNoCardRows[6], "ZRT_5", 2, 5,
         {"Type (read 255)", "Speed (read 255)", "Slow Speed (read 255)"},
         3,
         {"cbType", "lblZRTSpeed", "lblZRTSlwSpeed"},
         "Motor Control Board version (read 51FFFFFF)",
         "txtSoftware"},
    };
    for (const ErasedRow& row : rows) {
        for (const Fill fill : {Fill::OwnLoad, Fill::ConfigurationPageLoadThenOpened, Fill::OwnGet}) {
            SCOPED_TRACE(std::string(row.window.name) +
                         (fill == Fill::OwnLoad                           ? ", its own Load"
                          : fill == Fill::ConfigurationPageLoadThenOpened ? ", the configuration page's Load, then opened"
                                                                          : ", its own Get"));
            logInToNewA(row.window.fit, {});
            UserDefs::CurrentUserType = QString::fromLatin1(row.window.userType);
            const QString path = erasedFileOfA(row.lineKey, row.keptDigits);
            NotGivenCardWindow w{};
            if (fill == Fill::OwnLoad) {
                w = row.window.open();
                boxes.fileAnswers.assign(1, path);
                linkLossClick(w.load);
            } else if (fill == Fill::ConfigurationPageLoadThenOpened) {
                auto* configuration = linkLossShown(new frmConfigure);
                boxes.fileAnswers.assign(1, path);
                linkLossClick(configuration->cmdLoad);
                w = row.window.open();
            } else {
                sim.model().channel(row.channel).registers.fill(0xFF);
                w = row.window.open();
                linkLossClick(w.get);
            }
            // The status line: each value left out, with what was read and where it came from.
            const QString status = w.alert->text();
            EXPECT_TRUE(fill == Fill::OwnGet ? status.contains(QLatin1String("ZR")) : status.contains(QLatin1String("erased.ucf")))
                << status.toStdString();
            EXPECT_TRUE(status.contains(QLatin1String("not shown"), Qt::CaseInsensitive)) << status.toStdString();
            std::vector<const char*> leftOut = row.leftOut, showNothing = row.showNothing;
            if (row.fileLeftOut && fill != Fill::OwnGet) {
                leftOut.push_back(row.fileLeftOut);
                showNothing.push_back(row.fileShowsNothing);
            }
            for (const char* value : leftOut) EXPECT_TRUE(status.contains(QLatin1String(value))) << value << " in " << status.toStdString();
            // None of them shows, and nothing shows erased bytes as characters.
            for (const char* control : showNothing) EXPECT_EQ(shownOn(w.window, control), QString()) << control;
            for (const ShownSetting& s : shownSettingsOf(w.window, w.alert))
                if (!s.name.startsWith(QLatin1String("img")))  // the Main Menu and Help images
                    EXPECT_TRUE(printable(s.shown)) << s.name.toStdString() << " shows " << s.shown.toStdString();

            // Send: one message naming the values and their source, and nothing reaches A.
            const sim::ActuatorModel before = sim.model();
            const qsizetype requests = sim.requestLog().size();
            boxes.messages.clear();
            boxes.answers.assign(4, platform::MsgResult::Yes);
            linkLossClick(w.send);
            boxes.answers.clear();
            ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
            const QString refusal = boxes.messages[0].text;
            EXPECT_TRUE(refusal.contains(fill == Fill::OwnGet ? QStringLiteral("read over the link now up: ")
                                                              : QStringLiteral("read from the file erased.ucf: ")))
                << refusal.toStdString();
            for (std::size_t k = 0; k < row.sent; ++k)
                EXPECT_TRUE(refusal.contains(QLatin1String(row.leftOut[k]))) << row.leftOut[k] << " in " << refusal.toStdString();
            EXPECT_EQ(sim.requestLog().size(), requests) << "nothing is sent";
            expectNothingWritten(sim.model(), before);
            closeWindows();
        }
    }
}

}  // namespace
