// What the older message service tells the one who asked, per operation.
// Each is held weakly by MessageService. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class ScrollMessage;
class ServiceResultObject;

class GetMessagesDelegate {
 public:
  virtual ~GetMessagesDelegate() = default;
  // The scroll feed; maybe empty.
  virtual void didGetMsgsSuccess(const std::vector<std::shared_ptr<ScrollMessage>>& messages) {}
  virtual void didGetMsgsFail(const std::shared_ptr<ServiceResultObject>& result) {}
};

class RegisterTokenDelegate {
 public:
  virtual ~RegisterTokenDelegate() = default;
  virtual void didRegisterTokenSuccess() {}
  virtual void didRegisterTokenFail(const std::shared_ptr<ServiceResultObject>& result) {}
};

class DeleteBoxMessageDelegate {
 public:
  virtual ~DeleteBoxMessageDelegate() = default;
  // The module whose messages the server now has as read.
  virtual void didRedBoxMsgModuleSuccessWithType(std::int64_t moduleId) {}
  virtual void didRedBoxMsgModuleFail(const std::shared_ptr<ServiceResultObject>& result) {}
};

}  // namespace kelvo
