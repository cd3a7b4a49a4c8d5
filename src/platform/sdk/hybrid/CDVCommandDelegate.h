// The plug-ins' way back into their page: evaluate a script in it at once,
// or send a plug-in result to a page callback. One per page controller, held
// by it; holds the controller weakly (a closed page gets nothing). Main
// thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class CDVPluginResult;
class CDVViewController;

class CDVCommandDelegate {
 public:
  explicit CDVCommandDelegate(std::weak_ptr<CDVViewController> controller) : controller_(std::move(controller)) {}

  // evalJs: runs `script` in the page now, without waiting for its value.
  void evalJs(const std::string& script);
  // sendPluginResult:callbackId: calls the page's success (OK) or failure
  // callback of `callbackId` with the result's message.
  void sendPluginResult(const std::shared_ptr<CDVPluginResult>& result, const std::string& callbackId);

 private:
  std::weak_ptr<CDVViewController> controller_;
};

}  // namespace kelvo
