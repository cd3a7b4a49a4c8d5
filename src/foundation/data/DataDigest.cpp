#include "foundation/data/DataDigest.h"

#include "foundation/data/DataExtension.h"
#include "platform/foundation/Digest.h"

namespace kelvo::DataDigest {

Bytes md2(ByteView data) { return Digest::md2(data); }
Bytes md4(ByteView data) { return Digest::md4(data); }
Bytes md5(ByteView data) { return Digest::md5(data); }
Bytes sha1(ByteView data) { return Digest::sha1(data); }
Bytes sha224(ByteView data) { return Digest::sha224(data); }
Bytes sha256(ByteView data) { return Digest::sha256(data); }
Bytes sha384(ByteView data) { return Digest::sha384(data); }
Bytes sha512(ByteView data) { return Digest::sha512(data); }

std::string md5(std::string_view text) { return Digest::md5Hex(text); }
std::string sha1(std::string_view text) { return Digest::sha1Hex(text); }
std::string MD5(std::string_view text) { return DataExtension::HexCapitalizedString(Digest::md5(text)); }
std::string SHA1(std::string_view text) { return DataExtension::HexCapitalizedString(Digest::sha1(text)); }

}  // namespace kelvo::DataDigest
