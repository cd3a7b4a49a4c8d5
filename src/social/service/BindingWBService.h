// Binds a Weibo account to the logged-in user on the server
// ("mobile/binding.json", GET with the account, its token and its kind).
// On code 0 the account is kept by WeiboManager before the caller hears of
// it. Process-wide singleton (getInstance); main thread.
#pragma once

#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;
class WeiboAccount;

class BindingWBService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/binding.json";

  // Called once when the request ends, with its result; not called once the
  // caller is gone or stopped.
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<BindingWBService> getInstance();
  ~BindingWBService() override;

  // The token travels in the query, as the server takes it.
  void startBindingWB(const std::shared_ptr<WeiboAccount>& account, const std::shared_ptr<void>& object,
                      ResultBlock block);
  void stopBindingWB(const void* object);

 private:
  BindingWBService();
};

}  // namespace kelvo
