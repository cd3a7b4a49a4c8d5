// The page table and cache package list of the service: "mbweb/vjv.jsp"
// (the table's version, its page entries, mapped with "getVjvJson", and the
// list's address) and the package list (mapped with "getWebCacheSources"),
// keeping only the packages meant for this build. Every allocation gives the
// one instance (getInstance). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class KXWebLocalCacheSourceList;
class ServiceResultObject;
class VjvObject;

class WebCacheUpdateService : public KXHttpRequestService {
 public:
  static constexpr const char* kVjvPath = "mbweb/vjv.jsp";
  static constexpr const char* kDefaultVersionPath = "mbweb/version.jsp?platform=ios";
  static constexpr const char* kVjvMapping = "getVjvJson";
  static constexpr const char* kSourcesMapping = "getWebCacheSources";

  using VjvObjects = std::vector<std::shared_ptr<VjvObject>>;
  // (result, table version, page entries, list address); on failure (result,
  // 0, nothing, nothing).
  using VjvBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result, std::int64_t vjv,
                                      const std::optional<VjvObjects>& objects,
                                      const std::optional<std::string>& versionLink)>;
  // (result, the filtered list on success, else nothing).
  using VersionBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result,
                                          const std::shared_ptr<KXWebLocalCacheSourceList>& list)>;

  static std::shared_ptr<WebCacheUpdateService> getInstance();
  // Every allocation gives the one instance.
  static std::shared_ptr<WebCacheUpdateService> create() { return getInstance(); }
  ~WebCacheUpdateService() override;

  void startGettingVJV(const std::shared_ptr<void>& object, VjvBlock block);
  // An absent or empty `versionLink` asks the default list address.
  void startGettingWebCacheVersion(const std::optional<std::string>& versionLink, const std::shared_ptr<void>& object,
                                   VersionBlock block);

  // The list of a package-list reply: version = integer value of
  // "result.value.v", packages = the complete mapped packages this build
  // admits, in reply order. Never null.
  static std::shared_ptr<KXWebLocalCacheSourceList> sourceListWithJSON(const Value& json);
  // As above for a given build number.
  static std::shared_ptr<KXWebLocalCacheSourceList> sourceListWithJSON(const Value& json, std::int64_t buildNumber);
  // The integer value of "result.value.<key>" when it is a JSON text; 0 for
  // any other value or none.
  static std::int64_t versionOfReply(const Value& json, const std::string& key);
  // The complete page entries ("getVjvJson") of a page-table reply, in
  // reply order; entries without a page key are dropped with a log line.
  static VjvObjects vjvObjectsWithJSON(const Value& json);

 private:
  WebCacheUpdateService();
};

}  // namespace kelvo
