// The outcome of one statistics upload: its code, 0 for success. A value
// held by std::shared_ptr; any thread.
#pragma once

#include <cstdint>
#include <memory>

namespace kelvo {

class UMSResultObject {
 public:
  // No reply at all (the request failed or was closed).
  static constexpr std::int64_t kNoReply = -1;
  // A reply that is not JSON or has no "result.resultCode".
  static constexpr std::int64_t kMalformedReply = -2049;

  static std::shared_ptr<UMSResultObject> resultObjectWithCode(std::int64_t code) {
    return std::make_shared<UMSResultObject>(code);
  }
  explicit UMSResultObject(std::int64_t code) : code(code) {}

  bool isSuccess() const { return code == 0; }

  std::int64_t code = 0;
};

}  // namespace kelvo
