#pragma once
#include <QString>
#include <functional>

// Modal message and input boxes. The windows that show them are installed by the program
// (InstallMessageBoxWindows, in the window part of the platform layer), so code without windows
// can ask; without them a message goes to the log and takes its first button. Tests install a
// hook that reads what would be shown and gives the answer, so no window opens.
namespace platform {

enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

struct MsgBoxRequest {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 0;  // 0-based position among the buttons
};

using MsgBoxHook = std::function<MsgResult(const MsgBoxRequest&)>;
void setMsgBoxHook(MsgBoxHook hook);  // empty: the presenter shows it
void setMsgBoxPresenter(MsgBoxHook presenter);
// The answer of a box that nobody could see: its first button.
MsgResult MsgBoxDefaultAnswer(MsgButtons buttons);

// The title that message boxes take when the caller gives none.
QString messageTitle();
void setMessageTitle(const QString& title);

MsgResult MsgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok, const QString& title = QString(),
                 MsgIcon icon = MsgIcon::None, int defaultButton = 0);

// One failed action gives one message. After a message that has told the user why the whole
// action failed (the link is lost), the action's further plain messages (an OK button alone) are
// held back: they go to the program's log and answer OK. Questions still ask. The next user action
// (a click or key on a window other than a message box, outside any wait, or a new log-in) shows
// messages again.
void HoldBackPlainMessagesUntilNextAction();
bool PlainMessagesHeldBack();
void NextUserAction();

// Shows the message that says why the whole action failed, then holds back the action's further
// plain messages. The hold-back starts before the box opens: while the user reads it, the event
// loop runs (timers fire, ports report), and whatever fails meanwhile stays quiet instead of
// stacking a second box on the first. Shows nothing when plain messages are held back already.
void TellActionFailed(const QString& text, const QString& title, MsgIcon icon = MsgIcon::Exclamation);

struct InputBoxRequest {
    QString prompt;
    QString title;
    QString defaultText;
};
struct InputBoxAnswer {
    bool accepted = false;
    QString text;
};
using InputBoxHook = std::function<InputBoxAnswer(const InputBoxRequest&)>;
void setInputBoxHook(InputBoxHook hook);  // empty: the presenter asks
void setInputBoxPresenter(InputBoxHook presenter);

// The text typed; an empty text when the user cancels (cancelled, when given, tells the two apart).
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString(),
                 bool* cancelled = nullptr);

}  // namespace platform
