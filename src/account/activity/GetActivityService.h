// Fetches the activity the home page announces and keeps the last reply that
// decoded in the JSON file cache, so the home page has it at once on the next
// launch and when a later request fails. Process-wide singleton
// (getInstance). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class HomePageActivity;
class ServiceResultObject;

class GetActivityService : public KXHttpRequestService {
 public:
  static constexpr const char* kHomePageActivityPath = "mobile/indexactconf.json";
  // The mapping configuration that decodes the reply.
  static constexpr const char* kHomePageActivityMapping = "getHomePageActivity";

  // The activity (null when there is none) and the request's result.
  using HomePageActivityBlock =
      std::function<void(const std::shared_ptr<HomePageActivity>& activity,
                         const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<GetActivityService> getInstance();
  ~GetActivityService() override;

  // GETs the home-page activity for `object` (held weakly by the request).
  // On success the reply is decoded; a reply that decodes replaces the cached
  // one, and one that does not is answered with the cached activity and is
  // not kept. On failure the cached activity is handed on with the failed
  // result.
  void startGetHomePageActivity(const std::shared_ptr<void>& object, HomePageActivityBlock block);
  // The caller leaves its request; its block is not called.
  void stopGetHomePageActivity(const void* object);
  // The activity decoded from the cached reply; null when there is none or
  // it does not decode.
  std::shared_ptr<HomePageActivity> getLocalHomePageActivity() const;
  // Stores `activity` in the user defaults (as a dictionary) and saves them
  // at once; a null activity removes it.
  void saveHomePageActivity(const std::shared_ptr<HomePageActivity>& activity);

  // The full request URL, which is also the cache key of the reply.
  static std::string homePageActivityUrl();

 private:
  GetActivityService();
};

}  // namespace kelvo
