#include "tests/support/MsgBoxRecorder.h"

MsgBoxRecorder::MsgBoxRecorder() {
    // A message held back by an earlier test's failed action is no part of this one.
    platform::NextUserAction();
    platform::setMsgBoxHook([this](const platform::MsgBoxRequest& r) {
        messages.push_back(r);
        if (answers.empty()) return platform::MsgResult::Ok;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    });
    platform::setInputBoxHook([this](const platform::InputBoxRequest& r) {
        inputs.push_back(r);
        if (inputAnswers.empty()) return platform::InputBoxAnswer{};
        const auto a = inputAnswers.front();
        inputAnswers.pop_front();
        return a;
    });
    platform::setFileDialogHook([this](const platform::FileDialogRequest& r) {
        fileDialogs.push_back(r);
        if (fileAnswers.empty()) return QString();
        const auto a = fileAnswers.front();
        fileAnswers.pop_front();
        return a;
    });
}

MsgBoxRecorder::~MsgBoxRecorder() {
    platform::setMsgBoxHook({});
    platform::setInputBoxHook({});
    platform::setFileDialogHook({});
}

QStringList MsgBoxRecorder::texts() const {
    QStringList out;
    for (const auto& m : messages) out << m.text;
    return out;
}
