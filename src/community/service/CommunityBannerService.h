// Fetches a community banner list, mapped with "getCommunityBanners" into
// banners. The community screens take their board banners from the banner
// centre instead. Process-wide singleton (getInstance). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class BaseBanner;
class ServiceResultObject;

class CommunityBannerService : public KXHttpRequestService {
 public:
  // Starts with "/" while the site address is joined to it with "/": the
  // address carries two slashes after the host, and the server has always
  // been asked that way.
  static constexpr const char* kPath = "/mobile/i/config/communityBannerArray.json";
  static constexpr const char* kMapping = "getCommunityBanners";

  // The result and, on success (code 0 or 1), the banners; nullopt
  // otherwise.
  using BannersBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result,
                                          const std::optional<std::vector<std::shared_ptr<BaseBanner>>>& banners)>;

  static std::shared_ptr<CommunityBannerService> getInstance();
  ~CommunityBannerService() override;

  void startGetCommunityBanners(const std::shared_ptr<void>& object, BannersBlock block);

 private:
  CommunityBannerService();
};

}  // namespace kelvo
