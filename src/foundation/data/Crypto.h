// Base64 of bytes and of text in the client's form: the standard alphabet
// with "=" padding on one line; text that is not Base64 is an error. Thin
// over platform/foundation/Digest.h. Stateless functions; any thread. The
// AES and DES wrappers of the same family are not offered: nothing in the
// client encrypts with them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo::Crypto {

using ByteView = std::span<const std::uint8_t>;

inline constexpr const char* kErrorDomain = "Crypto";
// Decoded bytes that are not UTF-8 text.
inline constexpr long kNotUtf8Error = 1;

// Base64 text as ASCII bytes.
Bytes encodeBase64(ByteView data);
// `data` holds Base64 text; an error (the platform digest domain) when it is
// not valid Base64, line breaks included.
Result<Bytes> decodeBase64(ByteView data);

// The same on the text's UTF-8 bytes; decoding also fails (kNotUtf8Error)
// when the decoded bytes are not UTF-8.
std::string encodeBase64(std::string_view text);
Result<std::string> decodeBase64(std::string_view text);

}  // namespace kelvo::Crypto
