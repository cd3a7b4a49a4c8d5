#include "foundation/legacy/DataServiceTool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/net/ReachablityManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "service/ServiceTestSupport.h"

namespace kelvo {
namespace {

using testing::HookRecorder;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

class ReachableAdapter : public ReachablityAdapter {
 public:
  NetworkStatus getCurrentNetworkStatus() override { return kNetworkStatusReachableViaWiFi; }
  void startMonitoring(StatusBlock) override {}
  void stopMonitoring() override {}
};

TEST(DataServiceTool, ParsesOlderRepliesIntoCodeDetailToastAndValue) {
  struct Row {
    const char* name;
    std::string body;
    std::optional<std::string> codeKey;
    std::int64_t code;
    std::optional<std::string> detail;
    std::optional<std::string> toast;
    bool value;
  };
  const std::string nested = DataServiceTool::kResultCodeKey;
  const std::string flat = DataServiceTool::kFlatResultCodeKey;
  const std::vector<Row> rows = {
      {"success", R"({"result":{"resultCode":{"code":0,"detail":"好"},"value":{"n":1}}})", nested, 0, "好",
       std::nullopt, true},
      {"code 1 is not accepted", R"({"result":{"resultCode":{"code":1,"detail":"d"}}})", nested, 1, "d",
       std::nullopt, false},
      {"server failure keeps its toast", R"({"result":{"resultCode":{"code":7,"detail":"no"},"toast":"已收藏"}})",
       nested, 7, "no", "已收藏", false},
      {"code as text", R"({"result":{"resultCode":{"code":"0","detail":"d"}}})", nested, -2048, "d", std::nullopt,
       false},
      {"code null", R"({"result":{"resultCode":{"code":null}}})", nested, -2048, std::nullopt, std::nullopt, false},
      {"no code: the detail is still read", R"({"result":{"resultCode":{"detail":"only"}}})", nested, -2048, "only",
       std::nullopt, false},
      {"true counts as 1", R"({"result":{"resultCode":{"code":true}}})", nested, 1, std::nullopt, std::nullopt,
       false},
      {"flat key reads the flat detail", R"({"resultCode":{"code":0,"detail":"flat"},"value":{}})", flat, 0, "flat",
       std::nullopt, true},
      // The nested key never reads the flat detail, and the other way round.
      {"flat reply read with the nested key", R"({"resultCode":{"code":0,"detail":"flat"}})", nested, -2048,
       std::nullopt, std::nullopt, false},
      {"nested detail not read with the flat key",
       R"({"resultCode":{"code":3},"result":{"resultCode":{"detail":"n"}}})",
       flat, 3, std::nullopt, std::nullopt, false},
      {"no key accepts a list", R"([1,2])", std::nullopt, 0, DataServiceTool::kNoCodeKeyDetail, std::nullopt, true},
      {"empty key accepts any reply", R"({"result":{"resultCode":{"code":9}}})", "", 0,
       DataServiceTool::kNoCodeKeyDetail, std::nullopt, true},
      {"empty object", "{}", nested, -2049, ServiceResultObject::kMalformedReplyDetail, std::nullopt, false},
      {"empty list without a key", "[]", std::nullopt, -2049, ServiceResultObject::kMalformedReplyDetail,
       std::nullopt, false},
      {"bare number", "42", std::nullopt, -2049, ServiceResultObject::kMalformedReplyDetail, std::nullopt, false},
      {"not JSON", "<html>502</html>", nested, -2049, ServiceResultObject::kMalformedReplyDetail, std::nullopt,
       false},
      {"truncated", R"({"result":{"resultCode":{"co)", nested, -2049, ServiceResultObject::kMalformedReplyDetail,
       std::nullopt, false},
      {"invalid UTF-8", "{\"result\":{\"toast\":\"\xff\"}}", nested, -2049,
       ServiceResultObject::kMalformedReplyDetail, std::nullopt, false},
      {"no bytes", "", nested, -1024, ServiceResultObject::kNetworkFailureDetail, std::nullopt, false},
  };
  // Each reply is read three ways: from its bytes, shared but parsed here,
  // and shared with the parse made on arrival (when the bytes parse).
  enum class Reading { kBytes, kSharedParsedHere, kSharedParsedBefore };
  HookRecorder hooks;
  for (const auto& row : rows) {
    for (const Reading reading : {Reading::kBytes, Reading::kSharedParsedHere, Reading::kSharedParsedBefore}) {
      SCOPED_TRACE(std::string(row.name) + ", reading " + std::to_string(static_cast<int>(reading)));
      ServiceResultObject result;
      result.toast = "left from before";
      const Bytes data = bytesOf(row.body);
      std::optional<Value> parsed;
      if (reading == Reading::kBytes) {
        parsed = DataServiceTool::resultForJsonData(&data, row.codeKey, true, result);
      } else {
        std::shared_ptr<const Value> before;
        if (reading == Reading::kSharedParsedBefore) {
          auto json = DataServiceTool::dataToJson(data);
          if (!json) continue;
          before = std::make_shared<const Value>(std::move(*json));
        }
        const auto shared = DataServiceTool::resultForJsonData(&data, before, row.codeKey, result);
        if (shared) parsed = *shared;
        if (before) {
          EXPECT_EQ(shared != nullptr, row.value);
          if (shared) {
            EXPECT_EQ(shared.get(), before.get()) << "the reply parsed before is shared, not copied";
          }
        }
      }
      EXPECT_EQ(result.code, row.code);
      EXPECT_EQ(result.detail, row.detail);
      EXPECT_EQ(result.toast, row.toast);
      ASSERT_EQ(parsed.has_value(), row.value);
      if (parsed) {
        EXPECT_EQ(*parsed, Value::parse(row.body));
      }
    }
  }
  // The service base's preprocessor showed these when the replies arrived.
  EXPECT_TRUE(hooks.toasts.empty());
}

TEST(DataServiceTool, NoBytesIsANetworkFailureWhoseCodeFollowsReachability) {
  ServiceResultObject result;
  EXPECT_FALSE(DataServiceTool::resultForJsonData(nullptr, std::nullopt, false, result));
  EXPECT_EQ(result.code, ServiceResultObject::kNoNetwork);

  ReachablityManager::sharedManager()->setAdapter(std::make_shared<ReachableAdapter>());
  EXPECT_FALSE(DataServiceTool::resultForJsonData(nullptr, std::nullopt, false, result));
  EXPECT_EQ(result.code, ServiceResultObject::kNetworkFailure);
  EXPECT_EQ(result.detail, ServiceResultObject::kNetworkFailureDetail);
  ReachablityManager::sharedManager()->setAdapter(nullptr);
}

TEST(DataServiceTool, ReadsTypedValuesAtDottedPaths) {
  const Value json = Value::parse(R"({
    "result": {"value": {"name": "小明", "age": 12, "vip": true, "tags": ["a"], "school": {"id": 3},
                         "gone": null, "zero": 0, "half": 0.5, "count": "5"}},
    "list": [{"x": 1}]
  })");
  // Each reader gives its own kind and nothing for any other.
  EXPECT_EQ(DataServiceTool::stringFromJsonObject(json, "result.value.name"), "小明");
  EXPECT_EQ(DataServiceTool::stringFromJsonObject(json, "result.value.age"), std::nullopt);
  ASSERT_NE(DataServiceTool::numberFromJsonObject(json, "result.value.age"), nullptr);
  EXPECT_EQ(*DataServiceTool::numberFromJsonObject(json, "result.value.age"), 12);
  EXPECT_EQ(DataServiceTool::numberFromJsonObject(json, "result.value.count"), nullptr);
  EXPECT_NE(DataServiceTool::numberFromJsonObject(json, "result.value.vip"), nullptr);
  EXPECT_NE(DataServiceTool::arrayFromJsonObject(json, "result.value.tags"), nullptr);
  EXPECT_EQ(DataServiceTool::arrayFromJsonObject(json, "result.value.school"), nullptr);
  EXPECT_NE(DataServiceTool::objectFromJsonObject(json, "result.value.school"), nullptr);
  EXPECT_EQ(DataServiceTool::objectFromJsonObject(json, "result.value.tags"), nullptr);
  EXPECT_EQ(DataServiceTool::setFromJsonObject(json, "result.value.tags"), nullptr);

  struct Row {
    const char* name;
    const char* path;
    bool found;
  };
  const std::vector<Row> paths = {
      {"a number", "result.value.age", true},
      {"JSON null is nothing", "result.value.gone", false},
      {"a step past JSON null", "result.value.gone.id", false},
      {"a missing step", "result.nothing.id", false},
      {"a step into a list", "list.0.x", false},
      {"a step into text", "result.value.name.length", false},
  };
  for (const auto& row : paths) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DataServiceTool::valueForKey(json, row.path) != nullptr, row.found);
    EXPECT_EQ(DataServiceTool::idFromJsonObject(json, row.path) != nullptr, row.found);
  }
  EXPECT_EQ(DataServiceTool::valueForKey(json, ""), &json);

  EXPECT_TRUE(DataServiceTool::booleanFromJsonObject(json, "result.value.vip"));
  EXPECT_TRUE(DataServiceTool::booleanFromJsonObject(json, "result.value.half"));
  EXPECT_FALSE(DataServiceTool::booleanFromJsonObject(json, "result.value.zero"));
  // Text is not a number, whatever it says.
  EXPECT_FALSE(DataServiceTool::booleanFromJsonObject(json, "result.value.count"));
  EXPECT_FALSE(DataServiceTool::booleanFromJsonObject(json, "result.value.gone"));
}

TEST(DataServiceTool, ResultCodeIsMinus2048UnlessANumberIsThere) {
  struct Row {
    const char* name;
    const char* json;
    std::int64_t code;
  };
  const std::vector<Row> rows = {
      {"zero", R"({"c":{"code":0}})", 0},
      {"version too low", R"({"c":{"code":-80}})", -80},
      {"fraction cut toward zero", R"({"c":{"code":-2.9}})", -2},
      {"false", R"({"c":{"code":false}})", 0},
      {"too large saturates", R"({"c":{"code":1e30}})", std::numeric_limits<std::int64_t>::max()},
      {"text", R"({"c":{"code":"0"}})", -2048},
      {"null", R"({"c":{"code":null}})", -2048},
      {"a dictionary", R"({"c":{"code":{"v":1}}})", -2048},
      {"missing", R"({"c":{}})", -2048},
      {"parent not a dictionary", R"({"c":[0]})", -2048},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DataServiceTool::getResultCode(Value::parse(row.json), "c.code"), row.code);
  }
}

TEST(DataServiceTool, NullAndNothingTradePlaces) {
  const Value null;
  const Value text = "x";
  EXPECT_EQ(DataServiceTool::idFromObject(&null), nullptr);
  EXPECT_EQ(DataServiceTool::idFromObject(nullptr), nullptr);
  EXPECT_EQ(DataServiceTool::idFromObject(&text), &text);
  EXPECT_TRUE(DataServiceTool::objectFromId(nullptr).is_null());
  EXPECT_EQ(DataServiceTool::objectFromId(&text), text);
  EXPECT_EQ(DataServiceTool::stringFromObject(&text), "x");
  EXPECT_EQ(DataServiceTool::stringFromObject(&null), std::nullopt);
  EXPECT_EQ(DataServiceTool::numberFromObject(&text), nullptr);
}

TEST(DataServiceTool, ConvertsJsonOnlyForListsAndDictionaries) {
  auto parsed = DataServiceTool::dataToJson(bytesOf(R"({"a":[1,"x"]})"));
  ASSERT_TRUE(parsed.has_value());
  auto written = DataServiceTool::jsonToData(*parsed);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(std::string(written->begin(), written->end()), R"({"a":[1,"x"]})");

  struct Row {
    const char* name;
    std::string bytes;
  };
  for (const Row& row : std::vector<Row>{{"bare text", R"("x")"}, {"not JSON", "{a:1}"}, {"nothing", ""}}) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(DataServiceTool::dataToJson(bytesOf(row.bytes)).has_value());
  }
  EXPECT_FALSE(DataServiceTool::jsonToData(Value("text")).has_value());
  EXPECT_FALSE(DataServiceTool::jsonToData(Value{{"n", std::numeric_limits<double>::quiet_NaN()}}).has_value());
  EXPECT_FALSE(DataServiceTool::jsonToData(Value{{"bad", std::string("\xff")}}).has_value());
}

TEST(DataServiceTool, DatesUseTheFixedPatternInTheDeviceZone) {
  // Before the formatter is first made, which reads the device zone.
  setenv("TZ", "Asia/Shanghai", 1);
  // 2024-01-05 00:30:00 UTC.
  constexpr double kDate = 1704414600;
  EXPECT_EQ(DataServiceTool::dateToString(kDate), "2024-01-05 08:30:00");
  EXPECT_EQ(DataServiceTool::stringToDate(std::string("2024-01-05 08:30:00")), kDate);
  for (const char* bad : {"2024-02-30 00:00:00", "2024-01-05", "2024-01-05 08:30:00 trailing", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(DataServiceTool::stringToDate(std::string(bad)), std::nullopt);
  }
  EXPECT_EQ(DataServiceTool::stringToDate(std::nullopt), std::nullopt);
  EXPECT_EQ(DataServiceTool::dateToString(std::nullopt), std::nullopt);
}

TEST(DataServiceTool, EscapesTextsForUrlsAndParameterValues) {
  struct Row {
    const char* name;
    std::string text;
    std::string url;
    std::string parameter;
  };
  const std::vector<Row> rows = {
      {"the delimiters of a query", "a&b=c", "a&b=c", "a%26b%3Dc"},
      {"a whole URL keeps its syntax", "http://h/p?q=1#f", "http://h/p?q=1#f", "http%3A%2F%2Fh%2Fp?q%3D1%23f"},
      {"space and Chinese", "数学 题", "%E6%95%B0%E5%AD%A6%20%E9%A2%98", "%E6%95%B0%E5%AD%A6%20%E9%A2%98"},
      {"a bare percent", "100%", "100%25", "100%25"},
      {"characters no URL holds", "<a|b>\"{}^`\\", "%3Ca%7Cb%3E%22%7B%7D%5E%60%5C", "%3Ca%7Cb%3E%22%7B%7D%5E%60%5C"},
      {"the rest of the parameter set", "!*'();:@+$,[]", "!*'();:@+$,[]", "%21%2A%27%28%29%3B%3A%40%2B%24%2C%5B%5D"},
      {"unreserved characters stay", "aZ09-._~", "aZ09-._~", "aZ09-._~"},
      {"a control character", "a\nb", "a%0Ab", "a%0Ab"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DataServiceTool::getUrlString(row.text), row.url);
    EXPECT_EQ(DataServiceTool::getParameterEncodedString(row.text), row.parameter);
  }
  EXPECT_EQ(DataServiceTool::getParameterEncodedString(std::nullopt), "");
}

}  // namespace
}  // namespace kelvo
