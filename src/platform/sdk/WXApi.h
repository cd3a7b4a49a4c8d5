// Stand-in of the WeChat client library: no such client is on this machine.
// It answers incoming URLs as configured (NO by default) and share
// requests as SocialShareStandIn says.
// Every call is recorded in SdkCallLog. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/sdk/SocialShareStandIn.h"

namespace kelvo {

class WXApi {
 public:
  WXApi() = delete;

  // handleOpenURL:delegate:.
  static bool handleOpenURL(const std::string& url, const std::shared_ptr<void>& delegate);
  static void setHandleOpenURLAnswer(bool answer);
  // Whether the client app is on the phone: as configured, NO by default.
  static bool isWXAppInstalled();
  static void setWXAppInstalled(bool installed);
  // Hands a share request (the payload as text) to the client; the
  // client's answer, as SocialShareStandIn is configured.
  static SocialShareOutcome sendReq(const std::string& request);
};

}  // namespace kelvo
