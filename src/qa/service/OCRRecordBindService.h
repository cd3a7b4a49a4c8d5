// Attaches the photo-search records made while logged out to the user who
// has just logged in ("mobile/ploginupd.json"). Process-wide singleton; main
// thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class OCRRecordBindService : public KXHttpRequestService {
 public:
  static constexpr const char* kPath = "mobile/ploginupd.json";
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static std::shared_ptr<OCRRecordBindService> getInstance();
  ~OCRRecordBindService() override;

  // Sends the ids joined with "," in list order; no ids is refused
  // (QaReply::kMissingValue).
  void startBindRecordIds(const std::vector<std::string>& recordIds, const std::shared_ptr<void>& object,
                          ResultBlock block);
  void stopBindRecordIds(const void* object);

 private:
  OCRRecordBindService();
};

}  // namespace kelvo
