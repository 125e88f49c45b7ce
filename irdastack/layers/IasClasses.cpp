// The classes the IAS server answers for: "Device" always, "IrDA:IrCOMM" while the IrCOMM
// client is set up. Values are kept as IAS encodes them (value type byte first, big-endian).
#include <cstring>

#include "layers/Ias.h"

namespace irda {

namespace {

const std::uint8_t* Bytes(const char* text) { return reinterpret_cast<const std::uint8_t*>(text); }
std::uint8_t Length(const char* text) { return std::uint8_t(std::strlen(text)); }

IasAttribute Attribute(const char* name, const std::uint8_t* value, std::uint8_t valueLength) {
    return {Bytes(name), Length(name), value, valueLength};
}

// Octet sequence of 3: IrLMP version 1, no optional IAS or LM-MUX features.
constexpr std::uint8_t kIrLmpSupport[] = {0x02, 0x00, 0x03, 0x01, 0x00, 0x00};
// User string, ASCII, 9 characters.
constexpr std::uint8_t kDeviceName[] = {0x03, 0x00, 0x09, 'L', 'V', ' ', 'F', 'o', 't', 'r', 'e', 'l'};
// Octet sequence of 3: IrCOMM parameter 0x00 (service type), length 1, 0x06 (3-wire and 9-wire).
constexpr std::uint8_t kIrCommParameters[] = {0x02, 0x00, 0x03, 0x00, 0x01, 0x06};
// Integer (4 bytes); the last byte is the IrCOMM endpoint's selector, filled in at install.
constexpr std::uint8_t kLsapSelTemplate[] = {0x01, 0x00, 0x00, 0x00, 0x00};

const IasAttribute kDeviceAttributes[] = {
    Attribute("IrLMPSupport", kIrLmpSupport, sizeof kIrLmpSupport),
    Attribute("DeviceName", kDeviceName, sizeof kDeviceName),
};
const IasClass kDeviceClass = {Bytes("Device"), Length("Device"), 2, kDeviceAttributes};

const IasAttribute kIrCommAttributes[] = {
    Attribute("IrDA:TinyTP:LsapSel", Ias::ias.irCommLsapSelValue.data(), sizeof kLsapSelTemplate),
    Attribute("Parameters", kIrCommParameters, sizeof kIrCommParameters),
};
const IasClass kIrCommClass = {Bytes("IrDA:IrCOMM"), Length("IrDA:IrCOMM"), 2, kIrCommAttributes};

static_assert(sizeof kLsapSelTemplate == std::tuple_size_v<decltype(Ias::State::irCommLsapSelValue)>);

}  // namespace

void InstallDeviceIasClass() { Ias::ias.classes[kIasDeviceSlot] = &kDeviceClass; }

void InstallIrCommIasClass(std::uint8_t lsapSel) {
    auto& value = Ias::ias.irCommLsapSelValue;
    std::memcpy(value.data(), kLsapSelTemplate, value.size());
    value.back() = lsapSel;
    Ias::ias.classes[kIasIrCommSlot] = &kIrCommClass;
}

void RemoveIrCommIasClass() { Ias::ias.classes[kIasIrCommSlot] = nullptr; }

}  // namespace irda
