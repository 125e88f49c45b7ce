#include "platform/MsgBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace platform {
namespace {
MsgBoxHook& msgHook() {
    static MsgBoxHook h;
    return h;
}
InputBoxHook& inputHook() {
    static InputBoxHook h;
    return h;
}
QString& defaultTitle() {
    static QString t = QStringLiteral("ZR-Kestrix");
    return t;
}

struct ButtonDef {
    QMessageBox::StandardButton qt;
    MsgResult result;
};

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
}  // namespace

void setMsgBoxHook(MsgBoxHook hook) { msgHook() = std::move(hook); }
void setInputBoxHook(InputBoxHook hook) { inputHook() = std::move(hook); }
QString messageTitle() { return defaultTitle(); }
void setMessageTitle(const QString& title) { defaultTitle() = title; }

MsgResult MsgBox(const QString& text, MsgButtons buttons, const QString& title, MsgIcon icon, int defaultButton) {
    const MsgBoxRequest req{text, title.isEmpty() ? defaultTitle() : title, buttons, icon, defaultButton};
    if (msgHook()) return msgHook()(req);

    const auto defs = buttonsOf(buttons);
    QMessageBox box(qtIcon(icon), req.title, req.text, QMessageBox::NoButton, QApplication::activeWindow());
    for (const auto& d : defs) box.addButton(d.qt);
    if (defaultButton >= 0 && defaultButton < int(defs.size())) box.setDefaultButton(defs[defaultButton].qt);
    const int pressed = box.exec();
    for (const auto& d : defs)
        if (pressed == d.qt) return d.result;
    // Closed with the window's close box: the cancelling answer where there is one.
    for (const auto& d : defs)
        if (d.result == MsgResult::Cancel || d.result == MsgResult::No) return d.result;
    return defs.front().result;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* cancelled) {
    const InputBoxRequest req{prompt, title.isEmpty() ? defaultTitle() : title, defaultText};
    InputBoxAnswer answer;
    if (inputHook()) {
        answer = inputHook()(req);
    } else {
        bool ok = false;
        answer.text = QInputDialog::getText(QApplication::activeWindow(), req.title, req.prompt, QLineEdit::Normal,
                                            req.defaultText, &ok);
        answer.accepted = ok;
    }
    if (cancelled) *cancelled = !answer.accepted;
    return answer.accepted ? answer.text : QString();
}

}  // namespace platform
