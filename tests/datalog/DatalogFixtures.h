#pragma once
// Block stores and data-log files for the data-logger tests.
#include <QByteArray>
#include <QDateTime>
#include <cstdint>

#include "app/common/BlockDefsAndFuncs.h"
#include "app/pages/datalog/DfgFile.h"
#include "sim/ActuatorDatalog.h"
#include "sim/ActuatorModel.h"
#include "sim/DataBlock.h"

namespace datalogtest {

// Data byte k of a block is row byte k + 1; row byte 0 names the block, as in a row that a
// download or a file filled.
inline void setData(BlockStore& store, int block, int k, std::uint8_t value) {
    store.Block[std::size_t(block)][0] = std::uint8_t(block);
    store.Block[std::size_t(block)][std::size_t(k + 1)] = value;
}

// A block store holding every block of a simulated actuator's data logger, with good CRCs, and
// its event pointer.
inline BlockStore storeFrom(const sim::ActuatorModel& model) {
    BlockStore store;
    for (int n = 0; n < 256; ++n) {
        const QByteArray block = sim::makeDataBlock(std::uint8_t(n), QByteArrayView(model.logBlocks[std::size_t(n)]));
        std::copy_n(reinterpret_cast<const std::uint8_t*>(block.constData()), kDataBlockSize, store.Block[std::size_t(n)].begin());
    }
    const auto& pointer = model.logBlocks[sim::ActuatorModel::kPointerBlock];
    store.DatalogPointer = {pointer[0], pointer[1], pointer[2]};
    return store;
}

inline BlockStore demoStore() {
    sim::ActuatorModel model;
    sim::FillDemoDatalog(model, 400000);
    return storeFrom(model);
}

inline DfgFile::DfgHeader demoHeader() {
    DfgFile::DfgHeader h;
    h.clockCount = 4001;
    h.pcTime = QDateTime(QDate(1989, 1, 2), QTime(0, 0, 10));
    h.writtenAt = QDateTime(QDate(2026, 12, 15), QTime(2, 6, 52));
    h.softwareType = 4;
    h.mainSoftwareVersion = QStringLiteral("V205");
    h.relaySettings = {1, 2, 3, 4, 5, 6, 7, 8};
    h.relayPositions = {11, 12, 13, 14, 15, 16, 17, 18};
    h.controlConfiguration = 0x1234;
    h.strokeTimeConstant = 127;
    h.positionData = {0xAA, 0xBB, 0xCC};
    return h;
}

// A whole data-log file of the demo data logger, as the data-logger page writes it.
inline QByteArray demoFileBytes(const QString& path, const BlockStore& store, const DfgFile::DfgHeader& header = demoHeader()) {
    QByteArray bytes = DfgFile::HeaderBytes(path, header);
    for (const int b : DfgFile::BlocksToWrite(store.DatalogPointer, DfgFile::DfgVariant::DatalogPage)) {
        bytes.append(reinterpret_cast<const char*>(store.Block[std::size_t(b)].data()), kDataBlockSize);
        bytes += '\r';
    }
    return bytes;
}

}  // namespace datalogtest
