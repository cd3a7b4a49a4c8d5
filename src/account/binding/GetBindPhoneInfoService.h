// Fetches the parameters of a phone binding ("mobile/bparam.json", a plain
// GET on the site host) and decodes them into a BindPhoneInfo; only a code-0
// reply yields one. Process-wide singleton (getInstance); main thread.
#pragma once

#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class BindPhoneInfo;
class ServiceResultObject;

class GetBindPhoneInfoService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/bparam.json";
  static constexpr const char* kMapping = "getBindPhoneInfo";

  // Called once when the request ends: the info (null unless the code is 0
  // and the reply decodes) and the result. Not called once the caller is gone.
  using BindPhoneInfoBlock = std::function<void(const std::shared_ptr<BindPhoneInfo>& info,
                                                const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<GetBindPhoneInfoService> getInstance();
  ~GetBindPhoneInfoService() override;

  void startGetBindPhoneInfo(const std::shared_ptr<void>& object, BindPhoneInfoBlock block);
  // Stops that caller's request; its block is not called.
  void stopGetBindPhoneInfo(const void* object);

 private:
  GetBindPhoneInfoService();
};

}  // namespace kelvo
