// The JSON object mapper: turns a parsed reply into model objects with a
// named mapping configuration ("getMyUserDetail", ...). The configurations
// come from the bundle list "JsonMapping" (scrambled, gzipped), compiled once
// when the shared instance is first used; more lists may be added later.
// One process-wide instance (shareDeserializer). Mapping only reads the
// compiled maps, so any thread may map; adding lists is synchronised.
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "foundation/json/JsonMapTable.h"
#include "foundation/json/JsonMappedValue.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class JsonBaseMap;
class JsonMapLoader;

class JsonDeserializer {
 public:
  // Call errors.
  static constexpr const char* kInvalidJsonException = "invalid json";
  static constexpr const char* kEmptyStringException = "empty string";
  // The bundle list of the configurations.
  static constexpr const char* kBundleListName = "JsonMapping";

  // Created once, thread-safely, on first use, with the bundle list loaded.
  // A missing or unreadable list (or one with an empty text in it) leaves
  // the table empty, and every call then gives nothing.
  static std::shared_ptr<JsonDeserializer> shareDeserializer();
  // Lets the shared instance go: the next shareDeserializer loads the list
  // of the bundle then in use (between tests, which share one process).
  static void resetForTesting();

  // An instance with no configurations; see shareDeserializer.
  JsonDeserializer();
  ~JsonDeserializer();
  JsonDeserializer(const JsonDeserializer&) = delete;
  JsonDeserializer& operator=(const JsonDeserializer&) = delete;

  // Maps `json` with the configuration `name` and the caller's `arguments`
  // (a dictionary such as {"user": user}; nothing for none). The result is
  // an object, an array, a text, a number or nothing, and owns what it holds.
  // Nothing for a null `json` or an unknown name; the first call for each
  // unknown name writes one error line naming it to the system log. Throws
  // kelvo::Exception:
  //  - kInvalidJsonException "the json is not a map or array" when `json`
  //    is neither a dictionary nor an array (a JSON null included);
  //  - kEmptyStringException "the name of deserializer is empty";
  //  - "nil map" when the configuration refers to a missing one by "#".
  JsonMappedValue deserialize(const Value* json, const std::string& name, const JsonMappedValue& arguments = {}) const;
  JsonMappedValue deserialize(const Value& json, const std::string& name, const JsonMappedValue& arguments = {}) const;

  // Loads another scrambled list through the same reader and adds its
  // configurations, replacing those of the same names. A missing or damaged
  // list adds nothing and is returned as the error. Throws the loader's
  // "empty string" for an empty text in the list, adding nothing.
  Result<void> loadDeserializeConfigs(const std::string& path);

  // The compiled configuration of `name`, or null.
  std::shared_ptr<const JsonBaseMap> getJsonBaseMapWithName(const std::string& name) const;

  const std::shared_ptr<JsonMapLoader>& loader() const { return loader_; }

  // Compiles `configs` (name to configuration value) and adds them as
  // loadDeserializeConfigs does, without a file.
  void loadDeserializeConfigsForTesting(const Value& configs);

 private:
  void addConfigs(JsonMapTable table);
  std::shared_ptr<const JsonMapTable> configs() const;
  static void checkDeserializeInputParameter(const Value& json, const std::string& name);
  // Logs `name` as a configuration the table lacks, the first time only.
  void reportMissingConfig(const std::string& name) const;

  std::shared_ptr<JsonMapLoader> loader_;
  mutable std::mutex mutex_;
  // Replaced whole when lists are added, so a running call keeps the table
  // (and the maps) it started with. Guarded by mutex_.
  std::shared_ptr<const JsonMapTable> configs_;
  // Unknown names already logged. Guarded by mutex_.
  mutable std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace kelvo
