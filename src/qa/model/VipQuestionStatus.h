// The waiting status of a teacher (paid) question as the teacher status
// request reads it. A plain value object held by std::shared_ptr by the
// caller of that request; main thread.
#pragma once

#include <cstdint>
#include <optional>

namespace kelvo {

class VipQuestionStatus {
 public:
  // The teacher question's state as the server sends it.
  std::int64_t questionState = 0;
  // The server time of the reply, seconds since 1970; nullopt when unknown.
  std::optional<double> currentTime;
  // Seconds until an open teacher question expires.
  double expiredSecond = 0;
};

}  // namespace kelvo
