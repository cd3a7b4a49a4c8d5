#include "platform/foundation/Digest.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>
#include <string>

#include <openssl/evp.h>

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
