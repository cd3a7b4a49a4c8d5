// Compiles mapping configurations into trees of maps. A configuration value
// is a text ("$arg.path" an argument, "#name" another configuration,
// "@\"text\"" or "@(12)" a constant, any other text a dotted key path) or a
// dictionary (an object entry with "@class", "@path", "@thiz", "@judges" and
// attribute entries; a judge entry adds "@judge" K=V). Stateless; held by
// JsonDeserializer; any thread.
#pragma once

#include <memory>
#include <string>

#include "foundation/json/JsonMapTable.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class JsonBaseMap;
class JsonJudge;
class JsonObjectMap;

class JsonMapLoader {
 public:
  // The exception raised for an empty text in a configuration.
  static constexpr const char* kEmptyStringException = "empty string";

  // Reads the scrambled, gzipped bundle list at `path` (a dictionary from
  // configuration name to configuration value) and compiles it. A missing,
  // damaged or non-dictionary list is an error result. Throws as
  // loadDeserializeConfigs does.
  Result<JsonMapTable> loadJsonMapWithPath(const std::string& path) const;

  // Compiles every configuration of `configs`; names whose value compiles to
  // nothing (a number, a boolean, an array, a date, an object entry whose
  // "@class" is not a text) are left out. Null or a non-dictionary gives an
  // empty table. Throws kelvo::Exception kEmptyStringException, reason "the
  // config is empty", when an empty text appears anywhere; nothing of the
  // list is then kept.
  JsonMapTable loadDeserializeConfigs(const Value* configs) const;

 private:
  // Null for a value that compiles to nothing. `depth` counts the entries
  // around `config`; entries nested deeper than the mapper ever reaches
  // compile to nothing.
  std::shared_ptr<const JsonBaseMap> loadJsonBaseMap(const Value& config, int depth) const;
  std::shared_ptr<const JsonObjectMap> loadJsonObjectMap(const Value& config, int depth) const;
  std::shared_ptr<const JsonJudge> loadJsonJudge(const Value& config, int depth) const;
  static std::shared_ptr<const JsonBaseMap> loadTextMap(const std::string& text);
};

}  // namespace kelvo
