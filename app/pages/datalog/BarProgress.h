#pragma once
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <functional>

#include "app/comms/DatalogDownload.h"

// A data-logger download's progress shown on a page: its status label and progress bar. The page
// says how its status label looks for a normal and an alarm text (`showAlarm`).
class BarProgress : public DatalogProgress {
public:
    BarProgress(QLabel* status, QProgressBar* bar, std::function<void(QLabel*, bool alarm)> showAlarm)
        : status_(status), bar_(bar), showAlarm_(std::move(showAlarm)) {}

    void setStatus(const QString& text, bool alarm) override {
        status_->setText(text);
        showAlarm_(status_, alarm);
    }
    void setMaximum(double maximum) override {
        maximum_ = maximum;
        bar_->setMaximum(std::max(1, int(maximum)));
    }
    double maximum() const override { return maximum_; }
    void setValue(double value) override {
        value_ = value;
        bar_->setValue(std::clamp(int(value), bar_->minimum(), bar_->maximum()));
    }
    double value() const override { return value_; }

private:
    QLabel* status_;
    QProgressBar* bar_;
    std::function<void(QLabel*, bool)> showAlarm_;
    double maximum_ = 100, value_ = 0;
};
