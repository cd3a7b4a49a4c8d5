// Unbinds a Weibo account from the logged-in user on the server
// ("mobile/disBinding.json", GET with the account's kind). On code 0
// WeiboManager forgets the account before the caller hears of it.
// Process-wide singleton (getInstance); main thread.
#pragma once

#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;
class WeiboAccount;

class DisBindingWBService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/disBinding.json";

  // Called once when the request ends; not called once the caller is gone
  // or stopped.
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<DisBindingWBService> getInstance();
  ~DisBindingWBService() override;

  void startDisBindingWB(const std::shared_ptr<WeiboAccount>& account, const std::shared_ptr<void>& object,
                         ResultBlock block);
  void stopDisBindingWB(const void* object);

 private:
  DisBindingWBService();
};

}  // namespace kelvo
