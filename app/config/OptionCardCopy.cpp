#include "app/config/OptionCardCopy.h"

#include "app/config/OptionRegisterMap.h"

namespace OptionCardCopy {

void CopyCard(OptionCards::Kind kind, const OptionCardSettings& from, OptionCardSettings& to) {
    const std::int32_t bit = OptionCards::BitOf(kind);
    for (const OptionRegisterMap::CardBlock& block : OptionRegisterMap::CardBlocks()) {
        if (block.typeBit != bit) continue;
        // The Modbus-type bit has two blocks: the byte registers every such card has, and the
        // Vesk option card's words, read only at its card version.
        const bool veskWords = block.requiredModbusSettingsType == ModbusCardVersion::Vesk;
        if (bit == OptionTypeBits::ModbusType && veskWords != (kind == OptionCards::Kind::Vesk)) continue;
        for (const OptionRegisterMap::RegisterRead& read : block.reads)
            for (const SettingByte& byte : read.bytes) byte.write(to, byte.read(from));
    }
    if (bit == OptionTypeBits::ModbusType) to.ModbusSettingsType = from.ModbusSettingsType;
}

}  // namespace OptionCardCopy
