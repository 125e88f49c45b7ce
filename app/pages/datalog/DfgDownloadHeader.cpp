/*
 * Collects the header of a fresh download from the session's globals and the caller's two values;
 * it asks the actuator nothing, so the globals must be filled beforehand.
 */
#include "app/pages/datalog/DfgDownloadHeader.h"

#include "app/common/ConfigControlSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/TorqueDefs.h"

namespace DfgFile {

DfgHeader DownloadHeader(const QDateTime& pcTime, const std::array<std::uint8_t, 8>& relaySettings) {
    DfgHeader header;
    // This count and pcTime must come from the same clock reading, because ComputeSync takes their
    // difference.
    header.clockCount = GlobalsAndDefs::ClockSync.ClockCount;
    header.pcTime = pcTime;
    header.writtenAt = QDateTime::currentDateTime();
    header.softwareType = GlobalsAndDefs::MainSoftwareType;
    header.mainSoftwareVersion = GlobalsAndDefs::MainSoftwareVersion;
    header.relaySettings = relaySettings;
    header.relayPositions = ConfigControlSettings::RelayPositions;
    header.strokeTimeConstant = TorqueDefs::StrokeTimeConstant;
    header.positionData = TorqueDefs::PositionData;
    return header;
}

}  // namespace DfgFile
