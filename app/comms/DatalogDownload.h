#pragma once
#include <QString>
#include <cstdint>

// Where the data-logger download reports its progress: the status label and progress bar of the
// page that started it (the data-logger page or the event monitor).
class DatalogProgress {
public:
    virtual ~DatalogProgress() = default;
    // The status label; `alarm` shows it on red.
    virtual void setStatus(const QString& text, bool alarm) = 0;
    virtual void setMaximum(double maximum) = 0;
    virtual double maximum() const = 0;
    virtual void setValue(double value) = 0;
    virtual double value() const = 0;
};

// Downloads the whole data logger into BlockDefsAndFuncs::BlockDat: the actuator's stroke time
// constant, relay positions and position count; the pointer block 0xE0; the event blocks (all
// 128 once the log has wrapped); the starts and torque blocks 0xC0-0xC7, 0xD0-0xDF; the
// statistics block 0xF0; every block whose CRC fails is fetched once more. True when all of it
// arrived; false when the download stopped (the page has been told why) or the log is empty.
bool GetDatalog(DatalogProgress& progress);
