// Checks an invitation code with the server; the code's rules and result
// codes are the server's. Process-wide singleton (getInstance); used by the
// invitation code screen. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class VericificationCodeService : public KXHttpRequestService {
 public:
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<VericificationCodeService> getInstance();
  ~VericificationCodeService() override;

  // POSTs "mobile/adinvinfo.json" with "inviteCode"; the block gets the
  // result.
  void startVerificateInvitationCode(const std::string& code, const std::shared_ptr<void>& object,
                                     ResultBlock resultBlock);

 private:
  VericificationCodeService();
};

}  // namespace kelvo
