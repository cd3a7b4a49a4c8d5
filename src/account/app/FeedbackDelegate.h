// What the app service tells a feedback sender: success (code 0) with the
// message sent, or failure with the result and the message. Held weakly by
// AppService; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class ServiceResultObject;

class FeedbackDelegate {
 public:
  virtual ~FeedbackDelegate() = default;
  virtual void didFeedbackSuccess(const std::string& message) = 0;
  virtual void didFeedbackFail(const std::shared_ptr<ServiceResultObject>& result, const std::string& message) = 0;
};

}  // namespace kelvo
