// The web cache's initial package: any bytes as the zip, installed below a
// scratch cache folder with small caps. Nothing may be written outside the
// cache folder, and no entry may pass the caps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "web/cache/KXWCCacheVersionController.h"
#include "web/cache/KXWCConfigCenter.h"
#include "web/cache/KXWebLocalCacheConfig.h"
#include "web/cache/KXWebLocalCacheSourceList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  static constexpr std::uint64_t kCacheCap = 4u << 20;
  static const std::string root = fuzz::useScratchSandbox();
  static const auto controller = [] {
    auto config = std::make_shared<KXWebLocalCacheConfig>();
    config->setLocalCachePath(root + "/wc");
    config->setMaxEntryBytes(1u << 20);
    config->setMaxCacheBytes(kCacheCap);
    KXWCConfigCenter::shareCenter()->setConfigSource(config);
    return KXWCCacheVersionController::create();
  }();
  const std::string zip = root + "/package.zip";
  if (!Files::writeAtomically(zip, fuzz::bytesOf(data, size))) std::abort();
  KXWebLocalCacheSourceList list;
  list.setVersion(1);
  std::optional<bool> done;
  controller->loadInitialCache(list, zip, [&](bool success, const std::optional<Error>&) { done = success; });
  if (!RunLoop::main().runUntil([&] { return done.has_value(); }, 60)) std::abort();
  // Whatever was extracted stays below the cache folder and its cap.
  std::uint64_t bytes = 0;
  auto everything = Files::listRecursive(root);
  if (!everything) std::abort();
  for (const auto& entry : *everything) {
    if (entry.isDirectory || entry.path == zip) continue;
    if (entry.path.rfind(KXWCConfigCenter::shareCenter()->cachePath() + "/", 0) != 0 &&
        entry.path.rfind(root + "/wc/db/", 0) != 0) {
      std::abort();
    }
    bytes += entry.size;
  }
  if (bytes > kCacheCap + (1u << 20)) std::abort();
  return 0;
}
