#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "platform/FileDialogs.h"
#include "platform/MsgBox.h"

// Takes the place of every message box, input box and file dialog while it lives: records what
// would have been shown and gives the queued answers (OK, an empty input, a cancelled dialog
// when the queue is empty).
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

    QStringList texts() const;
};
