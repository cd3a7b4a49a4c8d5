#include "foundation/json/JsonMapLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/json/JsonBaseMap.h"
#include "json/JsonTestSupport.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

using testing::writeScrambledList;

TEST(JsonMapLoader, CompilesAScrambledListAndLeavesOutWhatCompilesToNothing) {
  const std::string path = writeScrambledList(
      "Mapping", Value::parse(R"({"name": "uName", "user": {"@class": "TUser"}, "count": 3, "flags": [1],
                                  "badClass": {"@class": 5}})"));
  Result<JsonMapTable> table = JsonMapLoader().loadJsonMapWithPath(path);
  ASSERT_TRUE(table.ok());
  EXPECT_EQ(table->size(), 2u);
  EXPECT_EQ(table->at("name")->path(), "uName");
  EXPECT_TRUE(table->count("user"));
}

TEST(JsonMapLoader, ReportsAMissingOrWrongList) {
  EXPECT_FALSE(JsonMapLoader().loadJsonMapWithPath(testing::sandboxRoot() + "/absent.plist").ok());
  EXPECT_FALSE(JsonMapLoader().loadJsonMapWithPath(writeScrambledList("Array", Value::parse(R"(["a"])"))).ok());
  const std::string damaged = testing::sandboxRoot() + "/damaged.plist";
  ASSERT_TRUE(Files::writeAtomically(damaged, std::string("not a scrambled list")).ok());
  EXPECT_FALSE(JsonMapLoader().loadJsonMapWithPath(damaged).ok());
}

TEST(JsonMapLoader, AbsentOrNonDictionaryConfigsGiveAnEmptyTable) {
  EXPECT_TRUE(JsonMapLoader().loadDeserializeConfigs(nullptr).empty());
  const Value array = Value::parse(R"(["a"])");
  EXPECT_TRUE(JsonMapLoader().loadDeserializeConfigs(&array).empty());
}

}  // namespace
}  // namespace kelvo
