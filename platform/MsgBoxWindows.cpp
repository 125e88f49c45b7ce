/*
 * Shows message and input requests as modal Qt dialogs and translates their outcome back into the
 * platform's own answers. One table per button set serves both directions: its order fixes which
 * button a default position means, and its pairs turn the pressed Qt button into a result.
 * InstallMessageBoxWindows registers both functions as presenters, so MsgBox and InputBox reach
 * them only while no hook is set.
 */
#include "platform/MsgBoxWindows.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "platform/DialogOwner.h"
#include "platform/MsgBox.h"

namespace platform {
namespace {

struct ButtonDef {
    QMessageBox::StandardButton qt;
    MsgResult result;
};

// The order counts: defaultButton indexes this list, and its first entry is the last-resort
// answer. That first entry agrees with MsgBoxDefaultAnswer for each set, so change the two
// together.
std::vector<ButtonDef> buttonsOf(MsgButtons b) {
    switch (b) {
    case MsgButtons::Ok: return {{QMessageBox::Ok, MsgResult::Ok}};
    case MsgButtons::OkCancel: return {{QMessageBox::Ok, MsgResult::Ok}, {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, MsgResult::Abort}, {QMessageBox::Retry, MsgResult::Retry},
                {QMessageBox::Ignore, MsgResult::Ignore}};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No},
                {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo: return {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}};
    case MsgButtons::RetryCancel:
        return {{QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Cancel, MsgResult::Cancel}};
    }
    return {{QMessageBox::Ok, MsgResult::Ok}};
}

QMessageBox::Icon qtIcon(MsgIcon i) {
    switch (i) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

MsgResult showMessageBox(const MsgBoxRequest& req) {
    const auto defs = buttonsOf(req.buttons);
    QMessageBox box(qtIcon(req.icon), req.title, req.text, QMessageBox::NoButton, DialogOwner());
    for (const auto& d : defs) box.addButton(d.qt);
    // Position 1 of YesNo makes No the default; a position outside the list leaves the choice to
    // Qt.
    if (req.defaultButton >= 0 && req.defaultButton < int(defs.size())) box.setDefaultButton(defs[req.defaultButton].qt);
    const int pressed = box.exec();
    for (const auto& d : defs)
        if (pressed == d.qt) return d.result;
    // Closed with the window's close box: the cancelling answer where there is one.
    for (const auto& d : defs)
        if (d.result == MsgResult::Cancel || d.result == MsgResult::No) return d.result;
    // Only a set with neither Cancel nor No gets this far, so AbortRetryIgnore would answer Abort
    // here.
    return defs.front().result;
}

InputBoxAnswer showInputBox(const InputBoxRequest& req) {
    InputBoxAnswer answer;
    bool ok = false;
    // getText sets ok to false when the user cancels, which tells a cancelled box from an empty
    // line confirmed with OK.
    answer.text = QInputDialog::getText(DialogOwner(), req.title, req.prompt, QLineEdit::Normal,
                                        req.defaultText, &ok);
    answer.accepted = ok;
    return answer;
}

}  // namespace

void InstallMessageBoxWindows() {
    setMsgBoxPresenter(showMessageBox);
    setInputBoxPresenter(showInputBox);
}

}  // namespace platform
