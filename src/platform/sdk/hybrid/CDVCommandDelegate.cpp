#include "platform/sdk/hybrid/CDVCommandDelegate.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/foundation/Json.h"
#include "platform/sdk/hybrid/CDVPluginResult.h"
#include "platform/sdk/hybrid/CDVViewController.h"
#include "platform/uikit/UIWebView.h"

namespace kelvo {
namespace {

// Whether `text` goes into JSON as it stands: printable ASCII without
// quotes or backslashes, as a Base64 reply is.
bool needsNoEscaping(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7f && c != '"' && c != '\\';
  });
}

// `value` as compact JSON, appended to `out` (as Value::dump writes it). A
// text that needs no escaping goes in whole: the serializer would take a
// reply of megabytes one byte at a time.
void appendJson(std::string& out, const Value& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (needsNoEscaping(text)) {
      out += '"';
      out += text;
      out += '"';
      return;
    }
  }
  nlohmann::detail::serializer<Value> writer(nlohmann::detail::output_adapter<char>(out), ' ');
  writer.dump(value, false, false, 0);
}

// The page callback's arguments, `id,status,message,keep`, appended to
// `out`. Every part goes in as JSON text: ids and messages from anywhere
// cannot break out of the call. The message is written once, straight into
// the text (a page may be sent megabytes of text).
void appendCallbackArguments(std::string& out, const CDVPluginResult& result, const std::string& callbackId) {
  const Value& message = result.message();
  out.reserve(out.size() + 48 + callbackId.size() +
              (message.is_string() ? message.get_ref<const std::string&>().size() + 16 : 0));
  appendJson(out, Value(callbackId));
  out += ',';
  out += std::to_string(static_cast<int>(result.status()));
  out += ',';
  appendJson(out, message);
  out += result.keepCallback() ? ",true" : ",false";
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
  if (gathering_ && gathering_->callbackId == callbackId) {
    std::string& answer = gathering_->answer;
    answer += answer.empty() ? "[[" : ",[";
    appendCallbackArguments(answer, *result, callbackId);
    answer += ']';
    return;
  }
  std::string script = "window.KxBridge&&KxBridge.callback(";
  appendCallbackArguments(script, *result, callbackId);
  script += ')';
  evalJs(script);
}

std::optional<CDVCommandDelegate::Gathering> CDVCommandDelegate::beginGathering(std::string callbackId) {
  return std::exchange(gathering_, Gathering{std::move(callbackId), {}});
}

std::string CDVCommandDelegate::endGathering(std::optional<Gathering> interrupted) {
  std::optional<Gathering> ended = std::exchange(gathering_, std::move(interrupted));
  if (!ended) return {};
  if (ended->answer.empty()) {
    std::string answer = "[[";
    appendJson(answer, Value(ended->callbackId));
    answer += "]]";
    return answer;
  }
  ended->answer += ']';
  return std::move(ended->answer);
}

}  // namespace kelvo
