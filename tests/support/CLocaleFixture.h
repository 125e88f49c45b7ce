#pragma once
#include <QLocale>
#include <gtest/gtest.h>

// Figures with a decimal point, whatever the machine's locale; the default locale comes back after.
class CLocale : public ::testing::Test {
protected:
    void SetUp() override {
        before_ = QLocale();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(before_); }

private:
    QLocale before_;
};
