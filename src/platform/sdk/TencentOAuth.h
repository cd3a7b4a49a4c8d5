// Stand-in of the QQ sign-in client library: no such client is on this
// machine. An instance holds the app id, the session delegate and the
// token of a sign-on; nothing in the application starts one, so the
// delegate hears only what a test makes the library say. The class
// operations answer incoming URLs as configured (NO by default). Every call
// is recorded in SdkCallLog. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kelvo {

class TencentSessionDelegate {
 public:
  virtual ~TencentSessionDelegate() = default;
  virtual void tencentDidLogin() = 0;
  virtual void tencentDidNotLogin(bool cancelled) = 0;
  virtual void tencentDidNotNetWork() = 0;
  virtual bool onTencentReq() { return false; }
  virtual bool onTencentResp() { return false; }
};

class TencentOAuth {
 public:
  // initWithAppId:andDelegate:. The delegate is not retained.
  TencentOAuth(std::string appId, std::weak_ptr<TencentSessionDelegate> delegate);

  // CanHandleOpenURL: and HandleOpenURL:.
  static bool CanHandleOpenURL(const std::string& url);
  static bool HandleOpenURL(const std::string& url);
  static void setCanHandleOpenURLAnswer(bool answer);
  static void setHandleOpenURLAnswer(bool answer);

  const std::string& appId() const { return appId_; }
  std::shared_ptr<TencentSessionDelegate> delegate() const { return delegate_.lock(); }

  std::string accessToken;
  std::string openId;
  // Seconds since 1970; none before a sign-on.
  std::optional<double> expirationDate;

 private:
  std::string appId_;
  std::weak_ptr<TencentSessionDelegate> delegate_;
};

}  // namespace kelvo
