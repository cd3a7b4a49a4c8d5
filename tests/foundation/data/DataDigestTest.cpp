#include "foundation/data/DataDigest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Digest.h"

namespace kelvo {
namespace {

TEST(DataDigest, TextDigestsAreHexOfTheUtf8Bytes) {
  struct Row {
    const char* text;
    const char* md5;
    const char* MD5;
    const char* sha1;
    const char* SHA1;
  };
  const std::vector<Row> rows = {
      {"abc", "900150983cd24fb0d6963f7d28e17f72", "900150983Cd24Fb0D6963F7D28E17F72",
       "a9993e364706816aba3e25717850c26c9cd0d89d", "A9993E364706816Aba3E25717850C26C9Cd0D89D"},
      // A password as the login sends it: the digest of its UTF-8 bytes.
      {"密码", "a8105204604a0b11e916f3879aae3b0b", "A8105204604A0B11E916F3879Aae3B0B",
       "c839a8ff17885af0b098662ccc3ac5e3111b3b3b", "C839A8Ff17885Af0B098662Ccc3Ac5E3111B3B3B"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(DataDigest::md5(std::string(row.text)), row.md5);
    EXPECT_EQ(DataDigest::MD5(row.text), row.MD5);
    EXPECT_EQ(DataDigest::sha1(std::string(row.text)), row.sha1);
    EXPECT_EQ(DataDigest::SHA1(row.text), row.SHA1);
  }
}

TEST(DataDigest, ByteDigestsAreRaw) {
  const Bytes abc{'a', 'b', 'c'};
  struct Row {
    const char* name;
    Bytes digest;
    const char* hex;
  };
  const std::vector<Row> rows = {
      {"md5", DataDigest::md5(abc), "900150983cd24fb0d6963f7d28e17f72"},
      {"sha1", DataDigest::sha1(abc), "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"sha224", DataDigest::sha224(abc), "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
      {"sha256", DataDigest::sha256(abc), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"sha384", DataDigest::sha384(abc),
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {"sha512", DataDigest::sha512(abc),
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e"
       "2a9ac94fa54ca49f"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.digest.size() * 2, std::string(row.hex).size());
    EXPECT_EQ(Digest::hex(row.digest), row.hex);
  }
}

// The test suites of RFC 1319 (MD2) and RFC 1320 (MD4): the empty text,
// texts shorter than a block, exactly one or several blocks, and a length
// that is a whole number of blocks (MD2 then pads a whole block).
TEST(DataDigest, Md2AndMd4MatchTheirReferenceSuites) {
  struct Row {
    std::string text;
    const char* md2;
    const char* md4;
  };
  const std::vector<Row> rows = {
      {"", "8350e5a3e24c153df2275c9f80692773", "31d6cfe0d16ae931b73c59d7e0c089c0"},
      {"a", "32ec01ec4a6dac72c0ab96fb34c0b5d1", "bde52cb31de33e46245e05fbdbd6fb24"},
      {"abc", "da853b0d3f88d99b30283a69e6ded6bb", "a448017aaf21d8525fc10ae87aa6729d"},
      {"message digest", "ab4f496bfb2a530b219ff33031fe06b0", "d9130a8164549fe818874806e1c7014b"},
      {"abcdefghijklmnopqrstuvwxyz", "4e8ddff3650292ab5a4108c3aa47940b", "d79e1c308aa5bbcdeea8ed63df412da9"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "da33def2a42df13975352846c30338cd",
       "043f8582f241db351ce627e153e7f0e4"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "d5976f79d83d3a0dc9806c3c66f3efd8", "e33b4ddc9c38f2199c3e7b164fcc0536"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const Bytes bytes(row.text.begin(), row.text.end());
    EXPECT_EQ(Digest::hex(DataDigest::md2(bytes)), row.md2);
    EXPECT_EQ(Digest::hex(DataDigest::md4(bytes)), row.md4);
  }
}

}  // namespace
}  // namespace kelvo
