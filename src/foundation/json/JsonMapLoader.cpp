#include "foundation/json/JsonMapLoader.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/data/DecryptPlist.h"
#include "foundation/json/JsonBaseMap.h"
#include "foundation/json/JsonCiteMap.h"
#include "foundation/json/JsonConstantMap.h"
#include "foundation/json/JsonDeserializeContext.h"
#include "foundation/json/JsonJudge.h"
#include "foundation/json/JsonJudgeMap.h"
#include "foundation/json/JsonObjectMap.h"
#include "foundation/json/JsonSelfMap.h"
#include "foundation/log/KXLog.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

namespace kelvo {

namespace {

constexpr std::string_view kClassKey = "@class";
constexpr std::string_view kPathKey = "@path";
constexpr std::string_view kJudgeKey = "@judge";
constexpr std::string_view kThizKey = "@thiz";
constexpr std::string_view kJudgesKey = "@judges";

bool isReservedKey(std::string_view key) {
  return key == kClassKey || key == kPathKey || key == kJudgeKey || key == kThizKey || key == kJudgesKey;
}

// The member `key` of an object entry; null when absent.
const Value* member(const Value& entry, std::string_view key) {
  auto it = entry.find(std::string(key));
  return it == entry.end() ? nullptr : &*it;
}

std::string textMember(const Value& entry, std::string_view key) {
  const Value* value = member(entry, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

// The text without its first character (a whole UTF-8 sequence).
std::string dropFirstCharacter(const std::string& text) {
  std::size_t next = 1;
  while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
  return next >= text.size() ? std::string() : text.substr(next);
}

std::vector<std::string> splitAtEquals(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t equals = text.find('=', start);
    parts.push_back(text.substr(start, equals == std::string::npos ? std::string::npos : equals - start));
    if (equals == std::string::npos) return parts;
    start = equals + 1;
  }
}

bool tooDeep(int depth) {
  if (depth <= JsonDeserializeContext::kMaxDepth) return false;
  KXLog("JsonMapLoader: a configuration nests deeper than %d entries; the deeper entries are left out",
        JsonDeserializeContext::kMaxDepth);
  return true;
}

}  // namespace

Result<JsonMapTable> JsonMapLoader::loadJsonMapWithPath(const std::string& path) const {
  Result<Value> list = DecryptPlist::decryptDictionaryWithContentsOfFile(path);
  if (!list) return list.error();
  return loadDeserializeConfigs(&*list);
}

JsonMapTable JsonMapLoader::loadDeserializeConfigs(const Value* configs) const {
  JsonMapTable table;
  if (!configs || !configs->is_object()) return table;
  for (const auto& [name, config] : configs->items()) {
    if (auto map = loadJsonBaseMap(config, 0)) table[name] = std::move(map);
  }
  return table;
}

std::shared_ptr<const JsonBaseMap> JsonMapLoader::loadTextMap(const std::string& text) {
  if (text.empty()) throw Exception(kEmptyStringException, "the config is empty");
  switch (text.front()) {
    case '$':
      return std::make_shared<const JsonSelfMap>(text.substr(1));
    case '#':
      return std::make_shared<const JsonCiteMap>(text.substr(1));
    case '@':
      return std::make_shared<const JsonConstantMap>(text);
    default:
      return std::make_shared<const JsonBaseMap>(text);
  }
}

std::shared_ptr<const JsonBaseMap> JsonMapLoader::loadJsonBaseMap(const Value& config, int depth) const {
  if (config.is_string()) return loadTextMap(config.get_ref<const std::string&>());
  // A property-list date reads as a one-key dictionary; it is no object entry.
  if (config.is_object() && !PropertyList::isDate(config)) return loadJsonObjectMap(config, depth + 1);
  return nullptr;
}

std::shared_ptr<const JsonObjectMap> JsonMapLoader::loadJsonObjectMap(const Value& config, int depth) const {
  if (tooDeep(depth)) return nullptr;
  const Value* clazz = member(config, kClassKey);
  if (clazz && !clazz->is_string()) return nullptr;

  std::optional<std::string> thiz;
  if (std::string text = textMember(config, kThizKey); !text.empty()) thiz = dropFirstCharacter(text);

  std::shared_ptr<const JsonJudgeMap> judge;
  if (const Value* judges = member(config, kJudgesKey)) {
    // A list that is not an array holds no variant: nothing holds.
    std::vector<std::shared_ptr<const JsonJudge>> compiled;
    if (judges->is_array()) {
      for (const Value& entry : *judges) {
        if (auto one = loadJsonJudge(entry, depth + 1)) compiled.push_back(std::move(one));
      }
    }
    judge = std::make_shared<const JsonJudgeMap>(std::move(compiled));
  }

  std::vector<JsonPair> pairs;
  for (const auto& [key, value] : config.items()) {
    if (isReservedKey(key)) continue;
    if (auto map = loadJsonBaseMap(value, depth)) pairs.push_back(JsonPair{key, std::move(map)});
  }
  return std::make_shared<const JsonObjectMap>(textMember(config, kPathKey), clazz ? clazz->get<std::string>() : "",
                                               std::move(thiz), std::move(judge), std::move(pairs));
}

std::shared_ptr<const JsonJudge> JsonMapLoader::loadJsonJudge(const Value& config, int depth) const {
  if (!config.is_object()) return nullptr;
  const Value* condition = member(config, kJudgeKey);
  // A condition must be a K=V text; any other value is no judge at all.
  if (condition && !condition->is_string()) return nullptr;
  std::shared_ptr<const JsonBaseMap> key;
  std::shared_ptr<const JsonBaseMap> value;
  if (condition) {
    std::vector<std::string> parts = splitAtEquals(condition->get<std::string>());
    key = loadTextMap(parts[0]);
    if (parts.size() > 1) value = loadTextMap(parts[1]);
  }
  auto map = loadJsonObjectMap(config, depth);
  if (!map) return nullptr;
  return std::make_shared<const JsonJudge>(std::move(key), std::move(value), std::move(map), condition == nullptr);
}

}  // namespace kelvo
