// Reports a finished share to the server, which grants the share reward when
// one is due ("mobile/share.json", GET on the site host, with the
// destination when one is given). Process-wide singleton (getInstance); main
// thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class GetShareRewardService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/share.json";

  // Called once when the request ends; not called once the caller is gone
  // or stopped.
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<GetShareRewardService> getInstance();
  ~GetShareRewardService() override;

  void startGetShareReward(const std::optional<std::string>& destination, const std::shared_ptr<void>& object,
                           ResultBlock block);
  void stopGetShareReward(const void* object);

 private:
  GetShareRewardService();
};

}  // namespace kelvo
