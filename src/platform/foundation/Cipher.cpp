#include "platform/foundation/Cipher.h"

#include <memory>
#include <string>

#include <openssl/evp.h>

#include "platform/foundation/LegacyCrypto.h"

namespace kelvo::Cipher {
namespace {

constexpr std::size_t kAesBlock = 16;
constexpr std::size_t kDesBlock = 8;

Error cipherError(long code, std::string reason) { return makeError(kErrorDomain, code, std::move(reason)); }

// The library's name for the algorithm with this key and mode; empty when
// the key's length has no form.
std::string cipherName(Algorithm algorithm, std::size_t keyLength, bool ecb) {
  const char* mode = ecb ? "ECB" : "CBC";
  if (algorithm == Algorithm::DES) return keyLength == 8 ? std::string("DES-") + mode : std::string();
  if (keyLength != 16 && keyLength != 24 && keyLength != 32) return {};
  return "AES-" + std::to_string(keyLength * 8) + "-" + mode;
}

}  // namespace

Result<Bytes> crypt(Operation operation, Algorithm algorithm, ByteView key, ByteView data, std::uint32_t options,
                    std::optional<ByteView> initializationVector) {
  if ((options & ~(kOptionPKCS7Padding | kOptionECBMode)) != 0) return cipherError(kParamError, "unknown option bits");
  const bool padding = (options & kOptionPKCS7Padding) != 0;
  const bool ecb = (options & kOptionECBMode) != 0;
  const std::size_t block = algorithm == Algorithm::AES ? kAesBlock : kDesBlock;
  const std::string name = cipherName(algorithm, key.size(), ecb);
  if (name.empty()) return cipherError(kParamError, "the key's length has no form of this cipher");
  if (initializationVector && !ecb && initializationVector->size() != block) {
    return cipherError(kParamError, "the initialisation vector is not one block");
  }
  // Checked here rather than left to the library, so that a cut ciphertext
  // and an unpadded odd length are told apart from a wrong key.
  if ((!padding || operation == Operation::Decrypt) && data.size() % block != 0) {
    return cipherError(kAlignmentError, "the data is not a whole number of blocks");
  }
  std::unique_ptr<EVP_CIPHER, void (*)(EVP_CIPHER*)> type(
      EVP_CIPHER_fetch(algorithm == Algorithm::DES ? LegacyCrypto::context() : nullptr, name.c_str(), nullptr),
      &EVP_CIPHER_free);
  if (!type) return cipherError(kUnimplementedError, name + " is not available");
  std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  const Bytes zeros(block, 0);
  const std::uint8_t* iv = ecb ? nullptr : (initializationVector ? initializationVector->data() : zeros.data());
  if (!context ||
      EVP_CipherInit_ex2(context.get(), type.get(), key.data(), iv, operation == Operation::Encrypt ? 1 : 0,
                         nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0) != 1) {
    return cipherError(kParamError, "the cipher could not be set up");
  }
  Bytes out(data.size() + block);
  int written = 0;
  if (EVP_CipherUpdate(context.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1) {
    return cipherError(kParamError, "the cipher refused the data");
  }
  int last = 0;
  if (EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1) {
    return cipherError(kDecodeError, "the decrypted padding is not valid");
  }
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

}  // namespace kelvo::Cipher
