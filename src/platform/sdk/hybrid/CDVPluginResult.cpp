/*
 * Makes plug-in results as shared objects. Each holds its message in a Value of its own, which
 * starts null and is set by the overload chosen.
 */
#include "platform/sdk/hybrid/CDVPluginResult.h"

#include <utility>

#include "platform/foundation/Json.h"

namespace kelvo {

// The message starts as a null Value, which message() returns for a result made with a status
// only.
CDVPluginResult::CDVPluginResult(CDVCommandStatus status) : status_(status), message_(std::make_shared<Value>()) {}

const Value& CDVPluginResult::message() const { return *message_; }

// Leaves the message null, so the callback gets a JSON null.
std::shared_ptr<CDVPluginResult> CDVPluginResult::resultWithStatus(CDVCommandStatus status) {
  return std::make_shared<CDVPluginResult>(status);
}

std::shared_ptr<CDVPluginResult> CDVPluginResult::resultWithStatus(CDVCommandStatus status, std::string message) {
  auto result = std::make_shared<CDVPluginResult>(status);
  *result->message_ = std::move(message);
  return result;
}

std::shared_ptr<CDVPluginResult> CDVPluginResult::resultWithStatusAsDictionary(CDVCommandStatus status,
                                                                               const Value& message) {
  auto result = std::make_shared<CDVPluginResult>(status);
  *result->message_ = message.is_object() ? message : Value::object();
  return result;
}

std::shared_ptr<CDVPluginResult> CDVPluginResult::resultWithStatus(CDVCommandStatus status, bool message) {
  auto result = std::make_shared<CDVPluginResult>(status);
  *result->message_ = message;
  return result;
}

// Stored as an integer Value, so the page callback receives it as a JSON number.
std::shared_ptr<CDVPluginResult> CDVPluginResult::resultWithStatus(CDVCommandStatus status, std::int64_t message) {
  auto result = std::make_shared<CDVPluginResult>(status);
  *result->message_ = message;
  return result;
}

}  // namespace kelvo
