#include "platform/sdk/hybrid/CDVInvokedUrlCommand.h"

#include "platform/foundation/Json.h"

namespace kelvo {

CDVInvokedUrlCommand::CDVInvokedUrlCommand(std::string callbackId, std::string className, std::string methodName,
                                           const Value& arguments)
    : callbackId_(std::move(callbackId)),
      className_(std::move(className)),
      methodName_(std::move(methodName)),
      arguments_(std::make_shared<Value>(arguments.is_array() ? arguments : Value::array())) {}

std::size_t CDVInvokedUrlCommand::count() const { return arguments_->size(); }

const Value& CDVInvokedUrlCommand::argumentAtIndex(std::size_t index) const {
  static const Value null;
  return index < arguments_->size() ? (*arguments_)[index] : null;
}

}  // namespace kelvo
