#pragma once
// An option-card page against the simulated actuator in memory: a logged-in user on a link, the
// delivered language file, short waits, the pause between writes recorded instead of waited, and
// prints going to a PDF file.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "app/common/Language.h"
#include "app/common/UserDefs.h"
#include "app/pages/options/OptionCardWrites.h"
#include "app/pages/options/TrevolantRules.h"
#include "app/session/ClickLabel.h"
#include "platform/Printing.h"
#include "tests/menu/MenuEnvironment.h"
#include "tests/options/OptionsBench.h"
#include "tests/support/CommsState.h"
#include "tests/support/TopLevelWindows.h"

// The link to the simulated actuator, running a test's check at every request it carries.
class CheckingLink : public MemoryLink {
public:
    using MemoryLink::MemoryLink;
    std::function<void()> atWrite;
    void writeBytes(const QByteArray& frame) override {
        if (atWrite) atWrite();
        MemoryLink::writeBytes(frame);
    }
};

class OptionPageFixture : public OptionsBench {
protected:
    void SetUp() override {
        OptionsBench::SetUp();
        sim.model().channel3 = sim::OptionChannel{};
        sim.model().channel5 = sim::OptionChannel{};
        sim.clearRequestLog();
        boxes.messages.clear();
        boxes.answers.clear();
        boxes.fileAnswers.clear();
        pauses.clear();
        TrevolantRules::RememberedSession() = {};  // what the Trevolant page keeps between its loads
        language::SelectLanguage(1);
        CommsLinks::setSerialLinkFactory([this] { return &pageLink; });
        CommDef::ConnectMode = 2;
        settingsReadOverThisLink();
        UserDefs::LoggedInUser = QStringLiteral("Ann");
        UserDefs::CurrentUserType = QLatin1String(UserDefs::kCommissioning);
        OptionCardWrites::setPauseHook([this](int ms) { pauses.push_back({ms, int(sim.requestLog().size())}); });
        platform::setPrintHook([this](const platform::PrintRequest&) { return printPath; });
    }
    void TearDown() override {
        deleteTopLevelWindows();
        OptionCardWrites::setPauseHook({});
        platform::setPrintHook({});
        language::reset();
        OptionsBench::TearDown();
    }

    template <class Page>
    Page* openPage() {
        auto* page = new Page;
        page->show();
        return page;
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Clicks Send and answers its question with Yes.
    void send(QAbstractButton* sendButton) {
        boxes.answers.push_back(platform::MsgResult::Yes);
        click(sendButton);
    }

    // The option register writes the actuator received, as "33:49=5" (function, register, value).
    QStringList pokes() const {
        QStringList out;
        for (const QByteArray& r : sim.requestLog()) {
            const int function = std::uint8_t(r[5]);
            if (r.size() != 11 || (function != 0x33 && function != 0x53)) continue;
            out << QStringLiteral("%1:%2=%3").arg(function, 2, 16).arg(std::uint8_t(r[6])).arg(std::uint8_t(r[7]));
        }
        return out;
    }

    MenuEnvironment session;
    CheckingLink pageLink{sim};
    struct Pause {
        int ms;
        int afterRequests;
    };
    std::vector<Pause> pauses;
    QString printPath;
};

// "33:49=5" for each register of the list, with the values the function gives.
inline QStringList expectedPokes(const char* function, const std::vector<int>& registers,
                                 const std::function<int(int)>& value) {
    QStringList out;
    for (const int r : registers) out << QStringLiteral("%1:%2=%3").arg(QLatin1String(function)).arg(r).arg(value(r));
    return out;
}
