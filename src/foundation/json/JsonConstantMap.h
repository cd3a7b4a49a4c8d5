// The map of an "@" configuration value: a constant. The text @"ok" (an at
// sign, then a text in double quotes) gives the text ok; @(3) gives the
// number 3, the leading decimal integer inside the parentheses read as a
// signed 32-bit integer (0 when there is none); any other "@" text gives
// nothing. Built by JsonMapLoader; immutable; any thread.
#pragma once

#include <string>

#include "foundation/json/JsonBaseMap.h"

namespace kelvo {

class JsonConstantMap : public JsonBaseMap {
 public:
  // `path`: the whole "@" text; the constant is parsed from it here.
  explicit JsonConstantMap(std::string path);
  ~JsonConstantMap() override;

  // The parsed constant; nothing when the text has none.
  const JsonMappedValue& value() const { return value_; }

  // value(), whatever the context.
  JsonMappedValue deserializeJson(JsonDeserializeContext& context) const override;

 private:
  static JsonMappedValue analyseValueFromExpression(const std::string& expression);

  JsonMappedValue value_;
};

}  // namespace kelvo
