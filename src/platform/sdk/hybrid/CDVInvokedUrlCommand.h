// One call of a page into a plug-in: the page callback id its result goes
// to, the service and action named, and the positional arguments (a JSON
// array as the page passed it). A value made by the runtime per call.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class CDVInvokedUrlCommand {
 public:
  CDVInvokedUrlCommand(std::string callbackId, std::string className, std::string methodName, Value arguments);

  const std::string& callbackId() const { return callbackId_; }
  const std::string& className() const { return className_; }
  const std::string& methodName() const { return methodName_; }
  // Always an array (empty when the page passed none or not an array).
  const Value& arguments() const { return *arguments_; }
  std::size_t count() const;
  // argumentAtIndex:; null past the end.
  const Value& argumentAtIndex(std::size_t index) const;

 private:
  std::string callbackId_, className_, methodName_;
  std::shared_ptr<Value> arguments_;
};

}  // namespace kelvo
