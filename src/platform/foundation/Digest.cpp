#include "platform/foundation/Digest.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>
#include <string>

#include <array>

#include <openssl/evp.h>

#include "platform/foundation/LegacyCrypto.h"

namespace kelvo::Digest {
namespace {

ByteView bytesOf(std::string_view text) {
  return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

Bytes digest(const EVP_MD* type, ByteView data) {
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  // Fails only when the algorithm is unavailable, which the default provider
  // rules out; an empty result would show it.
  if (EVP_Digest(data.data(), data.size(), out.data(), &length, type, nullptr) != 1) length = 0;
  out.resize(length);
  return out;
}

// MD2's substitution table: a permutation of 0..255 built from the digits
// of pi.
constexpr std::array<std::uint8_t, 256> kMd2Substitution = {
    41,  46,  67,  201, 162, 216, 124, 1,   61,  54,  84,  161, 236, 240, 6,   19,  98,  167, 5,   243, 192, 199,
    115, 140, 152, 147, 43,  217, 188, 76,  130, 202, 30,  155, 87,  60,  253, 212, 224, 22,  103, 66,  111, 24,
    138, 23,  229, 18,  190, 78,  196, 214, 218, 158, 222, 73,  160, 251, 245, 142, 187, 47,  238, 122, 169, 104,
    121, 145, 21,  178, 7,   63,  148, 194, 16,  137, 11,  34,  95,  33,  128, 127, 93,  154, 90,  144, 50,  39,
    53,  62,  204, 231, 191, 247, 151, 3,   255, 25,  48,  179, 72,  165, 181, 209, 215, 94,  146, 42,  172, 86,
    170, 198, 79,  184, 56,  210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116, 4,   241, 69,  157, 112, 89,
    100, 113, 135, 32,  134, 91,  207, 101, 230, 45,  168, 2,   27,  96,  37,  173, 174, 176, 185, 246, 28,  70,
    97,  105, 52,  64,  126, 15,  85,  71,  163, 35,  221, 81,  175, 58,  195, 92,  249, 206, 186, 197, 234, 38,
    44,  83,  13,  110, 133, 40,  132, 9,   211, 223, 205, 244, 65,  129, 77,  82,  106, 220, 55,  200, 108, 193,
    171, 250, 36,  225, 123, 8,   12,  189, 177, 74,  120, 136, 149, 139, 227, 99,  232, 109, 233, 203, 213, 254,
    59,  0,   29,  57,  242, 239, 183, 14,  102, 88,  208, 228, 166, 119, 114, 248, 235, 117, 75,  10,  49,  68,
    80,  180, 143, 237, 31,  26,  219, 153, 141, 51,  159, 17,  131, 20,
};

constexpr std::size_t kMd2Block = 16;

// One 16-byte block into MD2's 48-byte state.
void md2Block(std::array<std::uint8_t, 48>& state, const std::uint8_t* block) {
  for (std::size_t j = 0; j < kMd2Block; ++j) {
    state[kMd2Block + j] = block[j];
    state[2 * kMd2Block + j] = static_cast<std::uint8_t>(state[kMd2Block + j] ^ state[j]);
  }
  std::uint8_t t = 0;
  for (std::size_t round = 0; round < 18; ++round) {
    for (auto& byte : state) t = byte ^= kMd2Substitution[t];
    t = static_cast<std::uint8_t>(t + round);
  }
}

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

Error base64Error(std::string reason) { return makeError(kErrorDomain, kInvalidBase64Error, std::move(reason)); }

}  // namespace

Bytes md5(ByteView data) { return digest(EVP_md5(), data); }
Bytes md5(std::string_view text) { return md5(bytesOf(text)); }
std::string md5Hex(ByteView data) { return hex(md5(data)); }
std::string md5Hex(std::string_view text) { return hex(md5(text)); }

std::optional<std::string> md5HexOfFile(const std::string& path, std::size_t chunkSize) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return std::nullopt;
  std::vector<std::uint8_t> buffer(chunkSize == 0 ? 8192 : chunkSize);
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (got > 0 && EVP_DigestUpdate(context.get(), buffer.data(), got) != 1) return std::nullopt;
    if (got < buffer.size()) {
      // A folder opens but cannot be read: an error, not an empty file.
      if (std::ferror(file.get())) return std::nullopt;
      break;
    }
  }
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), out.data(), &length) != 1) return std::nullopt;
  out.resize(length);
  return hex(out);
}

Bytes sha1(ByteView data) { return digest(EVP_sha1(), data); }
Bytes sha1(std::string_view text) { return sha1(bytesOf(text)); }
std::string sha1Hex(ByteView data) { return hex(sha1(data)); }
std::string sha1Hex(std::string_view text) { return hex(sha1(text)); }

Bytes sha256(ByteView data) { return digest(EVP_sha256(), data); }
Bytes sha256(std::string_view text) { return sha256(bytesOf(text)); }
std::string sha256Hex(ByteView data) { return hex(sha256(data)); }
std::string sha256Hex(std::string_view text) { return hex(sha256(text)); }

Bytes md2(ByteView data) {
  // Padded with n bytes of value n (1 to 16) to whole blocks, then the
  // blocks' checksum is one more block.
  Bytes message(data.begin(), data.end());
  const std::size_t pad = kMd2Block - message.size() % kMd2Block;
  message.insert(message.end(), pad, static_cast<std::uint8_t>(pad));
  std::array<std::uint8_t, kMd2Block> checksum{};
  std::uint8_t last = 0;
  for (std::size_t at = 0; at < message.size(); at += kMd2Block) {
    for (std::size_t j = 0; j < kMd2Block; ++j) {
      checksum[j] ^= kMd2Substitution[message[at + j] ^ last];
      last = checksum[j];
    }
  }
  std::array<std::uint8_t, 48> state{};
  for (std::size_t at = 0; at < message.size(); at += kMd2Block) md2Block(state, message.data() + at);
  md2Block(state, checksum.data());
  return Bytes(state.begin(), state.begin() + kMd2Block);
}

Bytes md4(ByteView data) {
  std::unique_ptr<EVP_MD, void (*)(EVP_MD*)> type(EVP_MD_fetch(LegacyCrypto::context(), "MD4", nullptr),
                                                  &EVP_MD_free);
  if (!type) return {};
  return digest(type.get(), data);
}

Bytes sha224(ByteView data) { return digest(EVP_sha224(), data); }
Bytes sha384(ByteView data) { return digest(EVP_sha384(), data); }
Bytes sha512(ByteView data) { return digest(EVP_sha512(), data); }

Bytes hmacSha1(ByteView key, ByteView data) {
  Bytes out(EVP_MAX_MD_SIZE);
  std::size_t length = 0;
  // A zero-length key is valid HMAC; OpenSSL wants a non-null pointer for it.
  static const std::uint8_t kEmpty = 0;
  const std::uint8_t* keyBytes = key.empty() ? &kEmpty : key.data();
  if (EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA1", nullptr, keyBytes, key.size(), data.data(), data.size(),
                out.data(), out.size(), &length) == nullptr) {
    length = 0;
  }
  out.resize(length);
  return out;
}

Bytes hmacSha1(std::string_view key, std::string_view text) { return hmacSha1(bytesOf(key), bytesOf(text)); }

std::string hex(ByteView data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(data.size() * 2);
  for (std::uint8_t b : data) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0xF]);
  }
  return out;
}

std::string base64Encode(ByteView data) {
  if (data.empty()) return {};
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');  // EVP_EncodeBlock adds a NUL
  int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
  out.resize(static_cast<std::size_t>(std::max(length, 0)));
  return out;
}

std::string base64Encode(std::string_view text) { return base64Encode(bytesOf(text)); }

// Decoded by hand rather than with EVP_DecodeBlock: that one skips blanks,
// accepts a missing "=" and leaves padding bytes in its output, while the
// client treats any malformed text as an error.
Result<Bytes> base64Decode(std::string_view text, Base64Decoding mode) {
  std::string compact;
  if (mode == Base64Decoding::IgnoreLineBreaks) {
    compact.reserve(text.size());
    for (char c : text) {
      if (c != '\r' && c != '\n') compact.push_back(c);
    }
    text = compact;
  }
  if (text.size() % 4 != 0) {
    return base64Error("base64 text length " + std::to_string(text.size()) + " is not a multiple of 4");
  }
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t group = 0; group < text.size(); group += 4) {
    bool last = group + 4 == text.size();
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      std::size_t at = group + k;
      int value = base64Value(text[at]);
      bool isPadding = last && at >= text.size() - padding;
      if (value < 0 && !isPadding) {
        return base64Error("invalid base64 character at " + std::to_string(at));
      }
      bits = (bits << 6) | static_cast<std::uint32_t>(std::max(value, 0));
    }
    std::size_t bytes = last ? 3 - padding : 3;
    for (std::size_t k = 0; k < bytes; ++k) out.push_back(static_cast<std::uint8_t>(bits >> (16 - 8 * k)));
  }
  return out;
}

}  // namespace kelvo::Digest
