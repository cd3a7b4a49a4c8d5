// The outcome of one request or one service operation: a code, the text the
// user is shown and the toast the server asked for. Made per reply by the
// service base's preprocessor, or by a service for its own outcome; the
// caller that receives it owns it (std::shared_ptr). A plain value object;
// main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kelvo {

class ServiceResultObject {
 public:
  // Codes made on the client. Any other code comes from the server; 0 and 1
  // are its successes.
  // No reply bytes while the network is reachable (failed or timed out).
  static constexpr std::int64_t kNetworkFailure = -2;
  // No reply bytes and no network.
  static constexpr std::int64_t kNoNetwork = -1024;
  // The reply is not a JSON object, its result code is not a number, or it
  // lacks the data a service needs.
  static constexpr std::int64_t kMalformedReply = -2049;
  // The older reply parser: the code field is missing or not a number.
  static constexpr std::int64_t kOlderParserNoCode = -2048;
  // The server's answer to a client version that is too low.
  static constexpr std::int64_t kVersionTooLow = -80;

  // Shown to the user as they stand.
  static constexpr const char* kNetworkFailureDetail = "网络调皮了，请检查网络设置~";
  static constexpr const char* kMalformedReplyDetail = "服务器开小差了，请稍后再试~";

  // A new result with `code` and `detail` and no toast.
  static std::shared_ptr<ServiceResultObject> resultObjectWithCode(std::int64_t code,
                                                                   std::optional<std::string> detail);

  // True exactly when the code is 0 or 1.
  bool success() const { return code == 0 || code == 1; }

  // A new result is code 0: a reply without a result code counts as success.
  std::int64_t code = 0;
  // Text describing the outcome; nullopt when absent.
  std::optional<std::string> detail;
  // Text the server wants shown as a toast; nullopt when absent.
  std::optional<std::string> toast;
};

}  // namespace kelvo
