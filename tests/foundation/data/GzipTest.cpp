#include "foundation/data/Gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace kelvo {
namespace {

Bytes randomBytes(std::size_t count, unsigned variant) {
  std::mt19937 engine(variant);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(engine());
  return bytes;
}

Bytes textBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(Gzip, AnyInputRoundTripsThroughAGzipStream) {
  struct Row {
    const char* name;
    Bytes input;
  };
  const std::vector<Row> rows = {
      // Shorter than the 18-byte gzip wrapper: a room of length × 1.01 + 12
      // would not hold it.
      {"one byte", Bytes{0x42}},
      {"short text", textBytes("resultCode")},
      {"repetitive", Bytes(64 * 1024, 'a')},
      // Random bytes do not shrink; their gzip form is longer than the input.
      {"incompressible", randomBytes(100 * 1024, 7)},
      {"every byte value", [] {
         Bytes all(256);
         for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
         return all;
       }()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto packed = Gzip::compress(row.input);
    ASSERT_TRUE(packed) << packed.error().description;
    ASSERT_GE(packed->size(), 18u);
    EXPECT_EQ((*packed)[0], 0x1f);  // the gzip magic
    EXPECT_EQ((*packed)[1], 0x8b);
    auto unpacked = Gzip::decompress(*packed);
    ASSERT_TRUE(unpacked) << unpacked.error().description;
    EXPECT_EQ(*unpacked, row.input);
  }
}

TEST(Gzip, EmptyInputStaysEmptyBothWays) {
  auto packed = Gzip::compress(Bytes{});
  ASSERT_TRUE(packed);
  EXPECT_TRUE(packed->empty());
  auto unpacked = Gzip::decompress(Bytes{});
  ASSERT_TRUE(unpacked);
  EXPECT_TRUE(unpacked->empty());
}

TEST(Gzip, DecompressAcceptsAZlibStream) {
  const Bytes input = textBytes("{\"result\":{\"resultCode\":{\"code\":0}}}");
  Bytes packed(compressBound(input.size()));
  uLongf packedLength = packed.size();
  ASSERT_EQ(compress2(packed.data(), &packedLength, input.data(), input.size(), Z_BEST_COMPRESSION), Z_OK);
  packed.resize(packedLength);
  ASSERT_EQ(packed[0], 0x78);  // a zlib header, not gzip

  auto unpacked = Gzip::decompress(packed);
  ASSERT_TRUE(unpacked) << unpacked.error().description;
  EXPECT_EQ(*unpacked, input);
}

// A tiny stream that unpacks to a thousand times its size must come out whole:
// the output room grows as far as the stream needs.
TEST(Gzip, DecompressGrowsFarPastTheInputSize) {
  const Bytes input(4 * 1024 * 1024, 0);
  auto packed = Gzip::compress(input);
  ASSERT_TRUE(packed);
  ASSERT_LT(packed->size(), input.size() / 500);
  auto unpacked = Gzip::decompress(*packed);
  ASSERT_TRUE(unpacked);
  EXPECT_EQ(unpacked->size(), input.size());
  EXPECT_EQ(*unpacked, input);
}

TEST(Gzip, DamagedInputIsAnErrorWithTheZlibMessage) {
  auto good = Gzip::compress(textBytes(std::string(2000, 'x') + "the end"));
  ASSERT_TRUE(good);
  Bytes truncated(good->begin(), good->begin() + static_cast<std::ptrdiff_t>(good->size() / 2));
  Bytes badChecksum = *good;
  badChecksum[badChecksum.size() - 6] ^= 0xFF;  // inside the CRC-32 of the trailer

  struct Row {
    const char* name;
    Bytes input;
    int code;
    const char* message;
  };
  const std::vector<Row> rows = {
      {"garbage", textBytes("this was never compressed"), Z_DATA_ERROR,
       "The deflate data was invalid or incomplete."},
      {"one stray byte", Bytes{0x1f}, Z_BUF_ERROR, "Ran out of output buffer for writing compressed bytes."},
      // zlib reports a stream that simply stops as having no room to go on.
      {"cut in half", truncated, Z_BUF_ERROR, "Ran out of output buffer for writing compressed bytes."},
      {"checksum broken", badChecksum, Z_DATA_ERROR, "The deflate data was invalid or incomplete."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto unpacked = Gzip::decompress(row.input);
    ASSERT_FALSE(unpacked);
    EXPECT_EQ(unpacked.error().domain, Gzip::kErrorDomain);
    EXPECT_EQ(unpacked.error().code, row.code);
    EXPECT_EQ(unpacked.error().description.rfind(row.message, 0), 0u) << unpacked.error().description;
  }
}

TEST(Gzip, MessagesDifferBetweenStartAndRun) {
  EXPECT_EQ(Gzip::getInitErrorMessage(Z_MEM_ERROR), "Insufficient memory.");
  EXPECT_EQ(Gzip::getStatusCodeMessage(Z_MEM_ERROR), "Memory could not be allocated for processing.");
  // Only the run-time fallback ends with a full stop.
  EXPECT_EQ(Gzip::getInitErrorMessage(Z_DATA_ERROR), "Unknown error code");
  EXPECT_EQ(Gzip::getStatusCodeMessage(42), "Unknown error code.");
}

}  // namespace
}  // namespace kelvo
