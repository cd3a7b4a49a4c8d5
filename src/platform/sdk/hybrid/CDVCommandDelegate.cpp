#include "platform/sdk/hybrid/CDVCommandDelegate.h"

#include <string>

#include "platform/foundation/Json.h"
#include "platform/sdk/hybrid/CDVPluginResult.h"
#include "platform/sdk/hybrid/CDVViewController.h"
#include "platform/uikit/UIWebView.h"

namespace kelvo {
namespace {

// `value` as compact JSON, appended to `out` (as Value::dump writes it).
void appendJson(std::string& out, const Value& value) {
  nlohmann::detail::serializer<Value> writer(nlohmann::detail::output_adapter<char>(out), ' ');
  writer.dump(value, false, false, 0);
}

}  // namespace

void CDVCommandDelegate::evalJs(const std::string& script) {
  auto controller = controller_.lock();
  if (!controller || !controller->webView()) return;
  controller->webView()->evaluateWithoutResult(script);
}

void CDVCommandDelegate::sendPluginResult(const std::shared_ptr<CDVPluginResult>& result,
                                          const std::string& callbackId) {
  if (!result || callbackId.empty()) return;
  // Every part goes in as JSON text: ids and messages from anywhere cannot
  // break out of the call. The message is written once, straight into the
  // script (a page may be sent megabytes of text).
  const Value& message = result->message();
  std::string script;
  script.reserve(64 + callbackId.size() + (message.is_string() ? message.get_ref<const std::string&>().size() + 16 : 0));
  script += "window.KxBridge&&KxBridge.callback(";
  appendJson(script, Value(callbackId));
  script += ',';
  script += std::to_string(static_cast<int>(result->status()));
  script += ',';
  appendJson(script, message);
  script += result->keepCallback() ? ",true)" : ",false)";
  evalJs(script);
}

}  // namespace kelvo
