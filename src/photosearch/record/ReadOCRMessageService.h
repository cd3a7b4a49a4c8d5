// Marks a photo-search record's messages as read ("mobile/preadmsg.json").
// Process-wide singleton; main thread.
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

  void startReadOCRMessage(const std::string& recordId, const std::shared_ptr<void>& object, ResultBlock block);

 private:
  ReadOCRMessageService();
};

}  // namespace kelvo
