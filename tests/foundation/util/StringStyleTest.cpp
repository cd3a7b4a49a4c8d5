#include "foundation/util/StringStyle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Exception.h"

namespace kelvo {
namespace {

TEST(StringStyle, FilterRemovesTagsAndKeepsALoneLessThanSign) {
  struct Row {
    const char* name;
    const char* text;
    const char* filtered;
  };
  const Row rows[] = {
      {"maths text", "a<b", "a<b"},
      {"maths text with two signs", "1<x<2", "1<x<2"},
      {"a trailing sign", "x<", "x<"},
      {"tags", "<p>hello <b>world</b></p>", "hello world"},
      {"a tag with attributes", "see <img src=\"http://h/a.jpg\" width=\"20\"/>here", "see here"},
      {"a tag then a comparison", "<b>1</b> < 2", "1 < 2"},
      {"non-breaking spaces", "x&nbsp;y&nbsp;&nbsp;z", "xyz"},
      {"spaces still go after a lone sign", "3<4&nbsp;ok", "3<4ok"},
      // The first ">" after a "<" closes it, as the markup is written.
      {"a sign before a tag", "a<b and <i>c</i>", "ac"},
      {"a greater-than sign alone", "b>a", "b>a"},
      {"no markup", "平面几何", "平面几何"},
      {"empty", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StringStyle::getFilterString(row.text), row.filtered);
  }
}

TEST(StringStyle, SizeVariantAddressesGoBothWays) {
  struct Row {
    const char* name;
    const char* url;
    int type;
    std::optional<std::string> variant;
  };
  const Row rows[] = {
      {"thumbnail", "http://img.example.com/q/2014/a.jpg", 2, "http://img.example.com/q/2014/a_2.jpg"},
      {"head", "http://img.example.com/u/b.png", 3, "http://img.example.com/u/b_3.png"},
      {"a query stays after the name", "http://h/a.jpg?v=1", 1, "http://h/a_1.jpg?v=1"},
      {"a dot in a folder is no extension", "http://h/v1.2/a", 2, "http://h/v1.2/a_2."},
      {"a relative address", "q/a.jpg", 2, "q/a_2.jpg"},
      {"a blank", "http://h/a b.jpg", 2, std::nullopt},
      {"non-ASCII", "http://h/图.jpg", 2, std::nullopt},
      {"a broken escape", "http://h/a%2.jpg", 2, std::nullopt},
      {"empty", "", 2, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StringStyle::getShortURLStringWithType(row.url, row.type), row.variant);
  }
}

TEST(StringStyle, OriginalAddressDropsOnlyTheKnownSizeSuffixes) {
  struct Row {
    const char* name;
    const char* url;
    const char* original;
  };
  const Row rows[] = {
      {"size 2", "http://img.example.com/q/a_2.jpg", "http://img.example.com/q/a.jpg"},
      {"size 1", "http://h/a_1.png", "http://h/a.png"},
      {"size 3 with a query", "http://h/a_3.jpg?v=1", "http://h/a.jpg?v=1"},
      {"size 4 is no variant", "http://h/a_4.jpg", "http://h/a_4.jpg"},
      {"the full size already", "http://h/a.jpg", "http://h/a.jpg"},
      {"an escape is kept", "http://h/%E5%9B%BE_2.jpg", "http://h/%E5%9B%BE.jpg"},
      {"not a URL comes back unchanged", "http://h/a b_2.jpg", "http://h/a b_2.jpg"},
      {"empty", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StringStyle::getOringinURLString(row.url), row.original);
  }
  const std::string url = "http://img.example.com/q/a.jpg";
  EXPECT_EQ(StringStyle::getOringinURLString(*StringStyle::getShortURLStringWithType(url, 2)), url);
}

TEST(StringStyle, MaxLengthCutsUtf16UnitsAndAddsDots) {
  struct Row {
    const char* name;
    const char* text;
    std::int64_t maxLength;
    const char* result;
  };
  const Row rows[] = {
      {"exactly ten", "abcdefghij", 10, "abcdefghij"},
      {"eleven", "abcdefghijk", 10, "abcdefghij..."},
      {"Chinese", "一二三四五", 3, "一二三..."},
      {"shorter", "ab", 3, "ab"},
      {"a pair is not split", "ab😀c", 3, "ab..."},
      {"a pair fits whole", "ab😀c", 4, "ab😀..."},
      {"zero", "ab", 0, "..."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StringStyle::stringByMaxLength(row.text, row.maxLength), row.result);
  }
  try {
    (void)StringStyle::stringByMaxLength("ab", -1);
    FAIL() << "a negative length is a programming error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), kRangeException);
  }
}

TEST(StringStyle, ByteLengthIsGb18030AndEntitiesAreReplaced) {
  EXPECT_EQ(StringStyle::getByteLength("abc"), 3);
  EXPECT_EQ(StringStyle::getByteLength("学校"), 4);
  EXPECT_EQ(StringStyle::getByteLength("第1中学"), 7);
  EXPECT_EQ(StringStyle::getByteLength("😀"), 4);
  EXPECT_EQ(StringStyle::getByteLength(""), 0);
  EXPECT_EQ(StringStyle::stringByReplacingHTMLChars("&lt;b&gt; &amp; &#20320;&quot;"), "<b> & 你\"");
}

}  // namespace
}  // namespace kelvo
