// Sends the user's feedback text with the device's system name and version
// and the client's version name. Used by the settings and item feedback
// screens. Process-wide singleton (getInstance); main thread. The block runs
// once per reply on the main thread, unless the caller is gone or stopped.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/service/KXHttpRequestService.h"

namespace kelvo {

class ServiceResultObject;

class FeedbackService : public KXHttpRequestService {
 public:
  using ResultBlock = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

  static constexpr const char* kFeedbackPath = "mobile/feedback.json";

  static std::shared_ptr<FeedbackService> getInstance();
  ~FeedbackService() override;

  // POSTs "msg", "deviceName", "osVersion", "versionName", and "account" and
  // "tel" only when given.
  void startFeedback(const std::string& message, const std::optional<std::string>& talletNumber,
                     const std::optional<std::string>& phoneNumber, const std::shared_ptr<void>& object,
                     ResultBlock block);
  // Stops every request of the caller.
  void stopFeedback(const void* object);

 private:
  FeedbackService();
};

}  // namespace kelvo
