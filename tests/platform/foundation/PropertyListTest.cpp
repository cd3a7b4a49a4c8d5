#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {

using PropertyList::Format;

// nlohmann's == treats 1 and 1.0 and true-ish numbers alike; a round trip
// must also keep each value's kind.
void expectSameKinds(const Value& got, const Value& want, const std::string& where = "root") {
  SCOPED_TRACE(where);
  ASSERT_EQ(got.type(), want.type()) << got.dump() << " vs " << want.dump();
  if (want.is_object()) {
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [key, item] : want.items()) {
      ASSERT_TRUE(got.contains(key)) << key;
      expectSameKinds(got.at(key), item, where + "/" + key);
    }
  } else if (want.is_array()) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      expectSameKinds(got.at(i), want.at(i), where + "/" + std::to_string(i));
    }
  } else {
    EXPECT_EQ(got, want);
  }
}

Value sample(bool fractionalDates) {
  Value v = Value::object();
  v["name"] = "Kelvo";
  v["chinese"] = "作业帮助 – “引号”";
  v["emoji"] = "smile 😀 and e\u0301";
  v["empty"] = "";
  v["zero"] = std::int64_t{0};
  v["negative"] = std::int64_t{-42};
  v["int64 min"] = std::numeric_limits<std::int64_t>::min();
  v["int64 max"] = std::numeric_limits<std::int64_t>::max();
  v["uint64 max"] = std::numeric_limits<std::uint64_t>::max();
  v["real"] = 0.1;
  v["whole real"] = 3.0;
  v["tiny"] = -1.5e-300;
  v["yes"] = true;
  v["no"] = false;
  v["data"] = Value::binary(Bytes{0, 1, 2, 0, 255, '<', '&'});
  v["empty data"] = Value::binary(Bytes{});
  // Before 1970, before 2001, a recent one and the 2001 epoch itself.
  // Fifteen or more keys, items or characters take the long length form.
  v["很长的中文键名用来检查十五个以上字符"] = Value::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  v["dates"] = Value::array({PropertyList::makeDate(fractionalDates ? -86400.75 : -86400.0),
                             PropertyList::makeDate(fractionalDates ? 978307199.5 : 978307199.0),
                             PropertyList::makeDate(fractionalDates ? 1700000000.125 : 1700000000.0),
                             PropertyList::makeDate(978307200.0)});
  v["nested"] = {{"list", Value::array({1, "two", Value::array({3.5, Value::object()}), Value::array()})},
                 {"inner", {{"deeper", {{"flag", true}}}}}};
  return v;
}

TEST(PropertyList, BothFormatsRoundTripEveryKindOfValue) {
  struct Row {
    const char* name;
    Format format;
    bool fractionalDates;  // XML keeps whole seconds only
  };
  const Row rows[] = {{"xml", Format::Xml, false}, {"binary", Format::Binary, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Value original = sample(row.fractionalDates);
    auto bytes = PropertyList::write(original, row.format);
    ASSERT_TRUE(bytes.ok()) << bytes.error().description;
    auto back = PropertyList::read(*bytes);
    ASSERT_TRUE(back.ok()) << back.error().description;
    expectSameKinds(*back, original);
    // Keys come back in the order they were written.
    EXPECT_EQ(back->begin().key(), "name");
  }
}

TEST(PropertyList, WritesTheFormatItIsAskedFor) {
  auto xml = PropertyList::write(Value{{"a", 1}}, Format::Xml);
  auto binary = PropertyList::write(Value{{"a", 1}}, Format::Binary);
  ASSERT_TRUE(xml.ok() && binary.ok());
  const std::string xmlText(xml->begin(), xml->end());
  EXPECT_NE(xmlText.find("<key>a</key>"), std::string::npos) << xmlText;
  EXPECT_EQ(std::string(binary->begin(), binary->begin() + 8), "bplist00");
}

TEST(PropertyList, ReadsAHandWrittenXmlList) {
  const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>count</key><integer>-3</integer>
  <key>huge</key><integer>18446744073709551615</integer>
  <key>ratio</key><real>2.5</real>
  <key>when</key><date>2001-01-01T00:00:10Z</date>
  <key>blob</key><data>AAEC/w==</data>
  <key>on</key><true/>
  <key>text</key><string>a &amp; b &lt;c&gt; &#x4E2D;</string>
  <key>list</key><array><integer>1</integer><dict/></array>
</dict>
</plist>
)";
  auto v = PropertyList::read(std::string_view(xml));
  ASSERT_TRUE(v.ok()) << v.error().description;
  EXPECT_TRUE((*v)["count"].is_number_integer());
  EXPECT_EQ((*v)["count"].get<std::int64_t>(), -3);
  EXPECT_TRUE((*v)["huge"].is_number_unsigned());
  EXPECT_EQ((*v)["huge"].get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_TRUE((*v)["ratio"].is_number_float());
  ASSERT_TRUE(PropertyList::isDate((*v)["when"]));
  EXPECT_DOUBLE_EQ(PropertyList::dateSeconds((*v)["when"]), 978307210.0);
  ASSERT_TRUE((*v)["blob"].is_binary());
  EXPECT_EQ(Bytes((*v)["blob"].get_binary()), (Bytes{0, 1, 2, 255}));
  EXPECT_EQ((*v)["on"], true);
  EXPECT_EQ((*v)["text"], "a & b <c> 中");
  EXPECT_EQ((*v)["list"], Value::array({1, Value::object()}));
}

// A small binary list built byte by byte from its encoded objects; object 0
// is the top. References inside the objects are one byte wide.
std::string binaryObjects(const std::vector<std::string>& objects) {
  std::string s = "bplist00";
  std::string offsets;
  for (const std::string& object : objects) {
    offsets.push_back(static_cast<char>(s.size()));
    s += object;
  }
  const auto table = static_cast<char>(s.size());
  s += offsets;
  s.append(6, '\0');
  s.push_back(1);  // offset size
  s.push_back(1);  // reference size
  s.append(7, '\0'), s.push_back(static_cast<char>(objects.size()));
  s.append(8, '\0');  // the top object is 0
  s.append(7, '\0'), s.push_back(table);
  return s;
}

TEST(PropertyList, ReadsBinaryDatesJustBeforeTheEpochExactly) {
  // Half a second before 2001-01-01: the library splits this into whole
  // seconds and a microsecond part that loses its sign.
  const std::string minusHalf("\x33\xBF\xE0\x00\x00\x00\x00\x00\x00", 9);
  auto v = PropertyList::read(binaryObjects({minusHalf}));
  ASSERT_TRUE(v.ok()) << v.error().description;
  ASSERT_TRUE(PropertyList::isDate(*v));
  EXPECT_DOUBLE_EQ(PropertyList::dateSeconds(*v), 978307199.5);
}

// A binary list of arrays only: children[i] lists the objects array i holds.
std::string binaryArrays(const std::vector<std::vector<std::uint32_t>>& children) {
  auto be = [](std::string& s, std::uint64_t v, int width) {
    for (int i = width - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  std::string s = "bplist00";
  std::vector<std::uint64_t> offsets;
  for (const auto& refs : children) {
    offsets.push_back(s.size());
    s.push_back(static_cast<char>(0xA0 | refs.size()));
    for (std::uint32_t r : refs) be(s, r, 4);
  }
  const std::uint64_t table = s.size();
  for (std::uint64_t o : offsets) be(s, o, 4);
  s.append(6, '\0');
  s.push_back(4);
  s.push_back(4);
  be(s, children.size(), 8);
  be(s, 0, 8);
  be(s, table, 8);
  return s;
}

std::vector<std::vector<std::uint32_t>> chain(std::uint32_t length, std::uint32_t copies) {
  std::vector<std::vector<std::uint32_t>> children(length);
  for (std::uint32_t i = 0; i + 1 < length; ++i) children[i].assign(copies, i + 1);
  return children;
}

TEST(PropertyList, DamagedInputIsAnErrorNotACrash) {
  const Value original = sample(true);
  const Bytes xml = *PropertyList::write(original, Format::Xml);
  const Bytes binary = *PropertyList::write(original, Format::Binary);
  auto cut = [](const Bytes& b, std::size_t keep) { return std::string(b.begin(), b.begin() + keep); };
  std::string badTrailer(binary.begin(), binary.end());
  badTrailer[badTrailer.size() - 8] = '\x7F';  // offset table far past the end

  struct Row {
    const char* name;
    std::string input;
    long code;
  };
  const Row rows[] = {
      {"empty", "", PropertyList::kCorrupt},
      {"plain text", "hello, world", PropertyList::kCorrupt},
      {"json", R"({"a": 1})", PropertyList::kCorrupt},
      {"xml cut in half", cut(xml, xml.size() / 2), PropertyList::kCorrupt},
      {"xml cut in a tag", cut(xml, 200), PropertyList::kCorrupt},
      {"xml with an unclosed string", "<plist><string>abc</plist>", PropertyList::kCorrupt},
      {"binary header only", "bplist00", PropertyList::kCorrupt},
      {"binary of another version", "bplist15" + std::string(40, '\0'), PropertyList::kCorrupt},
      {"binary cut in half", cut(binary, binary.size() / 2), PropertyList::kCorrupt},
      {"binary missing its last byte", cut(binary, binary.size() - 1), PropertyList::kCorrupt},
      {"binary with a damaged trailer", badTrailer, PropertyList::kCorrupt},
      {"binary array holding itself", binaryArrays({{0}}), PropertyList::kCorrupt},
      {"binary array referring past the end", binaryArrays({{5}}), PropertyList::kCorrupt},
      // The library aborts the process when asked for such a key.
      {"binary key holding a NUL",
       binaryObjects({"\xD1\x01\x02", std::string("\x62\x00\x61\x00\x00", 5), "\x51v"}),
       PropertyList::kCorrupt},
      // "ASCII" text with bytes above 127 could never be written back.
      {"binary text that is not UTF-8", binaryObjects({"\xA1\x01", "\x53" "a\x8C" "b"}),
       PropertyList::kCorrupt},
      {"binary key that is not UTF-8", binaryObjects({"\xD1\x01\x02", "\x52k\xFF", "\x51v"}),
       PropertyList::kCorrupt},
      {"xml nested far too deep",
       "<plist>" + [] { std::string s; for (int i = 0; i < 100000; ++i) s += "<array>"; return s; }(),
       PropertyList::kTooComplex},
      {"binary nested far too deep", binaryArrays(chain(100000, 1)), PropertyList::kTooComplex},
      // 2^40 arrays once every shared reference is copied out.
      {"binary sharing one object exponentially", binaryArrays(chain(40, 2)), PropertyList::kTooComplex},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto v = PropertyList::read(std::string_view(row.input));
    ASSERT_FALSE(v.ok()) << v->dump();
    EXPECT_EQ(v.error().domain, PropertyList::kErrorDomain);
    EXPECT_EQ(v.error().code, row.code) << v.error().description;
  }
}

TEST(PropertyList, ModestNestingAndSharingAreStillRead) {
  auto nested = PropertyList::read(binaryArrays(chain(200, 1)));
  ASSERT_TRUE(nested.ok()) << nested.error().description;
  const Value* inner = &*nested;
  int depth = 1;
  while (!inner->empty()) inner = &(*inner)[0], ++depth;
  EXPECT_EQ(depth, 200);

  auto shared = PropertyList::read(binaryArrays(chain(6, 3)));
  ASSERT_TRUE(shared.ok()) << shared.error().description;
  EXPECT_EQ((*shared)[2][1][0][2][1], Value::array());
}

TEST(PropertyList, ValuesWithoutAPropertyListFormAreRefused) {
  Value deep = Value::array();
  Value* innermost = &deep;
  for (int i = 0; i < 1000; ++i) innermost = &innermost->emplace_back(Value::array());
  struct Row {
    const char* name;
    Value value;
    long code;
  };
  const Row rows[] = {
      {"null", Value(), PropertyList::kUnsupported},
      {"null inside a dictionary", Value{{"a", Value::array({1, nullptr})}}, PropertyList::kUnsupported},
      {"NUL inside a string", Value(std::string("a\0b", 3)), PropertyList::kUnsupported},
      {"NUL inside a key", Value{{std::string("k\0", 2), 1}}, PropertyList::kUnsupported},
      {"date that is not a number", PropertyList::makeDate(std::numeric_limits<double>::infinity()),
       PropertyList::kUnsupported},
      {"nested too deep", deep, PropertyList::kTooComplex},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (Format format : {Format::Xml, Format::Binary}) {
      auto written = PropertyList::write(row.value, format);
      ASSERT_FALSE(written.ok());
      EXPECT_EQ(written.error().code, row.code);
      // The check without the bytes refuses the same, for the same reason.
      auto checked = PropertyList::check(row.value, format);
      ASSERT_FALSE(checked.ok());
      EXPECT_EQ(checked.error().code, row.code);
    }
  }
  // A date XML cannot spell is refused by the check of XML alone.
  const Value farDate = PropertyList::makeDate(4e11);
  EXPECT_FALSE(PropertyList::write(farDate, Format::Xml).ok());
  EXPECT_FALSE(PropertyList::check(farDate, Format::Xml).ok());
  EXPECT_TRUE(PropertyList::check(farDate, Format::Binary).ok());
  EXPECT_TRUE(PropertyList::check(Value{{"a", Value::array({1, "two", 3.5, true})}}).ok());
}

TEST(PropertyList, DatesOutsideThe32BitRangeRoundTrip) {
  struct Row {
    const char* name;
    double seconds;
    bool xml;  // an XML list spells years 1 to 9999 only
  };
  const Row rows[] = {
      {"2069-01-20, just past 32-bit seconds from 2001", 3126830400.0, true},
      {"2100-01-01, a long-lived cookie", 4102444800.0, true},
      {"1800-01-01", -5364662400.0, true},
      {"9999-12-31 23:59:59", 253402300799.0, true},
      {"the year 33658, which a binary list can hold", 1e12, false},
      {"far before the year 1", -1e15, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Value original{{"expires", PropertyList::makeDate(row.seconds)}};
    for (Format format : {Format::Xml, Format::Binary}) {
      auto bytes = PropertyList::write(original, format);
      if (format == Format::Xml && !row.xml) {
        ASSERT_FALSE(bytes.ok());
        EXPECT_EQ(bytes.error().code, PropertyList::kUnsupported);
        continue;
      }
      ASSERT_TRUE(bytes.ok()) << bytes.error().description;
      auto back = PropertyList::read(*bytes);
      ASSERT_TRUE(back.ok()) << back.error().description;
      EXPECT_EQ(PropertyList::dateSeconds((*back)["expires"]), row.seconds);
    }
  }
}

TEST(PropertyList, WriteFileAndReadFileMeetOnDisk) {
  const std::string path = Sandbox::tmpPath() + "/lists/one.plist";
  const Value original = sample(true);
  ASSERT_TRUE(PropertyList::writeFile(path, original, Format::Binary).ok());
  auto back = PropertyList::readFile(path);
  ASSERT_TRUE(back.ok()) << back.error().description;
  expectSameKinds(*back, original);

  auto missing = PropertyList::readFile(Sandbox::tmpPath() + "/lists/none.plist");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().description.find("none.plist"), std::string::npos);
}

TEST(PropertyList, OnlyASingleNumericNSDateKeyMakesADate) {
  struct Row {
    const char* name;
    Value value;
    bool isDate;
  };
  const Row rows[] = {
      {"made date", PropertyList::makeDate(12.5), true},
      {"integer seconds", Value{{"NSDate", 12}}, true},
      {"a second key", Value{{"NSDate", 12}, {"other", 1}}, false},
      {"text seconds", Value{{"NSDate", "12"}}, false},
      {"other key", Value{{"date", 12}}, false},
      {"number", Value(12), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PropertyList::isDate(row.value), row.isDate);
  }
  EXPECT_EQ(PropertyList::dateSeconds(Value{{"date", 12}}), 0.0);
}

}  // namespace
}  // namespace kelvo
