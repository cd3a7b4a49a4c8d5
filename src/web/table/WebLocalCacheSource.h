// A cache package as the service lists it: the cache's package plus the
// client builds it is meant for. Made by the mapper ("getWebCacheSources").
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/KVCObject.h"
#include "web/cache/KXWebLocalCacheSource.h"

namespace kelvo {

class WebLocalCacheSource : public KXWebLocalCacheSource, public KVCObject {
 public:
  static constexpr const char* kClassName = "WebLocalCacheSource";
  // Registers the class and its properties with the class registry; once.
  static void registerClass();

  // Comma-separated items, each a build number ("125") or an inclusive
  // range ("100-120"); nothing means every build.
  const std::optional<std::string>& clientVersion() const { return clientVersion_; }
  void setClientVersion(std::optional<std::string> clientVersion) { clientVersion_ = std::move(clientVersion); }

  // Whether `clientVersion` admits the build `buildNumber`: an absent text
  // admits every build; otherwise the first item that matches admits it.
  // Numbers read as text-to-integer does (leading digits, 0 without any).
  static bool clientVersionAdmits(const std::optional<std::string>& clientVersion, std::int64_t buildNumber);

 protected:
  std::shared_ptr<KXWebLocalCacheSource> makeEmpty() const override;

 private:
  std::optional<std::string> clientVersion_;
};

}  // namespace kelvo
