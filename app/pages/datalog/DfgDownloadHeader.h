#pragma once
#include <QDateTime>
#include <array>
#include <cstdint>

#include "app/pages/datalog/DfgFile.h"

namespace DfgFile {

// The header of a data-log file for a download just made: the actuator clock read with `pcTime`,
// the actuator's software, relay positions, stroke-time constant and position data as this
// session read them, the page's relay settings, and now as the time of writing.
DfgHeader DownloadHeader(const QDateTime& pcTime, const std::array<std::uint8_t, 8>& relaySettings);

}  // namespace DfgFile
