#include "foundation/data/Crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Cipher.h"
#include "platform/foundation/Digest.h"

namespace kelvo {
namespace {

Bytes fromHex(const std::string& hex) {
  Bytes bytes;
  for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)));
  }
  return bytes;
}

constexpr std::uint32_t kPadding = Cipher::kOptionPKCS7Padding;
constexpr std::uint32_t kEcb = Cipher::kOptionECBMode;

TEST(Crypto, Base64OfTextAndBytes) {
  EXPECT_EQ(Crypto::encodeBase64(std::string("题目")), "6aKY55uu");
  EXPECT_EQ(Crypto::decodeBase64(std::string("6aKY55uu")).value(), "题目");
  EXPECT_EQ(Crypto::encodeBase64(Bytes{0xFF, 0x00}), (Bytes{'/', 'w', 'A', '='}));
  auto decoded = Crypto::decodeBase64(Bytes{'/', 'w', 'A', '='});
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, (Bytes{0xFF, 0x00}));
}

TEST(Crypto, InvalidBase64IsAnError) {
  EXPECT_FALSE(Crypto::decodeBase64(std::string("6aKY55u")));     // not a whole group
  EXPECT_FALSE(Crypto::decodeBase64(std::string("6aKY\n55uu")));  // a line break
  EXPECT_FALSE(Crypto::decodeBase64(Bytes{'*', '*', '*', '*'}));
  // Valid Base64 whose bytes are no UTF-8 text.
  auto notText = Crypto::decodeBase64(std::string("/wA="));
  ASSERT_FALSE(notText);
  EXPECT_EQ(notText.error().code, Crypto::kNotUtf8Error);
}

// Known answers: FIPS-197's AES examples, SP 800-38A's first CBC block,
// and the classic DES examples, each one way and back.
TEST(Crypto, CiphersGiveTheKnownAnswersBothWays) {
  struct Row {
    const char* name;
    bool des;
    const char* key;
    const char* iv;  // empty: none given (zeros)
    std::uint32_t options;
    const char* plain;
    const char* cipher;
  };
  const std::vector<Row> rows = {
      {"AES-128 ECB", false, "000102030405060708090a0b0c0d0e0f", "", kEcb, "00112233445566778899aabbccddeeff",
       "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"AES-192 ECB", false, "000102030405060708090a0b0c0d0e0f1011121314151617", "", kEcb,
       "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {"AES-256 ECB", false, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "", kEcb,
       "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
      {"AES-128 CBC", false, "2b7e151628aed2a6abf7158809cf4f3c", "000102030405060708090a0b0c0d0e0f", 0,
       "6bc1bee22e409f96e93d7e117393172a", "7649abac8119b246cee98e9b12e9197d"},
      // With no vector the chain starts from zeros: the first CBC block is
      // then the ECB block.
      {"AES-128 CBC, no vector", false, "000102030405060708090a0b0c0d0e0f", "", 0,
       "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"DES ECB", true, "133457799bbcdff1", "", kEcb, "0123456789abcdef", "85e813540f0ab405"},
      {"DES ECB, second key", true, "0e329232ea6d0d73", "", kEcb, "8787878787878787", "0000000000000000"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes key = fromHex(row.key);
    const Bytes iv = fromHex(row.iv);
    const Bytes plain = fromHex(row.plain);
    Result<Bytes> sealed = row.des ? Crypto::encryptDES(plain, key, row.options)
                           : iv.empty() ? Crypto::encryptAES128(plain, key, row.options)
                                        : Crypto::encryptAES128(plain, key, iv, row.options);
    ASSERT_TRUE(sealed.ok()) << sealed.error().description;
    EXPECT_EQ(Digest::hex(*sealed), row.cipher);
    Result<Bytes> opened = row.des ? Crypto::decryptDES(*sealed, key, row.options)
                           : iv.empty() ? Crypto::decryptAES256(*sealed, key, row.options)
                                        : Crypto::decryptAES256(*sealed, key, iv, row.options);
    ASSERT_TRUE(opened.ok()) << opened.error().description;
    EXPECT_EQ(*opened, plain);
  }
}

// Padding fills the last block (a whole block when the text fits exactly)
// and comes off again; the text form encrypts the UTF-8 bytes.
TEST(Crypto, PaddedCiphersRoundTripTextOfAnyLength) {
  const Bytes aesKey = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const Bytes desKey = fromHex("133457799bbcdff1");
  for (const std::string& text : {std::string(), std::string("题"), std::string(16, 'x'), std::string(17, 'y')}) {
    SCOPED_TRACE(text.size());
    const Bytes plain(text.begin(), text.end());
    auto aes = Crypto::encryptAES128(plain, aesKey, kPadding);
    ASSERT_TRUE(aes.ok());
    EXPECT_EQ(aes->size(), (plain.size() / 16 + 1) * 16);
    EXPECT_EQ(Crypto::decryptAES128(*aes, aesKey, kPadding).value(), plain);
    auto des = Crypto::encryptDES(text, desKey, kPadding | kEcb);
    ASSERT_TRUE(des.ok());
    EXPECT_EQ(des->size(), (plain.size() / 8 + 1) * 8);
    EXPECT_EQ(Crypto::decryptDES(*des, desKey, kPadding | kEcb).value(), plain);
  }
}

// What cannot be decrypted is an error, never bytes handed on as the text.
TEST(Crypto, AWrongKeyOrCutCiphertextIsAnErrorNotBytes) {
  const Bytes key = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const Bytes otherKey = fromHex("000102030405060708090a0b0c0d0e0f");
  const std::string secret = "a reply that must not come back garbled";
  const Bytes plain(secret.begin(), secret.end());
  const Bytes sealed = Crypto::encryptAES128(plain, key, kPadding).value();
  const Bytes desKey = fromHex("133457799bbcdff1");
  const Bytes desSealed = Crypto::encryptDES(secret, desKey, kPadding).value();
  struct Row {
    const char* name;
    Result<Bytes> result;
    long code;
  };
  Row rows[] = {
      {"AES, another key", Crypto::decryptAES128(sealed, otherKey, kPadding), Cipher::kDecodeError},
      {"AES, cut by a byte", Crypto::decryptAES128(Bytes(sealed.begin(), sealed.end() - 1), key, kPadding),
       Cipher::kAlignmentError},
      // A whole block short: the last block left has no valid padding.
      {"AES, cut by a block", Crypto::decryptAES128(Bytes(sealed.begin(), sealed.end() - 16), key, kPadding),
       Cipher::kDecodeError},
      {"AES, empty", Crypto::decryptAES128(Bytes(), key, kPadding), Cipher::kDecodeError},
      {"DES, another key", Crypto::decryptDES(desSealed, fromHex("0e329232ea6d0d73"), kPadding),
       Cipher::kDecodeError},
      {"DES, cut", Crypto::decryptDES(Bytes(desSealed.begin(), desSealed.end() - 3), desKey, kPadding),
       Cipher::kAlignmentError},
      // Unpadded data must be whole blocks.
      {"AES unpadded, odd length", Crypto::encryptAES128(Bytes(15, 1), key, kEcb), Cipher::kAlignmentError},
      {"AES, a key of no size", Crypto::encryptAES128(plain, Bytes(20, 1), kPadding), Cipher::kParamError},
      {"DES, a long key", Crypto::encryptDES(plain, Bytes(16, 1), kPadding), Cipher::kParamError},
      {"AES, a short vector", Crypto::encryptAES128(plain, key, Bytes(8, 0), kPadding), Cipher::kParamError},
      {"unknown option bits", Crypto::encryptAES128(plain, key, 0x10), Cipher::kParamError},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_FALSE(row.result.ok());
    EXPECT_EQ(row.result.error().domain, Cipher::kErrorDomain);
    EXPECT_EQ(row.result.error().code, row.code);
  }
}

}  // namespace
}  // namespace kelvo
