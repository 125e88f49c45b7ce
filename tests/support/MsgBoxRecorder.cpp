#include "tests/support/MsgBoxRecorder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

MsgBoxRecorder::MsgBoxRecorder() {
    // A message held back by an earlier test's failed action is no part of this one.
    platform::NextUserAction();
    platform::setMsgBoxHook([this](const platform::MsgBoxRequest& r) {
        messages.push_back(r);
        // The answer is the next one queued, taken as the box opens: a box that comes up behind
        // it while it is read takes the answer after it.
        platform::MsgResult a = platform::MsgResult::Ok;
        if (!answers.empty()) {
            a = answers.front();
            answers.pop_front();
        }
        if (r.buttons != platform::MsgButtons::Ok && whileQuestionIsUp) whileQuestionIsUp();
        if (r.buttons == platform::MsgButtons::Ok && whileMessageIsUp) whileMessageIsUp();
        readBox();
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
        if (whileFileDialogOpen) whileFileDialogOpen();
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

void MsgBoxRecorder::readBox() const {
    if (readingMs <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // A nested loop, as a modal box runs: whatever happens meanwhile may show further boxes.
    QEventLoop reading;
    QTimer::singleShot(readingMs, &reading, &QEventLoop::quit);
    reading.exec();
}

QStringList MsgBoxRecorder::texts() const {
    QStringList out;
    for (const auto& m : messages) out << m.text;
    return out;
}
