#pragma once
#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/OptionDefs.h"
#include "app/pages/configuration/ConfigurationCsv.h"

// The report's shared inputs wiped before and after each test.
class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override { resetShared(); }
    void TearDown() override { resetShared(); }
    static void resetShared() {
        ConfigControlSettings::reset();
        GetAndSaveSettings::reset();
        OptionDefs::reset();
        EEPromDatDefs::EEPROMImage.fill(0);
        GlobalsAndDefs::MainSoftwareType = 0;
        GlobalsAndDefs::ActuatorSoftwareVersion.clear();
    }
    // What one or more writers append, as text (the report is plain ASCII in these tests).
    static QString written(const std::function<void(ConfigurationCsv::CsvWriter&)>& write) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ConfigurationCsv::CsvWriter csv(buffer);
        write(csv);
        csv.finish();
        return QString::fromLatin1(buffer.data());
    }
};

// Rows joined with CR LF, each ended by one.
inline QString rows(std::initializer_list<const char*> lines) {
    QString out;
    for (const char* line : lines) out += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return out;
}
