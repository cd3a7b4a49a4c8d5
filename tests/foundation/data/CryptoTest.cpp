#include "foundation/data/Crypto.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvo {
namespace {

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

}  // namespace
}  // namespace kelvo
