// What pages send the client: navigations to "kx://", "intent:" and
// "share:" links (decoded and split as the page URL handler does), and the
// hybrid runtime's JSON calls ([callback, service, action, arguments]).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/sdk/hybrid/CDVInvokedUrlCommand.h"
#include "platform/uikit/NSURLRequest.h"
#include "web/WebViewManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  const std::string text(fuzz::textOf(data, size));
  (void)WebViewManager::isNativeCommand(text);
  (void)WebViewManager::handleKxDailyRequest(NSURLRequest::requestWithURL(text));
  if (auto decoded = WebViewManager::decodeFromPercentEscapeString(text)) {
    for (const char* separator : {WebViewManager::kKxItemSeparator, "&"}) {
      const auto items = WebViewManager::parseItems(*decoded, separator);
      for (const char* name : {"cmd", "url", "cateId", "content", "targetUrl", "type"}) (void)items.value(name);
    }
  }
  auto call = JsonText::parse(text);
  if (call && call->is_array() && call->size() >= 3 && (*call)[0].is_string() && (*call)[1].is_string() &&
      (*call)[2].is_string()) {
    CDVInvokedUrlCommand command((*call)[0].get<std::string>(), (*call)[1].get<std::string>(),
                                 (*call)[2].get<std::string>(), call->size() > 3 ? (*call)[3] : Value::array());
    for (std::size_t i = 0; i < 4; ++i) (void)command.argumentAtIndex(i);
  }
  return 0;
}
