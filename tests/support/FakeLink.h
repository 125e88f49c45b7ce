#pragma once
#include <QByteArray>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/comms/CommsLog.h"
#include "app/comms/LinkTransport.h"

// A link that records every frame written to it and lets a test answer from inside the
// exchange's wait (the answer runs as a timer event, as a real reply arrives).
class FakeLink : public LinkTransport {
public:
    bool open = true;
    bool lines = true;
    int discards = 0;
    std::vector<QByteArray> written;
    std::vector<std::pair<bool, bool>> lamps;
    CommsLog commsLog;
    // Called for every frame written; schedule answers with answerLater().
    std::function<void(const QByteArray&)> onWrite;

    bool portOpen() const override { return open; }
    bool linesReady() const override { return lines; }
    void discardInput() override { ++discards; }
    void writeBytes(const QByteArray& frame) override {
        written.push_back(frame);
        if (onWrite) onWrite(frame);
    }
    void setTxRxLamps(bool tx, bool rx) override { lamps.emplace_back(tx, rx); }
    CommsLog& log() override { return commsLog; }

    static void answerLater(int ms, std::function<void()> answer) { QTimer::singleShot(ms, std::move(answer)); }
};
