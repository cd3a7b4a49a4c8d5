/*
 * Checks Digest's hash, HMAC, hex, Base64 and file-digest functions against fixed expected values.
 * Hash and HMAC results are compared as hex text in one table, and raw byte lengths are checked
 * separately. Base64 is checked both ways on standard vectors and on every byte value; malformed
 * text must fail with the module's own error domain and code. The file digests first write files
 * into the sandbox's temporary folder, then compare against known values or against the in-memory
 * digest of the same bytes; a missing path or a folder must give nullopt.
 */
#include "platform/foundation/Digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {

TEST(Digest, KnownVectors) {
  struct Row {
    const char* name;
    std::string got;
    std::string expected;
  };
  const std::string fox = "The quick brown fox jumps over the lazy dog";
  const Bytes hiThere = {'H', 'i', ' ', 'T', 'h', 'e', 'r', 'e'};
  // The inputs cover empty text, multi-byte UTF-8, and a byte vector holding 0 and 255, so both
  // the text and the Bytes overloads are exercised.
  const Row rows[] = {
      {"md5 empty", Digest::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e"},
      {"md5 abc", Digest::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72"},
      {"md5 fox", Digest::md5Hex(fox), "9e107d9d372bb6826bd81d3542a419d6"},
      {"md5 utf-8 han", Digest::md5Hex("中文"), "a7bac2239fcdcb3a067903d8077c4a07"},
      {"md5 bytes with zero", Digest::md5Hex(Bytes{0, 1, 2, 255}), "0416dab819887333af831f8c765ac2ae"},
      {"sha1 empty", Digest::sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"sha1 abc", Digest::sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"sha256 empty", Digest::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"sha256 abc", Digest::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // RFC 2202 test cases 1 and 2.
      {"hmac-sha1 rfc 1", Digest::hex(Digest::hmacSha1(Bytes(20, 0x0b), hiThere)),
       "b617318655057264e28bc0b6fb378c8ef146be00"},
      {"hmac-sha1 rfc 2", Digest::hex(Digest::hmacSha1("Jefe", "what do ya want for nothing?")),
       "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {"hmac-sha1 empty key", Digest::hex(Digest::hmacSha1("", "")), "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.got, row.expected);
  }
  // The raw forms return bytes rather than hex: 16, 20 and 32 of them, half the length of the hex
  // text.
  EXPECT_EQ(Digest::md5("abc").size(), 16u);
  EXPECT_EQ(Digest::sha1("abc").size(), 20u);
  EXPECT_EQ(Digest::sha256("abc").size(), 32u);
}

TEST(Digest, Base64MatchesTheStandardVectorsBothWays) {
  struct Row {
    std::string bytes;
    std::string text;
  };
  // The last row's bytes 0xFB 0xFF encode to '+' and '/', the two characters specific to the
  // standard alphabet.
  const Row rows[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Digest::base64Encode(row.bytes), row.text);
    auto decoded = Digest::base64Decode(row.text);
    // On failure, the error's description is printed before the row stops the test.
    ASSERT_TRUE(decoded.ok()) << decoded.error().description;
    // The decoded bytes are turned into a string so they can be compared with the row's bytes.
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), row.bytes);
  }
}

TEST(Digest, Base64RoundTripsEveryByteValue) {
  Bytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  // One length for each remainder mod 3: two, zero and one padding bytes.
  for (std::size_t length : {254u, 255u, 256u}) {
    // The cast gives the iterator offset a signed type.
    Bytes data(all.begin(), all.begin() + static_cast<long>(length));
    auto decoded = Digest::base64Decode(Digest::base64Encode(data));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(*decoded, data);
  }
}

TEST(Digest, Base64RejectsMalformedText) {
  struct Row {
    const char* name;
    std::string text;
  };
  // Every row must be refused with the same domain and code, whatever the fault in it.
  const Row rows[] = {
      {"missing padding", "Zg"},
      {"short padding", "Zg="},
      {"character outside the alphabet", "Zm9v!A=="},
      {"space inside", "Zm9v YmFy"},
      {"three padding characters", "Z==="},
      {"padding first", "=Zg="},
      {"padding in the middle", "Zg==Zg=="},
      {"url-safe alphabet", "-_8="},
      {"line break in strict mode", "Zm9v\nYmFy"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto decoded = Digest::base64Decode(row.text);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().domain, Digest::kErrorDomain);
    EXPECT_EQ(decoded.error().code, Digest::kInvalidBase64Error);
  }
}

TEST(Digest, Base64CanSkipLineBreaks) {
  // With IgnoreLineBreaks, both "\r\n" and a lone trailing "\n" are skipped.
  auto decoded = Digest::base64Decode("Zm9v\r\nYmFy\n", Digest::Base64Decoding::IgnoreLineBreaks);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(std::string(decoded->begin(), decoded->end()), "foobar");
  // Only line breaks are skipped: a space still makes the text invalid.
  EXPECT_FALSE(Digest::base64Decode("Zm9v YmFy", Digest::Base64Decoding::IgnoreLineBreaks).ok());
}


TEST(Digest, FileDigestReadInChunksMatchesTheWholeBytes) {
  const std::string folder = Sandbox::tmpPath();
  ASSERT_TRUE(Files::writeAtomically(folder + "/abc", std::string("abc")));
  EXPECT_EQ(Digest::md5HexOfFile(folder + "/abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The second argument changes how the file is read, and the digest must not depend on it.
  EXPECT_EQ(Digest::md5HexOfFile(folder + "/abc", 1), "900150983cd24fb0d6963f7d28e17f72");

  // 3 * 8192 + 5 = 24581 bytes. i * 7 is cut to one byte, so the values keep varying along the
  // file.
  Bytes large(3 * 8192 + 5);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(Files::writeAtomically(folder + "/large", large));
  // Compared with the in-memory digest of the same bytes rather than with a fixed string.
  EXPECT_EQ(Digest::md5HexOfFile(folder + "/large"), Digest::md5Hex(large));

  ASSERT_TRUE(Files::writeAtomically(folder + "/empty", std::string()));
  // An empty file gives the digest of empty input, not nullopt.
  EXPECT_EQ(Digest::md5HexOfFile(folder + "/empty"), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Digest, FileThatCannotBeReadHasNoDigest) {
  EXPECT_EQ(Digest::md5HexOfFile(Sandbox::tmpPath() + "/missing"), std::nullopt);
  // The temporary folder exists but cannot be read as a file, so it has no digest.
  EXPECT_EQ(Digest::md5HexOfFile(Sandbox::tmpPath()), std::nullopt) << "a folder";
}

}  // namespace
}  // namespace kelvo
