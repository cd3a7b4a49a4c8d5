// The reply parser and value readers of the older services: turns the bytes
// a NetworkManager notification carries into a parsed reply and a result
// (with -2048 for a reply whose code is missing or not a number), reads
// typed values at dotted key paths, converts dates with the pattern
// "yyyy-MM-dd HH:mm:ss" in the device's time zone and percent-escapes texts
// for URLs. Class operations only; main thread (the readers: any thread).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace kelvo {

class ServiceResultObject;

class DataServiceTool {
 public:
  // The code key paths of the two reply forms.
  static constexpr const char* kResultCodeKey = "result.resultCode.code";
  static constexpr const char* kFlatResultCodeKey = "resultCode.code";
  // Detail of a reply accepted without a code key.
  static constexpr const char* kNoCodeKeyDetail = "成功获得信息";

  DataServiceTool() = delete;

  // Parses a reply and fills `resultCode` (code, detail, toast):
  // - no bytes (null or empty): -2 when the network is reachable, else -1024;
  // - not JSON, or an empty object or list: -2049;
  // - no `rsKey` (nullopt or ""): code 0 and the parsed value, whatever it
  //   holds;
  // - else the integer at `rsKey` (-2048 when it is missing or not a number),
  //   the detail at "resultCode.detail" for the flat key "resultCode.code"
  //   and at "result.resultCode.detail" otherwise, the toast at
  //   "result.toast".
  // Returns the parsed reply when the code is 0 (1 included among the
  // failures), else nullopt. The toast is not shown: the service base's
  // preprocessor has already shown it when the reply arrived. `async` makes
  // no difference.
  static std::optional<Value> resultForJsonData(const Bytes* data, const std::optional<std::string>& rsKey, bool async,
                                                ServiceResultObject& resultCode);
  // The same for a reply already parsed from `data`: `parsed` is what
  // dataToJson(*data) gives, or null to parse `data` here. The reply is
  // shared, never copied; null where the above returns nullopt.
  static std::shared_ptr<const Value> resultForJsonData(const Bytes* data, std::shared_ptr<const Value> parsed,
                                                        const std::optional<std::string>& rsKey,
                                                        ServiceResultObject& resultCode);

  // The integer at the dotted path `key` (a fraction cut toward zero, true
  // as 1); -2048 when it is missing, null or not a number.
  static std::int64_t getResultCode(const Value& json, std::string_view key);

  // The value at the dotted path: each name picks an entry of a dictionary.
  // Null when a step is missing, meets something that is not a dictionary,
  // or ends at JSON null; `json` itself for an empty path. The pointer
  // borrows from `json`.
  static const Value* valueForKey(const Value& json, std::string_view key);

  // The value at the path when it is of the kind named; else nothing.
  // Numbers include JSON true and false.
  static std::optional<std::string> stringFromJsonObject(const Value& json, std::string_view key);
  static const Value* numberFromJsonObject(const Value& json, std::string_view key);
  static const Value* arrayFromJsonObject(const Value& json, std::string_view key);
  // Parsed JSON and property lists hold no sets, so this finds nothing.
  static const Value* setFromJsonObject(const Value& json, std::string_view key);
  static const Value* objectFromJsonObject(const Value& json, std::string_view key);
  // Any value at the path; nothing for JSON null.
  static const Value* idFromJsonObject(const Value& json, std::string_view key);
  // Whether the number at the path is non-zero; false when there is none.
  static bool booleanFromJsonObject(const Value& json, std::string_view key);

  // The value when it is a text (respectively a number); else nothing.
  static std::optional<std::string> stringFromObject(const Value* value);
  static const Value* numberFromObject(const Value* value);
  // JSON null reads as nothing; nothing is written as JSON null. Other
  // values pass unchanged.
  static const Value* idFromObject(const Value* value);
  static Value objectFromId(const Value* value);

  // JSON bytes parsed; nothing unless they hold a list or a dictionary.
  static std::optional<Value> dataToJson(const Bytes& data);
  // A list or dictionary as compact JSON bytes; nothing for anything else or
  // for a value with no JSON form (data, NaN, text that is not UTF-8).
  static std::optional<Bytes> jsonToData(const Value& json);

  // Text in the pattern "yyyy-MM-dd HH:mm:ss", device time zone, to seconds
  // since 1970 UTC and back; nothing for nothing or for text that is not a
  // whole, real date.
  static std::optional<double> stringToDate(const std::optional<std::string>& text);
  static std::optional<std::string> dateToString(std::optional<double> date);
  // Seconds since 1970: already the date form the client uses.
  static double timestampToDate(double timestamp);

  // Escapes as UTF-8 "%HH" every character a URL cannot hold (space,
  // controls, non-ASCII, "%" and "\"<>\\^`{|}"); URL syntax stays.
  static std::string getUrlString(std::string_view text);
  // The same, also escaping each of "!*'();:@&=+$,/ %#[]", so the text can
  // be one parameter value ("a&b" gives "a%26b"); "" for nothing.
  static std::string getParameterEncodedString(const std::optional<std::string>& text);
};

}  // namespace kelvo
