// The one rule by which both request paths judge a reply's HTTP status: a
// reply whose status is not 2xx is a failure, whatever its body says. The
// service base's preprocessor applies it to every JSON reply; the older
// request path hands the result it gave such a reply to the older reader,
// which would otherwise judge the error page's body by its code alone.
// Constants and a pure function; any thread.
#pragma once

namespace kelvo {

class HttpStatusRule {
 public:
  HttpStatusRule() = delete;

  // Where a NetworkManager reply notification carries, among its
  // userInfoObjects, the preprocessor's result for a reply with an error
  // status (a std::shared_ptr<const ServiceResultObject>); the older reader
  // hands on that result and no reply.
  static constexpr const char* kFailureResultKey = "HttpStatusRule.failureResult";

  // Whether a reply with this status may be judged by its body: a 2xx
  // status, or 0 when no HTTP reply came (the transfer brought nothing).
  static constexpr bool isJudgedByBody(int statusCode) {
    return statusCode == 0 || (statusCode >= 200 && statusCode <= 299);
  }
};

}  // namespace kelvo
