// Asks the server for the Weibo invitation topic
// ("mobile/i/operating/config/inviteWeiboTopic.json", plain GET). The caller
// gets only the result; the topic the status text uses is read from the
// unified settings (WeiboManager::getWeiboTopic). Process-wide singleton
// (getInstance); main thread.
#pragma once

#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class GetWeiboTopicService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/i/operating/config/inviteWeiboTopic.json";

  // Called once when the request ends; not called once the caller is gone
  // or stopped.
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<GetWeiboTopicService> getInstance();
  ~GetWeiboTopicService() override;

  void startGetWeiboTopic(const std::shared_ptr<void>& object, ResultBlock block);
  void stopGetWeiboTopic(const void* object);

 private:
  GetWeiboTopicService();
};

}  // namespace kelvo
