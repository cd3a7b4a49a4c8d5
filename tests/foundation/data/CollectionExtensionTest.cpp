#include "foundation/data/CollectionExtension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

namespace kelvo {
namespace {
namespace collection_extension_test {

TEST(CollectionExtension, JsonReadersReturnWhicheverContainerTheTextHolds) {
  auto list = CollectionExtension::dictionaryWithJSONString(R"([1, {"a": "b"}])");
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, Value::parse(R"([1, {"a": "b"}])"));
  auto dictionary = CollectionExtension::arrayWithJSONString(R"({"z": 1, "a": 2})");
  ASSERT_TRUE(dictionary);
  EXPECT_EQ(dictionary->begin().key(), "z");  // insertion order kept

  const std::string text = R"({"title": "题目"})";
  auto fromBytes = CollectionExtension::dictionaryWithJSONData(Bytes(text.begin(), text.end()));
  ASSERT_TRUE(fromBytes);
  EXPECT_EQ((*fromBytes)["title"], "题目");
}

TEST(CollectionExtension, JsonReadersRefuseWhatIsNotAContainer) {
  struct Row {
    const char* name;
    std::string text;
  };
  const std::vector<Row> rows = {
      {"malformed", R"({"a": )"},
      {"empty", ""},
      {"bare number", "42"},
      {"bare text", R"("text")"},
      {"null", "null"},
      {"not UTF-8 inside a string", std::string("[\"\xFF\"]")},
      {"trailing garbage", R"({"a": 1} x)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto parsed = CollectionExtension::dictionaryWithJSONString(row.text);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().code, CollectionExtension::kInvalidJson);
    EXPECT_FALSE(CollectionExtension::arrayWithJSONData(Bytes(row.text.begin(), row.text.end())));
  }
}

TEST(CollectionExtension, JsonStringIsPrettyPrintedAndReadsBack) {
  const Value dictionary = Value::parse(R"({"code": 0})");
  auto text = CollectionExtension::jsonString(dictionary);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find('\n'), std::string::npos);  // one key still spans several lines
  EXPECT_EQ(*CollectionExtension::dictionaryWithJSONString(*text), dictionary);
  auto data = CollectionExtension::jsonData(dictionary);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->begin(), data->end()), *text);
}

TEST(CollectionExtension, JsonWritersRefuseWhatHasNoJsonForm) {
  struct Row {
    const char* name;
    Value value;
  };
  const std::vector<Row> rows = {
      {"a bare number", Value(3)},
      {"a bare text", Value("text")},
      {"data inside", Value{{"blob", Value::binary({1, 2, 3})}}},
      {"not a number inside", Value::array({1.0, std::nan("")})},
      {"text that is not UTF-8", Value::array({std::string("\xC3")})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto text = CollectionExtension::jsonString(row.value);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().code, CollectionExtension::kNotWritableAsJson);
    EXPECT_FALSE(CollectionExtension::jsonData(row.value));
  }
}

TEST(CollectionExtension, PropertyListBytesInEitherFormat) {
  const Value list = Value::parse(R"([{"name": "题目", "count": 3}, true])");
  auto xml = CollectionExtension::dataWithContentsOfPlist(list);
  ASSERT_TRUE(xml);
  EXPECT_EQ(std::string(xml->begin(), xml->begin() + 5), "<?xml");
  auto binary = PropertyList::write(list, PropertyList::Format::Binary);
  ASSERT_TRUE(binary);

  for (const Bytes& bytes : {*xml, *binary}) {
    auto read = CollectionExtension::arrayWithContentsOfData(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, list);
    auto wrongKind = CollectionExtension::dictionaryWithContentsOfData(bytes);
    ASSERT_FALSE(wrongKind);
    EXPECT_EQ(wrongKind.error().code, CollectionExtension::kNotADictionary);
  }
  Bytes truncated(xml->begin(), xml->begin() + static_cast<std::ptrdiff_t>(xml->size() / 2));
  EXPECT_FALSE(CollectionExtension::arrayWithContentsOfData(truncated));
}

TEST(CollectionExtension, PlistWriterRefusesAValueWithNoPlistForm) {
  ::testing::internal::CaptureStderr();
  auto bytes = CollectionExtension::dataWithContentsOfPlist(Value::array({nullptr}));
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(bytes);
  EXPECT_FALSE(log.empty());  // the reason goes to the system log
}

}  // namespace collection_extension_test
}  // namespace
}  // namespace kelvo
