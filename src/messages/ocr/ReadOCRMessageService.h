// Marks a photo-search record's result message read ("mobile/preadmsg.json"):
// the record manager closes a record with it. Process-wide singleton
// (getInstance); main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class ReadOCRMessageService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/preadmsg.json";
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<ReadOCRMessageService> getInstance();
  ~ReadOCRMessageService() override;

  // GET with "recordId"; the block gets the result once, unless the caller
  // is gone or stopped its request.
  void startReadOCRMessage(const std::string& recordId, const std::shared_ptr<void>& object, ResultBlock block);
  void stopReadOCRMessage(const void* object);

 private:
  ReadOCRMessageService();
};

}  // namespace kelvo
