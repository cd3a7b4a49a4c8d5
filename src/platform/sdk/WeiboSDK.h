// Stand-in of the Sina Weibo client library: no such client is on this machine.
// It answers incoming URLs as configured (NO by default).
// Every call is recorded in SdkCallLog. Main thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class WeiboSDK {
 public:
  WeiboSDK() = delete;

  // handleOpenURL:delegate:.
  static bool handleOpenURL(const std::string& url, const std::shared_ptr<void>& delegate);
  static void setHandleOpenURLAnswer(bool answer);
  // Whether the client app is on the phone: as configured, NO by default.
  static bool isWeiboAppInstalled();
  static void setWeiboAppInstalled(bool installed);
};

}  // namespace kelvo
