#include "foundation/legacy/DataServiceTool.h"

#include <memory>
#include <utility>

#include "foundation/data/CollectionExtension.h"
#include "foundation/data/DictionaryExtension.h"
#include "foundation/net/ReachablityManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

namespace kelvo {
namespace {

constexpr const char* kToastKey = "result.toast";
constexpr const char* kDetailKey = "result.resultCode.detail";
constexpr const char* kFlatDetailKey = "resultCode.detail";
// What a parameter value may not hold unescaped, besides what no URL may.
constexpr const char* kParameterDelimiters = "!*'();:@&=+$,/ %#[]";

bool isNumber(const Value* value) { return value != nullptr && (value->is_number() || value->is_boolean()); }

const DateFormatter& dateFormatter() {
  static const DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
  return formatter;
}

// The first steps of the older parser: no bytes is a failed transfer.
bool hasReplyBytes(const Bytes* data, ServiceResultObject& resultCode) {
  resultCode.toast.reset();
  if (data != nullptr && !data->empty()) return true;
  resultCode.code = ReachablityManager::sharedManager()->isInternetEnable() ? ServiceResultObject::kNetworkFailure
                                                                            : ServiceResultObject::kNoNetwork;
  resultCode.detail = ServiceResultObject::kNetworkFailureDetail;
  return false;
}

// The rest, over the parsed reply (null when the bytes were not a JSON list
// or dictionary); true when the reply is a success.
bool judgeReply(const Value* json, const std::optional<std::string>& rsKey, ServiceResultObject& resultCode) {
  if (json == nullptr || json->empty()) {
    resultCode.code = ServiceResultObject::kMalformedReply;
    resultCode.detail = ServiceResultObject::kMalformedReplyDetail;
    return false;
  }
  if (!rsKey || rsKey->empty()) {
    resultCode.code = 0;
    resultCode.detail = DataServiceTool::kNoCodeKeyDetail;
    return true;
  }
  resultCode.code = DataServiceTool::getResultCode(*json, *rsKey);
  resultCode.toast = DataServiceTool::stringFromJsonObject(*json, kToastKey);
  resultCode.detail = DataServiceTool::stringFromJsonObject(
      *json, *rsKey == DataServiceTool::kFlatResultCodeKey ? kFlatDetailKey : kDetailKey);
  // The toast is only recorded here. Every older reply has passed the
  // service base's preprocessor, which showed it on arrival; showing it again
  // would put the same text on screen twice.
  return resultCode.code == 0;
}

}  // namespace

std::optional<Value> DataServiceTool::resultForJsonData(const Bytes* data, const std::optional<std::string>& rsKey,
                                                        bool /*async*/, ServiceResultObject& resultCode) {
  if (!hasReplyBytes(data, resultCode)) return std::nullopt;
  std::optional<Value> json = dataToJson(*data);
  if (!judgeReply(json ? &*json : nullptr, rsKey, resultCode)) return std::nullopt;
  return json;
}

std::shared_ptr<const Value> DataServiceTool::resultForJsonData(const Bytes* data, std::shared_ptr<const Value> parsed,
                                                                const std::optional<std::string>& rsKey,
                                                                ServiceResultObject& resultCode) {
  if (!hasReplyBytes(data, resultCode)) return nullptr;
  if (!parsed) {
    if (std::optional<Value> json = dataToJson(*data)) parsed = std::make_shared<const Value>(std::move(*json));
  }
  if (!judgeReply(parsed.get(), rsKey, resultCode)) return nullptr;
  return parsed;
}

std::int64_t DataServiceTool::getResultCode(const Value& json, std::string_view key) {
  if (key.empty() || !isNumber(valueForKey(json, key))) return ServiceResultObject::kOlderParserNoCode;
  return DictionaryExtension::integerForPath(json, key);
}

const Value* DataServiceTool::valueForKey(const Value& json, std::string_view key) {
  if (key.empty()) return &json;
  const Value* value = DictionaryExtension::valueForPath(json, key);
  return value != nullptr && !value->is_null() ? value : nullptr;
}

std::optional<std::string> DataServiceTool::stringFromJsonObject(const Value& json, std::string_view key) {
  return stringFromObject(valueForKey(json, key));
}

const Value* DataServiceTool::numberFromJsonObject(const Value& json, std::string_view key) {
  return numberFromObject(valueForKey(json, key));
}

const Value* DataServiceTool::arrayFromJsonObject(const Value& json, std::string_view key) {
  const Value* value = valueForKey(json, key);
  return value != nullptr && value->is_array() ? value : nullptr;
}

const Value* DataServiceTool::setFromJsonObject(const Value& /*json*/, std::string_view /*key*/) { return nullptr; }

const Value* DataServiceTool::objectFromJsonObject(const Value& json, std::string_view key) {
  const Value* value = valueForKey(json, key);
  return value != nullptr && value->is_object() ? value : nullptr;
}

const Value* DataServiceTool::idFromJsonObject(const Value& json, std::string_view key) {
  return valueForKey(json, key);
}

bool DataServiceTool::booleanFromJsonObject(const Value& json, std::string_view key) {
  if (key.empty() || !isNumber(valueForKey(json, key))) return false;
  return DictionaryExtension::booleanForPath(json, key);
}

std::optional<std::string> DataServiceTool::stringFromObject(const Value* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

const Value* DataServiceTool::numberFromObject(const Value* value) { return isNumber(value) ? value : nullptr; }

const Value* DataServiceTool::idFromObject(const Value* value) {
  return value != nullptr && !value->is_null() ? value : nullptr;
}

Value DataServiceTool::objectFromId(const Value* value) { return value != nullptr ? *value : Value(); }

std::optional<Value> DataServiceTool::dataToJson(const Bytes& data) {
  auto parsed = CollectionExtension::dictionaryWithJSONData(data);
  if (!parsed) return std::nullopt;
  return std::move(parsed.value());
}

std::optional<Bytes> DataServiceTool::jsonToData(const Value& json) {
  // The shared writer checks that the value has a JSON form; the older
  // services send and store it compact.
  if (!CollectionExtension::jsonString(json)) return std::nullopt;
  const std::string text = json.dump();
  return Bytes(text.begin(), text.end());
}

std::optional<double> DataServiceTool::stringToDate(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return dateFormatter().dateFromString(*text);
}

std::optional<std::string> DataServiceTool::dateToString(std::optional<double> date) {
  if (!date) return std::nullopt;
  return dateFormatter().stringFromDate(*date);
}

double DataServiceTool::timestampToDate(double timestamp) { return timestamp; }

std::string DataServiceTool::getUrlString(std::string_view text) { return Text::percentEncodeLegacy(text, ""); }

std::string DataServiceTool::getParameterEncodedString(const std::optional<std::string>& text) {
  if (!text) return "";
  return Text::percentEncodeLegacy(*text, kParameterDelimiters);
}

}  // namespace kelvo
