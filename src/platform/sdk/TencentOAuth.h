// Stand-in of the QQ sign-in client library: no such client is on this machine.
// It answers incoming URLs as configured (NO by default).
// Every call is recorded in SdkCallLog. Main thread.
#pragma once

#include <memory>
#include <string>

namespace kelvo {

class TencentOAuth {
 public:
  TencentOAuth() = delete;

  // CanHandleOpenURL: and HandleOpenURL:.
  static bool CanHandleOpenURL(const std::string& url);
  static bool HandleOpenURL(const std::string& url);
  static void setCanHandleOpenURLAnswer(bool answer);
  static void setHandleOpenURLAnswer(bool answer);
};

}  // namespace kelvo
