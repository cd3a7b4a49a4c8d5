#include "foundation/data/DataExtension.h"


#include "platform/foundation/Digest.h"
#include "platform/foundation/Text.h"

namespace kelvo::DataExtension {

std::optional<std::string> UTF8String(ByteView data) {
  std::string text(data.begin(), data.end());
  if (!Text::isValidUtf8(text)) return std::nullopt;
  return text;
}

std::string HexLowercaseString(ByteView data) { return Digest::hex(data); }

std::string HexCapitalizedString(ByteView data) {
  std::string text = Digest::hex(data);
  bool inWord = false;
  for (char& c : text) {
    bool letter = c >= 'a' && c <= 'f';
    if (letter && !inWord) c = static_cast<char>(c - 'a' + 'A');
    inWord = letter;
  }
  return text;
}

std::string OctalString(ByteView data) {
  std::string text;
  text.reserve(data.size() * 3);
  for (std::uint8_t b : data) {
    text.push_back(static_cast<char>('0' + (b >> 6)));
    text.push_back(static_cast<char>('0' + ((b >> 3) & 7)));
    text.push_back(static_cast<char>('0' + (b & 7)));
  }
  return text;
}

std::string BinaryString(ByteView data) {
  std::string text;
  text.reserve(data.size() * 8);
  for (std::uint8_t b : data) {
    for (int bit = 7; bit >= 0; --bit) text.push_back(((b >> bit) & 1) != 0 ? '1' : '0');
  }
  return text;
}

}  // namespace kelvo::DataExtension
