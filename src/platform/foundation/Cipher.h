// Block ciphers in the platform cryptor's terms: AES (the key's length, 16,
// 24 or 32 bytes, chooses AES-128, -192 or -256) and DES (an 8-byte key,
// from the crypto library's legacy provider), in CBC mode or, with
// kOptionECBMode, ECB; with kOptionPKCS7Padding the data is padded to whole
// blocks on the way in and the padding checked and removed on the way out.
// A missing initialisation vector is all zeros, as the cryptor has it.
// Stateless functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo::Cipher {

using ByteView = std::span<const std::uint8_t>;

enum class Algorithm { AES, DES };
enum class Operation { Encrypt, Decrypt };

// The cryptor's option bits.
inline constexpr std::uint32_t kOptionPKCS7Padding = 0x0001;
inline constexpr std::uint32_t kOptionECBMode = 0x0002;

inline constexpr const char* kErrorDomain = "KelvoCipherErrorDomain";
// A bad argument: a key of a length the algorithm has no form for, an
// initialisation vector that is not one block, option bits it does not know.
inline constexpr long kParamError = -4300;
// Without padding, data that is not a whole number of blocks; when
// decrypting, a ciphertext that is not whole blocks (cut short).
inline constexpr long kAlignmentError = -4303;
// Decrypted bytes whose padding is not valid: the wrong key, or damaged or
// cut ciphertext.
inline constexpr long kDecodeError = -4304;
// The crypto library cannot provide the algorithm.
inline constexpr long kUnimplementedError = -4305;

// The whole of `data` encrypted or decrypted. Without padding a wrong key
// cannot be told from a right one: the result is then other bytes, not an
// error; with padding it is almost always kDecodeError.
Result<Bytes> crypt(Operation operation, Algorithm algorithm, ByteView key, ByteView data, std::uint32_t options,
                    std::optional<ByteView> initializationVector = std::nullopt);

}  // namespace kelvo::Cipher
