// Photo-search replies: the result messages of a poll ("pmsgs") and the
// results of a search ("psearch"), read as the services read them; a search
// never keeps more results than its cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "messages/ocr/OCRMessageGettingService.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "qa/service/OCRAboutAnswersService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::useScratchSandbox();
  auto json = JsonText::parse(fuzz::textOf(data, size));
  if (!json) return 0;
  (void)OCRMessageGettingService::messagesWithJSON(*json);
  const Value* items = &*json;
  if (json->is_object() && json->contains("result") && (*json)["result"].is_object() &&
      (*json)["result"].contains("value") && (*json)["result"]["value"].is_object() &&
      (*json)["result"]["value"].contains("result")) {
    items = &(*json)["result"]["value"]["result"];
  }
  const auto [kept, parsed] = OCRAboutAnswersService::resultsOfReply(*items);
  if (kept.size() > OCRAboutAnswersService::maxResults() || parsed.size() > kept.size()) std::abort();
  return 0;
}
