#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/FileDialogs.h"
#include "platform/MsgBox.h"

// Takes the place of every message box, input box and file dialog while it lives: records what
// would have been shown and gives the queued answers (OK, an empty input, a cancelled dialog
// when the queue is empty). A message box is modal, as a real one: while it is up the event loop
// runs (timers fire, ports report, stacks post their events), for readingMs as a user reading it,
// or for one pass of the pending events when readingMs is 0.
class MsgBoxRecorder {
public:
    MsgBoxRecorder();
    ~MsgBoxRecorder();
    MsgBoxRecorder(const MsgBoxRecorder&) = delete;
    MsgBoxRecorder& operator=(const MsgBoxRecorder&) = delete;

    std::vector<platform::MsgBoxRequest> messages;
    std::vector<platform::InputBoxRequest> inputs;
    std::vector<platform::FileDialogRequest> fileDialogs;

    std::deque<platform::MsgResult> answers;
    std::deque<platform::InputBoxAnswer> inputAnswers;
    std::deque<QString> fileAnswers;

    int readingMs = 0;

    // Runs while a file dialog is up, before its answer is given: what happens meanwhile (the
    // link goes, the user clicks in the dialog).
    std::function<void()> whileFileDialogOpen;
    // Runs while a question (a box with more than an OK button) is up, its answer taken.
    std::function<void()> whileQuestionIsUp;
    // Runs while a message (a box with an OK button alone) is up.
    std::function<void()> whileMessageIsUp;

    QStringList texts() const;

private:
    // The time the box stays up, with the event loop running.
    void readBox() const;
};
