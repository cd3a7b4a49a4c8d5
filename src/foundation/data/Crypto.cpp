#include "foundation/data/Crypto.h"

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

}  // namespace kelvo::Crypto
