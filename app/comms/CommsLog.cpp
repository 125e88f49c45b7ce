#include "app/comms/CommsLog.h"

#include <QTime>
#include <algorithm>

#include "app/common/UtilityFuncs.h"
#include "platform/Ticks.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// size / 2 rounded to the nearest whole number, halves to the even one (103 -> 52, 101 -> 50).
int halfToEven(int size) {
    int half = size / 2;
    if (size % 2 != 0 && half % 2 != 0) ++half;
    return half;
}

}  // namespace

CommsLog::CommsLog(QObject* parent) : QObject(parent) {}

void CommsLog::AppendText(const QString& addString) { append(addString + kCrLf); }

void CommsLog::DisplayDecode(const QByteArray& buffer, int bytes, const QString& modeStr) {
    QString line = modeStr + QStringLiteral(" Buffer Length:") + QString::number(bytes) + QStringLiteral(" : ");
    if (modeStr == QLatin1String("Tx")) line += QStringLiteral("   ");
    // A count beyond the buffer's bytes dumps only the bytes there are, without a message.
    const int available = std::min<qsizetype>(std::max(bytes, 0), buffer.size());
    for (int i = 0; i < available; ++i) {
        line += UtilityFuncs::FormatHexByte(static_cast<std::uint8_t>(buffer[i])) + QLatin1Char(' ');
    }
    if (showTime_) {
        // The milliseconds come from the tick counter, not from the clock; kept non-negative so
        // that a wrapped (negative) count still gives three digits.
        const int ms = ((platform::GetTickCount() % 1000) + 1000) % 1000;
        line += QStringLiteral(" Time:") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) +
                QLatin1Char('.') + QStringLiteral("%1").arg(ms, 3, 10, QLatin1Char('0'));
    }
    append(line + kCrLf);
}

void CommsLog::clear() {
    text_.clear();
    ++cuts_;
    emit changed();
}

void CommsLog::setScreenBufferSize(int characters) {
    screenBufferSize_ = std::clamp(characters, kMinBufferSize, kMaxBufferSize);
}

void CommsLog::append(const QString& s) {
    text_ += s;
    appended_ += s.size();
    if (text_.size() > screenBufferSize_) {
        text_ = text_.right(halfToEven(screenBufferSize_));
        ++cuts_;
    }
    emit changed();
}
