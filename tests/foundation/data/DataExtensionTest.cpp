#include "foundation/data/DataExtension.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/Value.h"

namespace kelvo {
namespace {

TEST(DataExtension, RendersBytesAsHexOctalAndBinary) {
  struct Row {
    const char* name;
    Bytes bytes;
    const char* hexLower;
    const char* hexCapitalized;
    const char* octal;
    const char* binary;
  };
  const std::vector<Row> rows = {
      {"nothing", {}, "", "", "", ""},
      {"a run of letters", {0xAB, 0xCD}, "abcd", "Abcd", "253315", "1010101111001101"},
      {"a digit ends a run", {0x3F, 0xAB}, "3fab", "3Fab", "077253", "0011111110101011"},
      {"runs of one letter", {0x9E, 0x10}, "9e10", "9E10", "236020", "1001111000010000"},
      {"eight", {0x08}, "08", "08", "010", "00001000"},
      {"five", {0x05}, "05", "05", "005", "00000101"},
      {"extremes", {0xFF, 0x00}, "ff00", "Ff00", "377000", "1111111100000000"},
      {"letters apart", {0xA0, 0xB0, 0x0C}, "a0b00c", "A0B00C", "240260014", "101000001011000000001100"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DataExtension::HexLowercaseString(row.bytes), row.hexLower);
    EXPECT_EQ(DataExtension::HexCapitalizedString(row.bytes), row.hexCapitalized);
    EXPECT_EQ(DataExtension::OctalString(row.bytes), row.octal);
    EXPECT_EQ(DataExtension::BinaryString(row.bytes), row.binary);
  }
}

TEST(DataExtension, UTF8StringRefusesBytesThatAreNotUtf8) {
  EXPECT_EQ(DataExtension::UTF8String(Bytes{0xE5, 0xAF, 0x86, 'x'}), "密x");
  EXPECT_EQ(DataExtension::UTF8String(Bytes{}), "");
  EXPECT_EQ(DataExtension::UTF8String(Bytes{0xE5, 0xAF}), std::nullopt);  // cut inside a character
  EXPECT_EQ(DataExtension::UTF8String(Bytes{0xFF}), std::nullopt);
}

}  // namespace
}  // namespace kelvo
