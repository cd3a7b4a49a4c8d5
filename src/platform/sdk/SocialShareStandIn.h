// How the social client stand-ins (WeChat, Sina Weibo, QQ) answer: no
// client is on this machine. A request (sign-on, share) waits until a test
// or a host script calls answerPendingRequest: the client that holds the
// latest waiting request makes its response and returns the URL it opens
// the application with, which the client library's handleOpenURL turns into
// the response for its delegate. Nothing is sent anywhere. Main thread.
#pragma once

#include <optional>
#include <string>

namespace kelvo {

enum class SocialShareOutcome { kSuccess, kCancel, kFailure };

class SocialShareStandIn {
 public:
  SocialShareStandIn() = delete;

  // Whether a request waits for its client's answer.
  static bool hasPendingRequest();
  // The latest waiting request is answered with `outcome`: the URL the
  // client opens the application with; nullopt when nothing waits. Older
  // waiting requests are dropped, as a client answers only the last.
  static std::optional<std::string> answerPendingRequest(SocialShareOutcome outcome);
  // Forgets waiting requests, answers not yet handed in and the requests
  // recorded as sent; QQ answers sends with success again.
  static void reset();
};

}  // namespace kelvo
