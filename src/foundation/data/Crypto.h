// Base64 of bytes and of text in the client's form: the standard alphabet
// with "=" padding on one line; text that is not Base64 is an error. Thin
// over platform/foundation/Digest.h. And the AES and DES wrappers over
// platform/foundation/Cipher.h: options are the cryptor's bits
// (Cipher::kOptionPKCS7Padding, Cipher::kOptionECBMode) passed through; a
// failure is the cipher's error, never bytes. No key is built in; keys come
// from the caller. Stateless functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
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

// AES of `data` under `key`. The 128 and 256 forms are the same call: the
// key's length (16, 24 or 32 bytes) chooses the key size. Without an
// initialisation vector it is all zeros.
Result<Bytes> encryptAES128(ByteView data, ByteView key, std::uint32_t options);
Result<Bytes> encryptAES128(ByteView data, ByteView key, ByteView initializationVector, std::uint32_t options);
Result<Bytes> decryptAES128(ByteView data, ByteView key, std::uint32_t options);
Result<Bytes> decryptAES128(ByteView data, ByteView key, ByteView initializationVector, std::uint32_t options);
Result<Bytes> encryptAES256(ByteView data, ByteView key, std::uint32_t options);
Result<Bytes> encryptAES256(ByteView data, ByteView key, ByteView initializationVector, std::uint32_t options);
Result<Bytes> decryptAES256(ByteView data, ByteView key, std::uint32_t options);
Result<Bytes> decryptAES256(ByteView data, ByteView key, ByteView initializationVector, std::uint32_t options);

// DES of `data` under an 8-byte key.
Result<Bytes> encryptDES(ByteView data, ByteView key, std::uint32_t options);
Result<Bytes> decryptDES(ByteView data, ByteView key, std::uint32_t options);
Result<Bytes> decryptDES(ByteView data, ByteView key, ByteView initializationVector, std::uint32_t options);
// DES of the text's UTF-8 bytes.
Result<Bytes> encryptDES(std::string_view text, ByteView key, std::uint32_t options);

}  // namespace kelvo::Crypto
