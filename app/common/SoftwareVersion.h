#pragma once
#include <QLatin1String>
#include <QString>
#include <cstdint>

// The main software generation that a four-character version text names: the version reply of
// the actuator and the "MAIN_SW" line of a configuration file are decoded by this one rule, so
// a file written from a later-generation actuator ("VU..", "VM..") reads back as that generation.
//   1 "V101", 2 "V102", 3 "V103" to "V105", 4 texts beginning "VU", "VM", "V2" to "V5", 0 other.
inline std::int16_t SoftwareGeneration(const QString& version) {
    if (version == QLatin1String("V101")) return 1;
    if (version == QLatin1String("V102")) return 2;
    if (version == QLatin1String("V103") || version == QLatin1String("V104") || version == QLatin1String("V105"))
        return 3;
    for (const char* family : {"VU", "VM", "V2", "V3", "V4", "V5"})
        if (version.startsWith(QLatin1String(family))) return 4;
    return 0;
}
