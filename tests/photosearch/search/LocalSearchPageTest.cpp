// The search page's parameter object, picture saving rule and link items.
#include "photosearch/search/LocalSearchPage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace kelvo {
namespace {

// Every value comes out as a JSON string, numbers included, in the declared key order; the
// trailing newline of searchKey is not in the parsed value.
TEST(LocalSearchPage, ParametersAreTextValuesInTheirOrder) {
  LocalSearchPage::Parameters parameters;
  parameters.searchKey = "求\"x\"的值\n";
  parameters.isSaveFlow = 0;
  parameters.searchAgent = "Kelvo/1.0";
  parameters.searchGradeId = 3;
  parameters.searchSubjectId = 2;
  parameters.searchFrom = 1;
  const Value object = Value::parse(LocalSearchPage::parametersJson(parameters));
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) {
    keys.push_back(key);
    EXPECT_TRUE(value.is_string()) << key;
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"searchKey", "isSaveFlow", "searchAgent", "searchGradeId",
                                            "searchSubjectId", "searchFrom"}));
  EXPECT_EQ(object["searchKey"], "求\"x\"的值");
  EXPECT_EQ(object["isSaveFlow"], "0");
  EXPECT_EQ(object["searchGradeId"], "3");
  EXPECT_EQ(object["searchSubjectId"], "2");
  EXPECT_EQ(object["searchFrom"], "1");
}

TEST(LocalSearchPage, AQuoteInTheTextCannotAddKeys) {
  LocalSearchPage::Parameters parameters;
  // The quotes stay inside the searchKey value and cannot add or override a key.
  parameters.searchKey = "a\",\"searchFrom\":\"9";
  const Value object = Value::parse(LocalSearchPage::parametersJson(parameters));
  EXPECT_EQ(object["searchKey"], "a\",\"searchFrom\":\"9");
  // searchFrom keeps its default "0" and there are still 6 keys.
  EXPECT_EQ(object["searchFrom"], "0");
  EXPECT_EQ(object.size(), 6u);
}

TEST(LocalSearchPage, PicturesAreSparedByImageModeAndWifi) {
  struct Row {
    int mode;
    bool wifi;
    int isSaveFlow;
  };
  const std::vector<Row> rows = {
      {1, false, 1}, {1, true, 0}, {2, false, 1}, {2, true, 1}, {3, false, 0}, {3, true, 0}, {0, true, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("mode " + std::to_string(row.mode) + (row.wifi ? " on Wi-Fi" : " off Wi-Fi"));
    EXPECT_EQ(LocalSearchPage::isSaveFlow(row.mode, row.wifi), row.isSaveFlow);
  }
}

TEST(LocalSearchPage, LinksSplitAtAmpersandsWithTheCommandFirst) {
  struct Row {
    const char* url;
    std::optional<std::vector<std::string>> items;
  };
  const std::vector<Row> rows = {
      {"kx://forwardSys&S1024&3", std::vector<std::string>{"forwardSys", "S1024", "3"}},
      {"kx://loadmoreFinish", std::vector<std::string>{"loadmoreFinish"}},
      // The page-link grammar of other pages is not this page's.
      {"kx://forwardUser#_#52001", std::vector<std::string>{"forwardUser#_#52001"}},
      {"http://127.0.0.1/a?b=1&c=2", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.url);
    EXPECT_EQ(LocalSearchPage::linkItems(row.url), row.items);
  }
}

TEST(LocalSearchPage, ItemsDecodePlusAsBlankAndRefuseBrokenEscapes) {
  // Plus decodes to a blank and %2B to a literal plus.
  EXPECT_EQ(LocalSearchPage::decodeItem("a+b%E4%B8%AD%2B"), "a b中+");
  // A broken percent escape gives no value at all.
  EXPECT_EQ(LocalSearchPage::decodeItem("%zz"), std::nullopt);
}

TEST(LocalSearchPage, ErrorMessagesDecodeEscapesOnly) {
  struct Row {
    const char* item;
    std::optional<std::string> message;
  };
  const Row rows[] = {
      {"1+1%3D2", "1+1=2"},
      {"1%2B1", "1+1"},
      {"%E7%A8%8D%E5%90%8E%20%E5%86%8D%E8%AF%95", "稍后 再试"},
      {"%zz", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.item);
    EXPECT_EQ(LocalSearchPage::decodeMessage(row.item), row.message);
  }
}

}  // namespace
}  // namespace kelvo
