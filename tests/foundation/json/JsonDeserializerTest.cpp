#include "foundation/json/JsonDeserializer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/json/JsonCiteMap.h"
#include "foundation/json/JsonDeserializeContext.h"
#include "foundation/json/JsonMapLoader.h"
#include "json/JsonTestSupport.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

using testing::describe;
using testing::TGrade;
using testing::TUser;
using testing::writeScrambledList;

// A deserializer holding `configs` (a JSON text: name -> configuration).
std::shared_ptr<JsonDeserializer> deserializerWith(const char* configs) {
  testing::registerJsonTestModels();
  auto deserializer = std::make_shared<JsonDeserializer>();
  deserializer->loadDeserializeConfigsForTesting(Value::parse(configs));
  return deserializer;
}

// Compares JSON regardless of the order of dictionary keys.
nlohmann::json canonical(const Value& value) { return nlohmann::json::parse(value.dump()); }

// Arguments made of JSON values only; nullptr text for none.
JsonMappedValue jsonArguments(const char* text) {
  if (!text) return {};
  JsonMappedValue arguments = JsonMappedValue::dictionary();
  const Value parsed = Value::parse(text);
  for (const auto& [key, value] : parsed.items()) arguments.set(key, JsonMappedValue(value));
  return arguments;
}

struct MappingRow {
  const char* name;
  const char* configs;    // the configuration "m" is the one mapped
  const char* json;       // the reply
  const char* arguments;  // JSON dictionary of arguments, or nullptr
  const char* expected;   // describe() of the result; null for nothing
};

const MappingRow kMappingRows[] = {
    // Key paths.
    {"key path into nested dictionaries", R"j({"m": "a.b"})j", R"j({"a": {"b": 5}})j", nullptr, "5"},
    {"key path through a number gives nothing", R"j({"m": "a.b"})j", R"j({"a": 5})j", nullptr, "null"},
    {"key path through an array gives nothing", R"j({"m": "a.b"})j", R"j({"a": [{"b": 1}]})j", nullptr, "null"},
    {"key path through a null gives nothing", R"j({"m": "a.b"})j", R"j({"a": null})j", nullptr, "null"},
    {"key path to a missing key gives nothing", R"j({"m": "a.c"})j", R"j({"a": {"b": 1}})j", nullptr, "null"},
    {"key path to an array passes it unmapped", R"j({"m": "list"})j", R"j({"list": [1, 2]})j", nullptr, "[1, 2]"},
    {"key path to a dictionary gives the dictionary", R"j({"m": "a"})j", R"j({"a": {"b": [1]}})j", nullptr,
     R"j({"b": [1]})j"},
    {"key path on an array reply gives nothing", R"j({"m": "a"})j", R"j([{"a": 1}])j", nullptr, "null"},
    {"key path keeps a boolean", R"j({"m": "f"})j", R"j({"f": false})j", nullptr, "false"},

    // Constants.
    {"quoted constant", R"j({"m": "@\"ok\""})j", "{}", nullptr, R"j("ok")j"},
    {"empty quoted constant", R"j({"m": "@\"\""})j", "{}", nullptr, R"j("")j"},
    {"quoted constant keeps inner quotes", R"j({"m": "@\"a\"b\""})j", "{}", nullptr, R"j("a\"b")j"},
    {"number constant", R"j({"m": "@(12)"})j", "{}", nullptr, "12"},
    {"negative number constant with trailing text", R"j({"m": "@( -7px)"})j", "{}", nullptr, "-7"},
    {"number constant without digits is 0", R"j({"m": "@(x)"})j", "{}", nullptr, "0"},
    {"number constant saturates at 32 bits", R"j({"m": "@(99999999999)"})j", "{}", nullptr, "2147483647"},
    {"unquoted constant gives nothing", R"j({"m": "@x1"})j", "{}", nullptr, "null"},
    {"at sign alone gives nothing", R"j({"m": "@"})j", "{}", nullptr, "null"},
    {"at sign and one quote gives nothing", R"j({"m": "@\""})j", "{}", nullptr, "null"},
    {"constant ignores the reply", R"j({"m": "@(1)"})j", R"j({"m": 2})j", nullptr, "1"},

    // Arguments.
    {"argument by name", R"j({"m": "$cateId"})j", "{}", R"j({"cateId": 5})j", "5"},
    {"argument by key path", R"j({"m": "$filter.grade"})j", "{}", R"j({"filter": {"grade": 3}})j", "3"},
    {"missing argument gives nothing", R"j({"m": "$other"})j", "{}", R"j({"cateId": 5})j", "null"},
    {"argument without arguments gives nothing", R"j({"m": "$cateId"})j", "{}", nullptr, "null"},
    {"dollar alone gives the arguments", R"j({"m": "$"})j", "{}", R"j({"cateId": 5})j",
     R"j({"@dictionary": {"cateId": 5}})j"},

    // References.
    {"reference maps the current value", R"j({"m": "#inner", "inner": "a.b"})j", R"j({"a": {"b": 5}})j", nullptr, "5"},
    {"references chain", R"j({"m": "#x", "x": "#y", "y": "@(4)"})j", "{}", nullptr, "4"},
    {"reference inside an entry sees the narrowed value",
     R"j({"m": {"@class": "TUser", "@path": "result.value", "name": "#nameOf"}, "nameOf": "uName"})j",
     R"j({"result": {"value": {"uName": "Ann"}}})j", nullptr, R"j({"@class": "TUser", "name": "Ann"})j"},
    {"reference to an object entry fills a property",
     R"j({"m": {"@class": "TUser", "grade": "#grade"}, "grade": {"@class": "TGrade", "level": "lv"}})j",
     R"j({"lv": 4})j", nullptr, R"j({"@class": "TUser", "grade": {"@class": "TGrade", "level": 4}})j"},

    // Object entries.
    {"array of objects, a missing key leaves the property unset",
     R"j({"m": {"@class": "TUser", "@path": "result.value.users", "name": "uName", "level": "lv"}})j",
     R"j({"result": {"value": {"users": [{"uName": "Ann", "lv": 3}, {"lv": 5}]}}})j", nullptr,
     R"j([{"@class": "TUser", "name": "Ann", "level": 3}, {"@class": "TUser", "level": 5}])j"},
    {"single dictionary gives one object", R"j({"m": {"@class": "TUser", "@path": "u", "name": "n"}})j",
     R"j({"u": {"n": "Ann"}})j", nullptr, R"j({"@class": "TUser", "name": "Ann"})j"},
    {"path to a missing value gives nothing", R"j({"m": {"@class": "TUser", "@path": "u", "name": "n"}})j",
     R"j({"v": {"n": "Ann"}})j", nullptr, "null"},
    {"path to a scalar gives the scalar", R"j({"m": {"@class": "TUser", "@path": "u", "name": "n"}})j",
     R"j({"u": "Ann"})j", nullptr, R"j("Ann")j"},
    {"nested object entry", R"j({"m": {"@class": "TUser", "grade": {"@class": "TGrade", "level": "lv"}}})j",
     R"j({"lv": 2})j", nullptr, R"j({"@class": "TUser", "grade": {"@class": "TGrade", "level": 2}})j"},
    {"array entry fills an object array property",
     R"j({"m": {"@class": "TUser", "name": "n", "friends": {"@class": "TUser", "@path": "fs", "name": "n"}}})j",
     R"j({"n": "Ann", "fs": [{"n": "Bo"}, {"n": "Cy"}]})j", nullptr,
     R"j({"@class": "TUser", "name": "Ann", "friends": [{"@class": "TUser", "name": "Bo"},
                                                      {"@class": "TUser", "name": "Cy"}]})j"},
    {"nested arrays stay nested", R"j({"m": {"@class": "TGrade", "level": "lv"}})j",
     R"j([[{"lv": 1}, {"lv": 2}], [{"lv": 3}]])j", nullptr,
     R"j([[{"@class": "TGrade", "level": 1}, {"@class": "TGrade", "level": 2}], [{"@class": "TGrade", "level": 3}]])j"},
    {"array elements keep texts and numbers, leave out nulls",
     R"j({"m": {"@class": "TUser", "@path": "items", "name": "n"}})j", R"j({"items": ["x", 1, null, {"n": "Ann"}]})j",
     nullptr, R"j(["x", 1, {"@class": "TUser", "name": "Ann"}])j"},
    {"values convert to the property's kind",
     R"j({"m": {"@class": "TUser", "name": "n", "level": "lv", "vip": "v", "score": "s", "tags": "t"}})j",
     R"j({"n": 7, "lv": "12", "v": 1, "s": "2.5", "t": ["a"]})j", nullptr,
     R"j({"@class": "TUser", "name": "7", "level": 12, "vip": true, "score": 2.5, "tags": ["a"]})j"},
    {"constants and arguments as attribute values",
     R"j({"m": {"@class": "TUser", "name": "@\"fixed\"", "level": "$cateId", "vip": "@(1)"}})j", "{}",
     R"j({"cateId": 9})j", R"j({"@class": "TUser", "name": "fixed", "level": 9, "vip": true})j"},
    {"attribute the class lacks is skipped", R"j({"m": {"@class": "TUser", "nickname": "n", "name": "n"}})j",
     R"j({"n": "Ann"})j", nullptr, R"j({"@class": "TUser", "name": "Ann"})j"},
    {"values an object property cannot hold are skipped",
     R"j({"m": {"@class": "TUser", "name": "n", "grade": "g", "friends": "f"}})j",
     R"j({"n": "Ann", "g": 5, "f": {"x": 1}})j", nullptr, R"j({"@class": "TUser", "name": "Ann"})j"},
    {"object entry meeting a scalar sets nothing on an object property",
     R"j({"m": {"@class": "TUser", "grade": {"@class": "TGrade", "@path": "g", "level": "lv"}}})j", R"j({"g": 5})j",
     nullptr, R"j({"@class": "TUser"})j"},
    {"object where an object array belongs is skipped",
     R"j({"m": {"@class": "TUser", "friends": {"@class": "TUser", "@path": "f"}}})j", R"j({"f": {}})j", nullptr,
     R"j({"@class": "TUser"})j"},
    {"class that is not a text drops the configuration", R"j({"m": {"@class": 5, "name": "n"}})j", R"j({"n": "Ann"})j",
     nullptr, "null"},
    {"class no class has gives nothing", R"j({"m": {"@class": "NoSuchClass", "name": "n"}})j", R"j({"n": "Ann"})j",
     nullptr, "null"},
    {"entry without class or thiz gives nothing", R"j({"m": {"name": "n"}})j", R"j({"n": "Ann"})j", nullptr, "null"},
    {"path that is not a text selects the current value", R"j({"m": {"@class": "TUser", "@path": 5, "name": "n"}})j",
     R"j({"n": "Ann"})j", nullptr, R"j({"@class": "TUser", "name": "Ann"})j"},
    {"configuration values of other kinds are dropped",
     R"j({"m": {"@class": "TUser", "name": 5, "level": true, "tags": ["t"], "score": "s"}, "n": 5})j",
     R"j({"s": 1.5})j", nullptr, R"j({"@class": "TUser", "score": 1.5})j"},
    {"thiz naming a non-object argument creates an object",
     R"j({"m": {"@class": "TUser", "@thiz": "$cateId", "name": "n"}})j", R"j({"n": "Ann"})j", R"j({"cateId": 1})j",
     R"j({"@class": "TUser", "name": "Ann"})j"},
    {"thiz on the arguments fills that dictionary", R"j({"m": {"@thiz": "$", "name": "n", "level": "@(2)"}})j",
     R"j({"n": "Ann"})j", R"j({"x": 1})j", R"j({"@dictionary": {"level": 2, "name": "Ann", "x": 1}})j"},

    // Judges.
    {"judges pick a class per element, a text never equals a number",
     R"j({"m": {"@path": "shapes", "label": "name",
               "@judges": [{"@judge": "type=@(1)", "@class": "TCircle"}, {"@class": "TSquare"}]}})j",
     R"j({"shapes": [{"type": 1, "name": "a"}, {"type": 2, "name": "b"}, {"type": "1", "name": "c"}]})j", nullptr,
     R"j([{"@class": "TCircle", "label": "a"}, {"@class": "TSquare", "label": "b"},
          {"@class": "TSquare", "label": "c"}])j"},
    {"judge against a text constant",
     R"j({"m": {"@judges": [{"@judge": "kind=@\"round\"", "@class": "TCircle"}, {"@class": "TSquare"}]}})j",
     R"j([{"kind": "round"}, {"kind": "Round"}])j", nullptr, R"j([{"@class": "TCircle"}, {"@class": "TSquare"}])j"},
    {"a JSON boolean judges as a number", R"j({"m": {"@judges": [{"@judge": "on=@(1)", "@class": "TCircle"}]}})j",
     R"j([{"on": true}, {"on": false}])j", nullptr, R"j([{"@class": "TCircle"}])j"},
    {"element no judge holds for is left out",
     R"j({"m": {"@judges": [{"@judge": "type=@(1)", "@class": "TCircle", "sides": "@(0)"}]}})j",
     R"j([{"type": 2}, {"type": 1}, {"x": 1}])j", nullptr, R"j([{"@class": "TCircle"}])j"},
    {"judge entry without class fills the enclosing object",
     R"j({"m": {"@class": "TUser", "name": "n",
               "@judges": [{"@judge": "vip=@(1)", "level": "@(99)", "vip": "vip"}, {"level": "lv"}]}})j",
     R"j([{"vip": 1, "lv": 3, "n": "a"}, {"vip": 0, "lv": 3, "n": "b"}])j", nullptr,
     R"j([{"@class": "TUser", "name": "a", "level": 99, "vip": true}, {"@class": "TUser", "name": "b", "level": 3}])j"},
    {"judge entry with a class replaces the enclosing class",
     R"j({"m": {"@class": "TUser", "@judges": [{"@judge": "t=@(1)", "@class": "TGrade"}], "level": "lv"}})j",
     R"j({"t": 1, "lv": 8})j", nullptr, R"j({"@class": "TGrade", "level": 8})j"},
    {"condition without value side holds when the key maps to something",
     R"j({"m": {"@judges": [{"@judge": "badge", "@class": "TCircle"}, {"@class": "TSquare"}]}})j",
     R"j([{"badge": "x"}, {"badge": null}, {}])j", nullptr,
     R"j([{"@class": "TCircle"}, {"@class": "TSquare"}, {"@class": "TSquare"}])j"},
    {"condition parts after the second are ignored",
     R"j({"m": {"@judges": [{"@judge": "t=@(1)=@(2)", "@class": "TCircle"}]}})j", R"j({"t": 1})j", nullptr,
     R"j({"@class": "TCircle"})j"},
    {"condition on an argument", R"j({"m": {"@judges": [{"@judge": "$mode=@\"round\"", "@class": "TCircle"},
                                                       {"@class": "TSquare"}]}})j",
     R"j([{}, {}])j", R"j({"mode": "round"})j", R"j([{"@class": "TCircle"}, {"@class": "TCircle"}])j"},
    {"condition comparing two reply values", R"j({"m": {"@judges": [{"@judge": "a=b", "@class": "TCircle"}]}})j",
     R"j([{"a": 1, "b": 1}, {"a": 1, "b": 2}])j", nullptr, R"j([{"@class": "TCircle"}])j"},
    {"judges nest inside a judge entry",
     R"j({"m": {"@judges": [{"@judge": "t=@(1)", "@judges": [{"@judge": "s=@(4)", "@class": "TSquare"},
                                                             {"@class": "TCircle"}]}]}})j",
     R"j([{"t": 1, "s": 4}, {"t": 1, "s": 3}, {"t": 2, "s": 4}])j", nullptr,
     R"j([{"@class": "TSquare"}, {"@class": "TCircle"}])j"},
    {"judge list that is not an array holds nothing",
     R"j({"m": {"@class": "TUser", "@judges": {"@class": "TCircle"}}})j", "{}", nullptr, "null"},
    {"judge entries of the wrong kinds are left out",
     R"j({"m": {"@judges": [5, {"@judge": 3, "@class": "TCircle"}, {"@class": "TSquare"}]}})j", "{}", nullptr,
     R"j({"@class": "TSquare"})j"},
};

TEST(JsonDeserializer, MapsEveryFormOfTheGrammar) {
  for (const MappingRow& row : kMappingRows) {
    SCOPED_TRACE(row.name);
    auto deserializer = deserializerWith(row.configs);
    Value json = Value::parse(row.json);
    JsonMappedValue result = deserializer->deserialize(json, "m", jsonArguments(row.arguments));
    EXPECT_EQ(canonical(describe(result)), nlohmann::json::parse(row.expected));
  }
}

struct ErrorRow {
  const char* name;
  const char* configs;  // compiled first; the configuration "m" is then mapped
  const char* json;
  const char* mapName;
  const char* exception;
  const char* reason;
};

const ErrorRow kErrorRows[] = {
    {"empty configuration", R"j({"m": ""})j", "{}", "m", "empty string", "the config is empty"},
    {"empty attribute value", R"j({"m": {"@class": "TUser", "name": ""}})j", "{}", "m", "empty string",
     "the config is empty"},
    {"empty value side of a condition", R"j({"m": {"@judges": [{"@judge": "type="}]}})j", "{}", "m", "empty string",
     "the config is empty"},
    {"empty key side of a condition", R"j({"m": {"@judges": [{"@judge": "=@(1)"}]}})j", "{}", "m", "empty string",
     "the config is empty"},
    {"empty condition", R"j({"m": {"@judges": [{"@judge": ""}]}})j", "{}", "m", "empty string", "the config is empty"},
    {"reference to a missing configuration", R"j({"m": "#other"})j", "{}", "m", "nil map",
     "not existed map named : other"},
    {"reference to a missing configuration in an attribute", R"j({"m": {"@class": "TUser", "name": "#gone"}})j", "{}",
     "m", "nil map", "not existed map named : gone"},
    {"reply that is a text", R"j({"m": "a"})j", R"j("text")j", "m", "invalid json", "the json is not a map or array"},
    {"reply that is a number", R"j({"m": "a"})j", "5", "m", "invalid json", "the json is not a map or array"},
    {"reply that is a JSON null", R"j({"m": "a"})j", "null", "m", "invalid json", "the json is not a map or array"},
    {"empty configuration name", R"j({"m": "a"})j", "{}", "", "empty string", "the name of deserializer is empty"},
};

TEST(JsonDeserializer, RaisesConfigurationAndCallErrors) {
  for (const ErrorRow& row : kErrorRows) {
    SCOPED_TRACE(row.name);
    try {
      auto deserializer = deserializerWith(row.configs);
      (void)deserializer->deserialize(Value::parse(row.json), row.mapName);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
      EXPECT_EQ(exception.name(), row.exception);
      EXPECT_EQ(exception.reason(), row.reason);
    }
  }
}

TEST(JsonDeserializer, GivesNothingForAnAbsentReplyOrAnUnknownName) {
  auto deserializer = deserializerWith(R"j({"m": "a"})j");
  EXPECT_TRUE(deserializer->deserialize(nullptr, "m").isNothing());
  EXPECT_TRUE(deserializer->deserialize(nullptr, "").isNothing());
  EXPECT_TRUE(deserializer->deserialize(Value::parse(R"j({"a": 1})j"), "unknown").isNothing());
}

TEST(JsonDeserializer, AnUnknownNameIsLoggedOnceAsAnError) {
  auto deserializer = deserializerWith(R"j({"m": "a"})j");
  const Value reply = Value::parse(R"j({"a": 1})j");
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(deserializer->deserialize(reply, "getMissing").isNothing());
  EXPECT_TRUE(deserializer->deserialize(reply, "getMissing").isNothing());
  EXPECT_TRUE(deserializer->deserialize(reply, "getOther").isNothing());
  EXPECT_EQ(describe(deserializer->deserialize(reply, "m")), Value(1));
  const std::string log = ::testing::internal::GetCapturedStderr();
  auto count = [&log](const std::string& text) {
    std::size_t n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("error"), 2u) << log;
  EXPECT_EQ(count("\"getMissing\""), 1u) << log;
  EXPECT_EQ(count("\"getOther\""), 1u) << log;
  EXPECT_EQ(count("\"m\""), 0u) << log;
}

TEST(JsonDeserializer, ACompileErrorAddsNothingOfItsList) {
  auto deserializer = deserializerWith(R"j({"kept": "a"})j");
  EXPECT_THROW(deserializer->loadDeserializeConfigsForTesting(Value::parse(R"j({"fresh": "b", "bad": ""})j")),
               Exception);
  EXPECT_EQ(deserializer->getJsonBaseMapWithName("fresh"), nullptr);
  EXPECT_EQ(describe(deserializer->deserialize(Value::parse(R"j({"a": 1})j"), "kept")), Value(1));
}

TEST(JsonDeserializer, LaterConfigurationsReplaceThoseOfTheSameName) {
  auto deserializer = deserializerWith(R"j({"m": "#inner", "inner": "a"})j");
  deserializer->loadDeserializeConfigsForTesting(Value::parse(R"j({"inner": "b"})j"));
  // The reference resolves by name when used, so it follows the replacement.
  EXPECT_EQ(describe(deserializer->deserialize(Value::parse(R"j({"a": 1, "b": 2})j"), "m")), Value(2));
}

constexpr const char* kUserEntry = R"j({"m": {"@class": "TUser", "@thiz": "$user", "@path": "result.value",
                                              "name": "uName", "level": "lv"}})j";

TEST(JsonDeserializer, ThizFillsTheCallersObject) {
  auto deserializer = deserializerWith(kUserEntry);
  auto user = std::make_shared<TUser>();
  user->level = 7;
  user->score = 1.5;
  JsonMappedValue result = deserializer->deserialize(Value::parse(R"j({"result": {"value": {"uName": "Ann"}}})j"), "m",
                                                     JsonMappedValue::dictionary({{"user", user}}));
  EXPECT_EQ(result.object(), user);
  EXPECT_EQ(user->name, "Ann");
  // Keys the reply lacks leave the caller's values alone.
  EXPECT_EQ(user->level, 7);
  EXPECT_EQ(user->score, 1.5);
}

TEST(JsonDeserializer, ThizWithoutItsArgumentCreatesTheClass) {
  auto deserializer = deserializerWith(kUserEntry);
  auto other = std::make_shared<TUser>();
  JsonMappedValue result = deserializer->deserialize(Value::parse(R"j({"result": {"value": {"uName": "Ann"}}})j"), "m",
                                                     JsonMappedValue::dictionary({{"someone", other}}));
  auto created = result.objectAs<TUser>();
  ASSERT_NE(created, nullptr);
  EXPECT_NE(created, other);
  EXPECT_EQ(created->name, "Ann");
  EXPECT_EQ(other->name, "");
}

TEST(JsonDeserializer, ThizFollowsAKeyPathThroughTheArgumentsObjects) {
  auto deserializer = deserializerWith(R"j({"m": {"@thiz": "$owner.grade", "level": "lv"}})j");
  auto owner = std::make_shared<TUser>();
  owner->grade = std::make_shared<TGrade>();
  JsonMappedValue result =
      deserializer->deserialize(Value::parse(R"j({"lv": 6})j"), "m", JsonMappedValue::dictionary({{"owner", owner}}));
  EXPECT_EQ(result.object(), owner->grade);
  EXPECT_EQ(owner->grade->level, 6);
}

TEST(JsonDeserializer, JudgeWithoutClassFillsTheCallersObject) {
  auto deserializer = deserializerWith(R"j({"m": {"@thiz": "$user", "name": "n",
      "@judges": [{"@judge": "vip=@(1)", "level": "@(1)"}, {"level": "@(2)"}]}})j");
  auto user = std::make_shared<TUser>();
  JsonMappedValue result = deserializer->deserialize(Value::parse(R"j({"vip": 1, "n": "Ann"})j"), "m",
                                                     JsonMappedValue::dictionary({{"user", user}}));
  EXPECT_EQ(result.object(), user);
  EXPECT_EQ(user->name, "Ann");
  EXPECT_EQ(user->level, 1);
}

TEST(JsonDeserializer, ObserversOfAFilledObjectHearTheMappedValues) {
  auto deserializer = deserializerWith(kUserEntry);
  auto user = std::make_shared<TUser>();
  user->name = "Old";
  std::vector<std::string> heard;
  ClassRegistry::addObserver(*user, &heard, "name", nullptr, [&](const KeyValueChange& change) {
    heard.push_back(change.oldValue.get<std::string>() + "->" + change.newValue.get<std::string>());
  });
  (void)deserializer->deserialize(Value::parse(R"j({"result": {"value": {"uName": "Ann"}}})j"), "m",
                                  JsonMappedValue::dictionary({{"user", user}}));
  EXPECT_EQ(heard, std::vector<std::string>{"Old->Ann"});
  ClassRegistry::removeObserver(*user, &heard, "name");
}

TEST(JsonDeserializer, AClassDefinedAgainAfterAMappingIsMappedAfresh) {
  auto deserializer = deserializerWith(R"j({"m": {"@class": "TUser", "name": "n", "level": "lv"}})j");
  const Value reply = Value::parse(R"j({"n": "Ann", "lv": 3})j");
  EXPECT_EQ(deserializer->deserialize(reply, "m").objectAs<TUser>()->level, 3);
  // The class now has no "level": what the mapper resolved before must not be used.
  ClassRegistry::define<TUser>("TUser").property("name", &TUser::name);
  auto user = deserializer->deserialize(reply, "m").objectAs<TUser>();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->name, "Ann");
  EXPECT_EQ(user->level, 0);
}

TEST(JsonDeserializer, ResultOwnsItsValuesAfterTheReplyIsGone) {
  auto deserializer = deserializerWith(R"j({"m": {"@class": "TUser", "@path": "items", "name": "n"}})j");
  JsonMappedValue result;
  {
    Value reply = Value::parse(R"j({"items": ["a long text that is surely allocated", {"n": "Ann"}]})j");
    result = deserializer->deserialize(reply, "m");
  }
  ASSERT_EQ(result.elements().size(), 2u);
  EXPECT_EQ(*result.elements()[0].json(), "a long text that is surely allocated");
  EXPECT_EQ(result.objectsAs<TUser>().at(0)->name, "Ann");
}

// Hostile configurations and replies end in a result or an exception of the
// mapper's own, never in a crash.

TEST(JsonDeserializer, ReferenceCyclesMapToNothing) {
  auto deserializer = deserializerWith(R"j({"a": "#b", "b": "#a", "self": {"@class": "TUser", "grade": "#self"}})j");
  EXPECT_TRUE(deserializer->deserialize(Value::parse("{}"), "a").isNothing());
  // The entry itself still maps; the reference that comes back does not.
  auto user = deserializer->deserialize(Value::parse("{}"), "self").objectAs<TUser>();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->grade, nullptr);
}

TEST(JsonDeserializer, DeepRepliesAreCutAtTheDepthBound) {
  constexpr int kLevels = 20000;
  auto deserializer = deserializerWith(R"j({"list": {"@class": "TGrade", "level": "lv"},
      "chain": {"@class": "TUser", "name": "n", "friends": "#kids"},
      "kids": {"@class": "TUser", "@path": "kids", "name": "n", "friends": "#kids"}})j");

  // Built by moves only: a copy of a value this deep would recurse as deep.
  Value nestedArrays = Value::array();
  for (int i = 0; i < kLevels; ++i) {
    Value outer = Value::array();
    outer.push_back(std::move(nestedArrays));
    nestedArrays = std::move(outer);
  }
  EXPECT_EQ(deserializer->deserialize(nestedArrays, "list").kind(), JsonMappedValue::Kind::Array);

  Value chain = {{"n", "leaf"}};
  for (int i = 0; i < kLevels; ++i) {
    Value node = {{"n", "node"}, {"kids", Value::array()}};
    node["kids"].push_back(std::move(chain));
    chain = std::move(node);
  }
  auto root = deserializer->deserialize(chain, "chain").objectAs<TUser>();
  ASSERT_NE(root, nullptr);
  int depth = 0;
  for (auto node = root; !node->friends.empty(); node = node->friends.front()) ++depth;
  EXPECT_GT(depth, 10);
  EXPECT_LT(depth, JsonDeserializeContext::kMaxDepth);
}

TEST(JsonDeserializer, BranchingReferencesEndWithinTheStepBound) {
  // Two references per level over a reply 60 levels deep would take 2^60
  // steps; the call ends after the step bound instead.
  auto deserializer = deserializerWith(
      R"j({"node": {"@class": "TUser", "@path": "a", "name": "n", "tags": "#node", "friends": "#node"}})j");
  Value reply = {{"n", "leaf"}};
  for (int i = 0; i < 60; ++i) {
    Value outer = {{"n", "inner"}};
    outer["a"] = std::move(reply);
    reply = std::move(outer);
  }
  Value root = Value::object();
  root["a"] = std::move(reply);
  EXPECT_NE(deserializer->deserialize(root, "node").objectAs<TUser>(), nullptr);
}

TEST(JsonDeserializer, DeepConfigurationsCompileWithoutTheTooDeepEntries) {
  Value entry = {{"@class", "TUser"}, {"name", "n"}};
  for (int i = 0; i < 20000; ++i) {
    Value outer = {{"@class", "TUser"}};
    outer["friends"] = std::move(entry);
    entry = std::move(outer);
  }
  Value configs = Value::object();
  configs["deep"] = std::move(entry);
  testing::registerJsonTestModels();
  JsonDeserializer deserializer;
  deserializer.loadDeserializeConfigsForTesting(configs);
  EXPECT_NE(deserializer.deserialize(Value::parse(R"j({"n": "Ann"})j"), "deep").objectAs<TUser>(), nullptr);
}

TEST(JsonDeserializer, MapsAHugeArrayElementByElement) {
  constexpr int kCount = 20000;
  auto deserializer = deserializerWith(R"j({"m": {"@class": "TGrade", "@path": "items", "level": "lv"}})j");
  Value items = Value::array();
  for (int i = 0; i < kCount; ++i) items.push_back({{"lv", i}});
  Value reply = Value::object();
  reply["items"] = std::move(items);
  auto grades = deserializer->deserialize(reply, "m").objectsAs<TGrade>();
  ASSERT_EQ(grades.size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(grades.back()->level, kCount - 1);
}

// Random configurations built from the grammar's parts, mapped over random
// replies: each call either gives a result or raises one of the mapper's
// named exceptions.
TEST(JsonDeserializer, RandomConfigurationsAndRepliesNeverCrash) {
  testing::registerJsonTestModels();
  std::mt19937 random(20240611);
  auto pick = [&](std::initializer_list<const char*> choices) {
    return std::string(*(choices.begin() + random() % choices.size()));
  };
  std::function<Value(int)> config = [&](int depth) -> Value {
    switch (random() % (depth > 3 ? 4 : 7)) {
      case 0:
        return pick({"a", "a.b", "list", "n", "lv", "t"});
      case 1:
        return pick({"$", "$user", "$x.y", "#c0", "#c1", "#c2", "#missing"});
      case 2:
        return pick({"@(1)", "@\"a\"", "@", "@x", "@(", "@\"\""});
      case 3:
        return static_cast<int>(random() % 3);
      default: {
        Value entry = Value::object();
        if (random() % 2) entry["@class"] = pick({"TUser", "TGrade", "TCircle", "Nope"});
        if (random() % 3 == 0) entry["@path"] = pick({"a", "list", "a.b", ""});
        if (random() % 4 == 0) entry["@thiz"] = pick({"$user", "$", "$x", "x"});
        if (random() % 3 == 0) {
          Value judges = Value::array();
          for (int i = 0; i < 2; ++i) {
            Value judge = config(depth + 1);
            if (judge.is_object() && random() % 2) judge["@judge"] = pick({"t=@(1)", "a", "a=b", "$x=@(1)"});
            judges.push_back(std::move(judge));
          }
          entry["@judges"] = std::move(judges);
        }
        for (const char* attribute : {"name", "level", "grade", "friends", "tags", "label"}) {
          if (random() % 2) entry[attribute] = config(depth + 1);
        }
        return entry;
      }
    }
  };
  std::function<Value(int)> reply = [&](int depth) -> Value {
    switch (random() % (depth > 3 ? 4 : 6)) {
      case 0:
        return static_cast<int>(random() % 3);
      case 1:
        return pick({"1", "x", ""});
      case 2:
        return nullptr;
      case 3:
        return random() % 2 == 0;
      case 4: {
        Value array = Value::array();
        for (int i = random() % 4; i > 0; --i) array.push_back(reply(depth + 1));
        return array;
      }
      default: {
        Value object = Value::object();
        for (const char* key : {"a", "b", "list", "n", "lv", "t"}) {
          if (random() % 2) object[key] = reply(depth + 1);
        }
        return object;
      }
    }
  };

  int mapped = 0;
  for (int round = 0; round < 1500; ++round) {
    JsonDeserializer deserializer;
    Value configs = {{"m", config(0)}, {"c0", config(1)}, {"c1", config(1)}, {"c2", "#m"}};
    try {
      deserializer.loadDeserializeConfigsForTesting(configs);
    } catch (const Exception& exception) {
      EXPECT_EQ(exception.name(), "empty string");
      continue;
    }
    Value json = random() % 2 ? Value::object({{"a", reply(1)}, {"list", reply(1)}}) : Value::array({reply(1)});
    auto user = std::make_shared<TUser>();
    JsonMappedValue arguments = JsonMappedValue::dictionary({{"user", user}, {"x", JsonMappedValue(reply(1))}});
    try {
      (void)deserializer.deserialize(json, "m", arguments);
      ++mapped;
    } catch (const Exception& exception) {
      EXPECT_EQ(exception.name(), JsonCiteMap::kNilMapException);
    }
    // A configuration may have made the user its own friend.
    user->friends.clear();
  }
  EXPECT_GT(mapped, 100);
}

// Lists from files and the bundle.

TEST(JsonDeserializer, LoadDeserializeConfigsAddsAListAndReplacesNames) {
  testing::registerJsonTestModels();
  JsonDeserializer deserializer;
  ASSERT_TRUE(
      deserializer.loadDeserializeConfigs(writeScrambledList("First", Value::parse(R"({"a": "x", "b": "y"})"))).ok());
  ASSERT_TRUE(deserializer.loadDeserializeConfigs(writeScrambledList("Second", Value::parse(R"({"b": "z"})"))).ok());
  const Value reply = Value::parse(R"({"x": 1, "y": 2, "z": 3})");
  EXPECT_EQ(*deserializer.deserialize(reply, "a").json(), 1);
  EXPECT_EQ(*deserializer.deserialize(reply, "b").json(), 3);
}

TEST(JsonDeserializer, AFailedListLoadKeepsTheTable) {
  JsonDeserializer deserializer;
  ASSERT_TRUE(deserializer.loadDeserializeConfigs(writeScrambledList("First", Value::parse(R"({"a": "x"})"))).ok());
  EXPECT_FALSE(deserializer.loadDeserializeConfigs(testing::sandboxRoot() + "/absent.plist").ok());
  const std::string broken = writeScrambledList("Broken", Value::parse(R"({"a": "y", "c": ""})"));
  try {
    (void)deserializer.loadDeserializeConfigs(broken);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& exception) {
    EXPECT_EQ(exception.name(), "empty string");
  }
  EXPECT_EQ(*deserializer.deserialize(Value::parse(R"({"x": 1, "y": 2})"), "a").json(), 1);
}

TEST(JsonDeserializer, MissingBundleListLeavesNothingToMap) {
  const std::string emptyBundle = testing::sandboxRoot() + "/EmptyBundle";
  ASSERT_TRUE(Files::createDirectory(emptyBundle).ok());
  Sandbox::setBundleRoot(emptyBundle);
  auto deserializer = JsonDeserializer::shareDeserializer();
  EXPECT_EQ(deserializer->getJsonBaseMapWithName("getMyUserDetail"), nullptr);
  EXPECT_TRUE(deserializer->deserialize(Value::parse(R"({"result": {}})"), "getMyUserDetail").isNothing());
}

// Stand-ins for the account models, with the property names the bundle's
// configurations set (only some of them: the others are skipped unknown).
struct StarData : KVCObject {
  std::int64_t valueId = 0;
  std::int64_t value = 0;
};
struct UserGrade : KVCObject {
  std::int64_t level = 0;
  std::int64_t currentExp = 0;
};
struct User : KVCObject {
  std::string talletId;
  std::string userId;
  std::string username;
  bool isVip = false;
  std::int64_t sexType = 0;
  std::shared_ptr<UserGrade> grade;
  std::vector<std::shared_ptr<StarData>> userMasterInfos;
};
struct BindPhoneInfo : KVCObject {
  std::string op;
  std::int64_t talletId = 0;
  std::int64_t gameId = 0;
  std::string key;
  std::string sid;
};

void registerAccountStandIns() {
  ClassRegistry::define<StarData>("StarData")
      .property("valueId", &StarData::valueId)
      .property("value", &StarData::value);
  ClassRegistry::define<UserGrade>("UserGrade")
      .property("level", &UserGrade::level)
      .property("currentExp", &UserGrade::currentExp);
  ClassRegistry::define<User>("User")
      .property("talletId", &User::talletId)
      .property("userId", &User::userId)
      .property("username", &User::username)
      .property("isVip", &User::isVip)
      .property("sexType", &User::sexType)
      .property("grade", &User::grade)
      .property("userMasterInfos", &User::userMasterInfos);
  ClassRegistry::define<BindPhoneInfo>("BindPhoneInfo")
      .property("op", &BindPhoneInfo::op)
      .property("talletId", &BindPhoneInfo::talletId)
      .property("gameId", &BindPhoneInfo::gameId)
      .property("key", &BindPhoneInfo::key)
      .property("sid", &BindPhoneInfo::sid);
}

constexpr const char* kMyUserReply = R"({"result": {"resultCode": {"code": 0}, "value": {
    "uId": "u42", "uName": "Ann", "talletId": 10086, "level": 3, "exp": 120, "vip": 1,
    "star": [{"id": 1, "value": 5}, {"id": 2, "value": 7}]}}})";

TEST(JsonDeserializer, BundleUserConfigurationFillsTheGivenUser) {
  // Another user's profile has a reply of its own and a configuration of its
  // own (see GetUserDetailServiceTest); my user's is checked here.
  registerAccountStandIns();
  auto deserializer = JsonDeserializer::shareDeserializer();
  auto user = std::make_shared<User>();
  user->sexType = 2;
  JsonMappedValue result = deserializer->deserialize(Value::parse(kMyUserReply), "getMyUserDetail",
                                                     JsonMappedValue::dictionary({{"user", user}}));
  EXPECT_EQ(result.object(), user);
  EXPECT_EQ(user->userId, "u42");
  EXPECT_EQ(user->username, "Ann");
  EXPECT_EQ(user->talletId, "10086");
  EXPECT_TRUE(user->isVip);
  EXPECT_EQ(user->sexType, 2);  // no "sex" in the reply
  ASSERT_NE(user->grade, nullptr);
  EXPECT_EQ(user->grade->level, 3);
  EXPECT_EQ(user->grade->currentExp, 120);
  ASSERT_EQ(user->userMasterInfos.size(), 2u);
  EXPECT_EQ(user->userMasterInfos[1]->valueId, 2);
  EXPECT_EQ(user->userMasterInfos[1]->value, 7);
}

TEST(JsonDeserializer, BundleBindPhoneConfigurationYieldsTheInfo) {
  registerAccountStandIns();
  auto info = JsonDeserializer::shareDeserializer()
                  ->deserialize(Value::parse(R"({"result": {"value": {"op": "bind", "talletId": 7, "gameId": 9,
                                                                       "key": "k1", "sid": "s1"}}})"),
                                "getBindPhoneInfo")
                  .objectAs<BindPhoneInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->op, "bind");
  EXPECT_EQ(info->talletId, 7);
  EXPECT_EQ(info->gameId, 9);
  EXPECT_EQ(info->key, "k1");
  EXPECT_EQ(info->sid, "s1");
}

}  // namespace
}  // namespace kelvo
