// A compiled mapping configuration: the base of every map the loader builds,
// and itself the map of a plain key path ("result.value.uName"), which yields
// the JSON value found there. Built once by JsonMapLoader, then only read
// (immutable; held by shared_ptr<const>), so any thread may map with it.
#pragma once

#include <string>
#include <vector>

#include "foundation/json/JsonMappedValue.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class JsonDeserializeContext;

class JsonBaseMap {
 public:
  // `path`: a dotted key path; empty selects the current value itself.
  explicit JsonBaseMap(std::string path);
  virtual ~JsonBaseMap();
  JsonBaseMap(const JsonBaseMap&) = delete;
  JsonBaseMap& operator=(const JsonBaseMap&) = delete;

  const std::string& path() const { return path_; }
  // path() split at its dots.
  const std::vector<std::string>& pathParts() const { return parts_; }

  // Maps the context's current JSON value: narrows it to the value at path()
  // for the time of the call, then maps that by its kind (a dictionary by the
  // object rule, an array by the array rule, a JSON null to nothing, any
  // other value to itself). A key path's rules give the dictionary or array
  // itself. A JSON value in the result may be borrowed from the reply (see
  // JsonMappedValue::borrowing). Throws kelvo::Exception "nil map" when a
  // "#" reference inside names no configuration.
  virtual JsonMappedValue deserializeJson(JsonDeserializeContext& context) const;

  // The value at the dotted key path `parts` inside `json`: each part is
  // looked up as a key of the value reached so far. The walk stops early with
  // that value when it reaches nothing or a JSON null, and gives nothing when
  // it meets a text, number, boolean or array before its last part.
  static const Value* valueAtPath(const Value* json, const std::vector<std::string>& parts);
  // "a.b" -> {"a", "b"}; the empty path -> no parts.
  static std::vector<std::string> splitPath(const std::string& path);

 protected:
  // Maps context.json (the value already selected) by its kind.
  JsonMappedValue deserializeByKind(JsonDeserializeContext& context) const;
  virtual JsonMappedValue deserializeJsonObject(JsonDeserializeContext& context, const Value& dictionary) const;
  virtual JsonMappedValue deserializeJsonArray(JsonDeserializeContext& context, const Value& array) const;

 private:
  std::string path_;
  std::vector<std::string> parts_;
};

}  // namespace kelvo
