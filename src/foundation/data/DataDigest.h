// Digests of bytes (raw) and of text (hexadecimal), as the client names them:
// the lower-case MD5 of a password or a cache key, the SHA-1 of a response
// cache file name. Thin over platform/foundation/Digest.h (OpenSSL; MD2
// written there, MD4 from the library's legacy provider, empty when that
// cannot be loaded). Stateless functions; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace kelvo::DataDigest {

using ByteView = std::span<const std::uint8_t>;

// Raw digest bytes.
Bytes md2(ByteView data);
Bytes md4(ByteView data);
Bytes md5(ByteView data);
Bytes sha1(ByteView data);
Bytes sha224(ByteView data);
Bytes sha256(ByteView data);
Bytes sha384(ByteView data);
Bytes sha512(ByteView data);

// Lower-case hexadecimal digests of the text's UTF-8 bytes (32 and 40 characters).
std::string md5(std::string_view text);
std::string sha1(std::string_view text);
// The same digits with the first letter of every run of letters in upper
// case (see DataExtension::HexCapitalizedString), not the whole text.
std::string MD5(std::string_view text);
std::string SHA1(std::string_view text);

}  // namespace kelvo::DataDigest
