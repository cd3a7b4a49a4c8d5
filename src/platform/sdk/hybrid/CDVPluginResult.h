// What a plug-in sends back to a page callback: a status (OK reaches the
// success callback, error the failure one), an optional message and whether
// the page keeps the callback for further results. A value, made by the
// plug-in and handed to CDVCommandDelegate::sendPluginResult. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

enum class CDVCommandStatus { OK = 1, Error = 9 };

class CDVPluginResult {
 public:
  // resultWithStatus: (no message).
  static std::shared_ptr<CDVPluginResult> resultWithStatus(CDVCommandStatus status);
  // resultWithStatus:messageAsString: / messageAsDictionary: / messageAsBool:
  // / messageAsInt:.
  static std::shared_ptr<CDVPluginResult> resultWithStatus(CDVCommandStatus status, std::string message);
  static std::shared_ptr<CDVPluginResult> resultWithStatusAsDictionary(CDVCommandStatus status, const Value& message);
  static std::shared_ptr<CDVPluginResult> resultWithStatus(CDVCommandStatus status, bool message);
  static std::shared_ptr<CDVPluginResult> resultWithStatus(CDVCommandStatus status, std::int64_t message);

  CDVCommandStatus status() const { return status_; }
  // Null when there is no message.
  const Value& message() const;
  bool keepCallback() const { return keepCallback_; }
  void setKeepCallbackAsBool(bool keep) { keepCallback_ = keep; }

  explicit CDVPluginResult(CDVCommandStatus status);

 private:
  CDVCommandStatus status_;
  std::shared_ptr<Value> message_;
  bool keepCallback_ = false;
};

}  // namespace kelvo
