#include "foundation/data/Crypto.h"

#include "platform/foundation/Cipher.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Text.h"

namespace kelvo::Crypto {

Bytes encodeBase64(ByteView data) {
  std::string text = Digest::base64Encode(data);
  return Bytes(text.begin(), text.end());
}

Result<Bytes> decodeBase64(ByteView data) {
  return Digest::base64Decode(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::string encodeBase64(std::string_view text) { return Digest::base64Encode(text); }

Result<std::string> decodeBase64(std::string_view text) {
  auto bytes = Digest::base64Decode(text);
  if (!bytes) return bytes.error();
  std::string decoded(bytes->begin(), bytes->end());
  if (!Text::isValidUtf8(decoded)) return makeError(kErrorDomain, kNotUtf8Error, "decoded Base64 is not UTF-8");
  return decoded;
}

namespace {

Result<Bytes> run(Cipher::Operation operation, Cipher::Algorithm algorithm, ByteView data, ByteView key,
                  std::uint32_t options, std::optional<ByteView> iv = std::nullopt) {
  return Cipher::crypt(operation, algorithm, key, data, options, iv);
}

constexpr auto kEncrypt = Cipher::Operation::Encrypt;
constexpr auto kDecrypt = Cipher::Operation::Decrypt;
constexpr auto kAES = Cipher::Algorithm::AES;
constexpr auto kDES = Cipher::Algorithm::DES;

}  // namespace

Result<Bytes> encryptAES128(ByteView data, ByteView key, std::uint32_t options) {
  return run(kEncrypt, kAES, data, key, options);
}
Result<Bytes> encryptAES128(ByteView data, ByteView key, ByteView iv, std::uint32_t options) {
  return run(kEncrypt, kAES, data, key, options, iv);
}
Result<Bytes> decryptAES128(ByteView data, ByteView key, std::uint32_t options) {
  return run(kDecrypt, kAES, data, key, options);
}
Result<Bytes> decryptAES128(ByteView data, ByteView key, ByteView iv, std::uint32_t options) {
  return run(kDecrypt, kAES, data, key, options, iv);
}
// The 256 forms pass the same algorithm: the key decides the size.
Result<Bytes> encryptAES256(ByteView data, ByteView key, std::uint32_t options) {
  return encryptAES128(data, key, options);
}
Result<Bytes> encryptAES256(ByteView data, ByteView key, ByteView iv, std::uint32_t options) {
  return encryptAES128(data, key, iv, options);
}
Result<Bytes> decryptAES256(ByteView data, ByteView key, std::uint32_t options) {
  return decryptAES128(data, key, options);
}
Result<Bytes> decryptAES256(ByteView data, ByteView key, ByteView iv, std::uint32_t options) {
  return decryptAES128(data, key, iv, options);
}

Result<Bytes> encryptDES(ByteView data, ByteView key, std::uint32_t options) {
  return run(kEncrypt, kDES, data, key, options);
}
Result<Bytes> decryptDES(ByteView data, ByteView key, std::uint32_t options) {
  return run(kDecrypt, kDES, data, key, options);
}
Result<Bytes> decryptDES(ByteView data, ByteView key, ByteView iv, std::uint32_t options) {
  return run(kDecrypt, kDES, data, key, options, iv);
}
Result<Bytes> encryptDES(std::string_view text, ByteView key, std::uint32_t options) {
  return encryptDES(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), key, options);
}

}  // namespace kelvo::Crypto
