#pragma once
#include <QString>
#include <cstdint>

// Bytes typed in hexadecimal by the engineering windows (the request terminal, the SRAM fill).
namespace HexEntry {

// The low 8 bits of the number that the text's leading hexadecimal digits (either case) make;
// reading stops at the first other character, and a text without a leading digit gives 0.
// "7F" gives 0x7F, "1FE" 0xFE, "FFFF" 0xFF, "G1" 0.
std::uint8_t LeadingHexByte(const QString& text);

}  // namespace HexEntry
