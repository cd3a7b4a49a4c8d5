/*
 * Builds one page call's command, forcing its arguments to a JSON array so that count and
 * argumentAtIndex always work on an array.
 */
#include "platform/sdk/hybrid/CDVInvokedUrlCommand.h"

#include <utility>

#include "platform/foundation/Json.h"

namespace kelvo {

CDVInvokedUrlCommand::CDVInvokedUrlCommand(std::string callbackId, std::string className, std::string methodName,
                                           Value arguments)
    : callbackId_(std::move(callbackId)),
      className_(std::move(className)),
      methodName_(std::move(methodName)),
      arguments_(std::make_shared<Value>(arguments.is_array() ? std::move(arguments) : Value::array())) {}

std::size_t CDVInvokedUrlCommand::count() const { return arguments_->size(); }

const Value& CDVInvokedUrlCommand::argumentAtIndex(std::size_t index) const {
  static const Value null;
  // An index at or past the end gives a shared static null instead of reading out of range. For
  // example, index 3 of a two-element array gives null.
  return index < arguments_->size() ? (*arguments_)[index] : null;
}

}  // namespace kelvo
