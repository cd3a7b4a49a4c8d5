// Byte buffers rendered as text: UTF-8, hexadecimal, octal and base 2.
// Stateless functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kelvo::DataExtension {

using ByteView = std::span<const std::uint8_t>;

// The bytes as UTF-8 text; nullopt when they are not valid UTF-8.
std::optional<std::string> UTF8String(ByteView data);
// Two lower-case hexadecimal digits per byte, in order.
std::string HexLowercaseString(ByteView data);
// The lower-case hexadecimal text with the first letter of every run of
// letters in upper case, a digit ending a run: 0xAB 0xCD -> "Abcd",
// 0x3F 0xAB -> "3Fab".
std::string HexCapitalizedString(ByteView data);
// Three octal digits per byte, zero-padded: 8 -> "010".
std::string OctalString(ByteView data);
// Eight "0"/"1" per byte, most significant bit first: 5 -> "00000101".
std::string BinaryString(ByteView data);

}  // namespace kelvo::DataExtension
