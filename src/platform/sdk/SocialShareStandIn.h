// How the social client stand-ins (WeChat, Sina Weibo, QQ) answer a share
// request: no client is on this machine, so the answer is the configured
// one, success unless a test chooses cancel or failure. Nothing is sent
// anywhere. Main thread.
#pragma once

namespace kelvo {

enum class SocialShareOutcome { kSuccess, kCancel, kFailure };

class SocialShareStandIn {
 public:
  SocialShareStandIn() = delete;

  static SocialShareOutcome outcome();
  static void setOutcome(SocialShareOutcome outcome);
};

}  // namespace kelvo
