// Tells the server which messages the user has read: one message by id, or
// every message of a module. An equal request under way is restarted, so a
// read started twice runs once. Process-wide singleton (getInstance); main
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class MessageOperationService : public KXHttpRequestService {
 public:
  static constexpr const char* kReadByIdPath = "mobile/readMsgById.json";
  // Also the path of the older read-module request (MessageServiceNetImpl).
  static constexpr const char* kReadByModulePath = "mobile/readMsgByModuleIds4a4.json";

  // Called once on the main thread with the id given and the result, unless
  // the caller is gone or stopped its request.
  using ReadBlock = std::function<void(std::int64_t id, const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<MessageOperationService> getInstance();
  ~MessageOperationService() override;

  // GET "mobile/readMsgById.json" with "msgId".
  void startReadMsgById(std::int64_t messageId, const std::shared_ptr<void>& object, ReadBlock block);
  void stopReadMsgById(const void* object);
  // GET "mobile/readMsgByModuleIds4a4.json" with "moduleIds" (one id).
  void startReadMsgByModuleId(std::int64_t moduleId, const std::shared_ptr<void>& object, ReadBlock block);
  void stopReadMsgByModuleId(const void* object);

 private:
  MessageOperationService();

  void startRead(const char* path, const char* key, std::int64_t id, const std::shared_ptr<void>& object,
                 ReadBlock block);
};

}  // namespace kelvo
