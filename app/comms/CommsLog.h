#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>

// The comms log of a link window: a scrolling text of protocol faults, unexpected messages,
// function names of replies and hex dumps of frames. It keeps itself within ScreenBufferSize
// characters by cutting to its newest half. The window shows text() and follows changed(); the
// two counters let it add only what is new when nothing was cut or cleared since it last looked.
class CommsLog : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinBufferSize = 100;
    static constexpr int kMaxBufferSize = 30000;
    static constexpr int kDefaultBufferSize = 5000;

    explicit CommsLog(QObject* parent = nullptr);

    // Appends the text and CR LF.
    void AppendText(const QString& addString);
    // Appends a hex dump of the first `bytes` bytes, marked "Rx" or "Tx".
    void DisplayDecode(const QByteArray& buffer, int bytes, const QString& modeStr);

    const QString& text() const { return text_; }
    void clear();
    // Characters appended since the log was made, and how many times the text was cut or cleared.
    qint64 appendedCount() const { return appended_; }
    qint64 cutCount() const { return cuts_; }

    int ScreenBufferSize() const { return screenBufferSize_; }
    void setScreenBufferSize(int characters);

    bool showTime() const { return showTime_; }       // "Display Log &Time"
    void setShowTime(bool on) { showTime_ = on; }
    bool debug() const { return debug_; }             // "Deb&ug": dump every received message
    void setDebug(bool on) { debug_ = on; }

signals:
    void changed();

private:
    void append(const QString& s);

    QString text_;
    qint64 appended_ = 0;
    qint64 cuts_ = 0;
    int screenBufferSize_ = kDefaultBufferSize;
    bool showTime_ = true;
    bool debug_ = false;
};
