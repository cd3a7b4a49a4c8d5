// Message digests, HMAC and Base64 for signing requests, naming cache files
// and carrying bytes in text, done by OpenSSL's libcrypto. Hex is lower case.
// Stateless functions; thread-safe. Each takes bytes or a text (its UTF-8 bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo::Digest {

using ByteView = std::span<const std::uint8_t>;

Bytes md5(ByteView data);
Bytes md5(std::string_view text);
std::string md5Hex(ByteView data);
std::string md5Hex(std::string_view text);
// Lower-case hex MD5 of the file at `path`, read `chunkSize` bytes at a time
// (0: 8192), so a large file is never held whole; nothing when the file
// cannot be opened or a read fails.
std::optional<std::string> md5HexOfFile(const std::string& path, std::size_t chunkSize = 0);

Bytes sha1(ByteView data);
Bytes sha1(std::string_view text);
std::string sha1Hex(ByteView data);
std::string sha1Hex(std::string_view text);

Bytes sha256(ByteView data);
Bytes sha256(std::string_view text);
std::string sha256Hex(ByteView data);
std::string sha256Hex(std::string_view text);

// Raw MD2 (written here: the crypto library no longer has it) and MD4
// (from the library's legacy provider; empty when that cannot be loaded).
// Old algorithms, for data that names them; never for anything secret.
Bytes md2(ByteView data);
Bytes md4(ByteView data);

// Raw digests of the longer SHA-2 forms.
Bytes sha224(ByteView data);
Bytes sha384(ByteView data);
Bytes sha512(ByteView data);

// HMAC-SHA1 of `data` under `key`: 20 raw bytes.
Bytes hmacSha1(ByteView key, ByteView data);
Bytes hmacSha1(std::string_view key, std::string_view text);

// Lower-case hex of any bytes.
std::string hex(ByteView data);

inline constexpr const char* kErrorDomain = "KelvoDigestErrorDomain";
// Base64 text that does not decode.
inline constexpr long kInvalidBase64Error = 1;

enum class Base64Decoding {
  // Only the alphabet "A-Za-z0-9+/" in groups of four, "=" padding included.
  Strict,
  // As Strict, but CR and LF anywhere are skipped (text wrapped in lines).
  IgnoreLineBreaks,
};

// Standard alphabet with "=" padding, one line.
std::string base64Encode(ByteView data);
std::string base64Encode(std::string_view text);
// Missing padding, a character outside the alphabet, or "=" before the end is
// an error (code kInvalidBase64Error). Unused low bits of the last group are
// ignored. An empty text is empty bytes.
Result<Bytes> base64Decode(std::string_view text, Base64Decoding mode = Base64Decoding::Strict);

}  // namespace kelvo::Digest
