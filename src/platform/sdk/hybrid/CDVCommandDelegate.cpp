#include "platform/sdk/hybrid/CDVCommandDelegate.h"

#include "platform/foundation/Json.h"
#include "platform/sdk/hybrid/CDVPluginResult.h"
#include "platform/sdk/hybrid/CDVViewController.h"
#include "platform/uikit/UIWebView.h"

namespace kelvo {

void CDVCommandDelegate::evalJs(const std::string& script) {
  auto controller = controller_.lock();
  if (!controller || !controller->webView()) return;
  controller->webView()->evaluateWithoutResult(script);
}

void CDVCommandDelegate::sendPluginResult(const std::shared_ptr<CDVPluginResult>& result,
                                          const std::string& callbackId) {
  if (!result || callbackId.empty()) return;
  // Every part goes in as JSON text: ids and messages from anywhere cannot
  // break out of the call.
  std::string script = "window.KxBridge&&KxBridge.callback(" + Value(callbackId).dump() + "," +
                       std::to_string(static_cast<int>(result->status())) + "," + result->message().dump() + "," +
                       (result->keepCallback() ? "true" : "false") + ")";
  evalJs(script);
}

}  // namespace kelvo
