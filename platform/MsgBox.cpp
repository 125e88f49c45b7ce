/*
 * Routes message and input requests to whichever callback is installed: the hook first, then the
 * presenter, and with neither a fallback answer. The callbacks, the default title and the
 * hold-back flag are function-local statics made on first use, so a setter called during static
 * start-up finds them constructed. The flag links the calls: TellActionFailed raises it, MsgBox
 * reads it, and NextUserAction lowers it.
 */
#include "platform/MsgBox.h"

#include <QtGlobal>

namespace platform {

MsgResult MsgBoxDefaultAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgResult::Ok;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNo: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
    }
    // Reached only by a value outside the enumeration, since the cases above cover each
    // enumerator.
    return MsgResult::Ok;
}

namespace {
MsgBoxHook& msgHook() {
    static MsgBoxHook h;
    return h;
}
InputBoxHook& inputHook() {
    static InputBoxHook h;
    return h;
}
MsgBoxHook& msgPresenter() {
    static MsgBoxHook h;
    return h;
}
InputBoxHook& inputPresenter() {
    static InputBoxHook h;
    return h;
}
bool& heldBack() {
    static bool held = false;
    return held;
}
QString& defaultTitle() {
    static QString t = QStringLiteral("ZR-Kestrix");
    return t;
}

}  // namespace

void setMsgBoxHook(MsgBoxHook hook) { msgHook() = std::move(hook); }
void setInputBoxHook(InputBoxHook hook) { inputHook() = std::move(hook); }
void setMsgBoxPresenter(MsgBoxHook presenter) { msgPresenter() = std::move(presenter); }
void setInputBoxPresenter(InputBoxHook presenter) { inputPresenter() = std::move(presenter); }
QString messageTitle() { return defaultTitle(); }
void setMessageTitle(const QString& title) { defaultTitle() = title; }

void HoldBackPlainMessagesUntilNextAction() { heldBack() = true; }
bool PlainMessagesHeldBack() { return heldBack(); }
void NextUserAction() { heldBack() = false; }

namespace {
MsgResult present(const MsgBoxRequest& req) {
    // The hook wins over the presenter, so a program that has installed its windows still opens
    // none while a hook is set.
    if (msgHook()) return msgHook()(req);

    if (msgPresenter()) return msgPresenter()(req);
    // No window can show it: the message goes to the log and the first button answers.
    qWarning("%s: %s", qUtf8Printable(req.title), qUtf8Printable(req.text));
    return MsgBoxDefaultAnswer(req.buttons);
}
}  // namespace

MsgResult MsgBox(const QString& text, MsgButtons buttons, const QString& title, MsgIcon icon, int defaultButton) {
    const MsgBoxRequest req{text, title.isEmpty() ? defaultTitle() : title, buttons, icon, defaultButton};
    // A lone OK button has only one possible answer, so it can be given unseen; a YesNo request
    // still reaches present() while the flag is up.
    if (heldBack() && buttons == MsgButtons::Ok) {
        qInfo("Held back (the action has failed already): %s", qUtf8Printable(req.text));
        return MsgResult::Ok;
    }
    return present(req);
}

void TellActionFailed(const QString& text, const QString& title, MsgIcon icon) {
    if (heldBack()) return;
    heldBack() = true;
    // Goes to present() directly, because MsgBox would see the flag just raised and hold back this
    // very message.
    present(MsgBoxRequest{text, title.isEmpty() ? defaultTitle() : title, MsgButtons::Ok, icon, 0});
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* cancelled) {
    const InputBoxRequest req{prompt, title.isEmpty() ? defaultTitle() : title, defaultText};
    // With neither hook nor presenter, accepted stays false: the caller gets an empty text and
    // cancelled becomes true.
    InputBoxAnswer answer;
    if (inputHook())
        answer = inputHook()(req);
    else if (inputPresenter())
        answer = inputPresenter()(req);
    if (cancelled) *cancelled = !answer.accepted;
    return answer.accepted ? answer.text : QString();
}

}  // namespace platform
