#pragma once
// Every window of the programs, in every state that shows other controls: what the layout check
// runs over and what scripts/screenshots.sh renders. A page that lands adds its window here (one
// entry per state), and the check then covers it.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/session/Pages.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"
#include "tests/windows/LayoutCheck.h"

namespace windows {

// What the windows need around them: a program folder with the delivered language and user
// files, a settings store of their own, message boxes answered at once, no program end, an IrDA
// link on a fake stack, short waits; and everything closed and put back afterwards.
class WindowSession {
public:
    WindowSession();
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Keeps the window for deleting when the session ends.
    QWidget* keep(QWidget* window);
    // Shows the window and lets it lay itself out.
    static void showLaidOut(QWidget* window);

    TempEnvironment env;
    MsgBoxRecorder boxes;

private:
    std::vector<QPointer<QWidget>> windows_;
};

struct WindowState {
    QString program;  // the program the window belongs to
    QString name;     // the window's object name, then its state: "frmConnect-usb-irda"
    // Creates the window in its state and shows it; the session keeps it.
    std::function<QWidget*(WindowSession&)> open;
    // Controls that the design lays over each other (or over the window's edge).
    std::vector<layoutcheck::Overlap> intended;
    // The page table's entry for the window, when it is a page.
    std::optional<Pages::Page> page = std::nullopt;
};

const std::vector<WindowState>& Catalogue();

}  // namespace windows
