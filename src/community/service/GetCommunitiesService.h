// Another user's community topics, for the topic list of their profile:
// mapped with "getOtherUserCommunities", the given user as every topic's
// author. The caller object keys the request and is what the stop matches.
// Process-wide singleton (getInstance). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class CommunityArticle;
class Page;
class ServiceResultObject;
class User;

class GetCommunitiesService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/u/onesForumCenter.json";
  static constexpr const char* kMapping = "getOtherUserCommunities";

  // The topics first (on success, code 0 or 1; nullopt otherwise), then the
  // result.
  using ArticlesBlock = std::function<void(const std::optional<std::vector<std::shared_ptr<CommunityArticle>>>& articles,
                                           const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<GetCommunitiesService> getInstance();
  ~GetCommunitiesService() override;

  // Requires: a user and a page (a missing one sends "" and 0s).
  void startGetOtherArticles(const std::shared_ptr<User>& user, const std::shared_ptr<Page>& page,
                             const std::shared_ptr<void>& object, ArticlesBlock block);
  void stopGetOtherUserArticles(const void* object);

 private:
  GetCommunitiesService();
};

}  // namespace kelvo
