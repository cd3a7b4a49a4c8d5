#include "messages/service/MessageOperationService.h"

#include <utility>

#include "foundation/http/HttpRequestOption.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<MessageOperationService> MessageOperationService::getInstance() {
  return sharedInstance<MessageOperationService>([] { return new MessageOperationService; });
}

MessageOperationService::MessageOperationService() = default;
MessageOperationService::~MessageOperationService() = default;

void MessageOperationService::startRead(const char* path, const char* key, std::int64_t id,
                                        const std::shared_ptr<void>& object, ReadBlock block) {
  startHttpRequest(HttpRequestOption::option(HttpRequestOption::kRestart), getRequestUrl(path), Value{{key, id}},
                   object, ServiceReply::whenFinished(object, [id, block = std::move(block)](const ServiceReply& reply) {
                     if (block) block(id, reply.result);
                   }));
}

void MessageOperationService::startReadMsgById(std::int64_t messageId, const std::shared_ptr<void>& object,
                                               ReadBlock block) {
  startRead(kReadByIdPath, "msgId", messageId, object, std::move(block));
}

void MessageOperationService::stopReadMsgById(const void* object) {
  stopHttpRequest(getRequestUrl(kReadByIdPath), object);
}

void MessageOperationService::startReadMsgByModuleId(std::int64_t moduleId, const std::shared_ptr<void>& object,
                                                     ReadBlock block) {
  startRead(kReadByModulePath, "moduleIds", moduleId, object, std::move(block));
}

void MessageOperationService::stopReadMsgByModuleId(const void* object) {
  stopHttpRequest(getRequestUrl(kReadByModulePath), object);
}

}  // namespace kelvo
