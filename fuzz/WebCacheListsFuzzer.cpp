// The web cache's version reply ("vjv") and its package list, as the page
// table reads them from the server.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "web/cache/KXWebLocalCacheSource.h"
#include "web/cache/KXWebLocalCacheSourceList.h"
#include "web/table/WebCacheUpdateService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  fuzz::useScratchSandbox();
  auto json = JsonText::parse(fuzz::textOf(data, size));
  if (!json) return 0;
  for (auto list : {WebCacheUpdateService::sourceListWithJSON(*json),
                    WebCacheUpdateService::sourceListWithJSON(*json, 100)}) {
    if (!list) continue;
    for (const auto& source : list->sources()) {
      if (source) (void)source->targetURL();
    }
  }
  (void)WebCacheUpdateService::versionOfReply(*json, "version");
  (void)WebCacheUpdateService::vjvObjectsWithJSON(*json);
  return 0;
}
