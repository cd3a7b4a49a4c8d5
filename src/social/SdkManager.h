// The social client libraries' side of the application: registers the app
// with WeChat, Sina Weibo and QQ at launch and restores the stored sign-on
// tokens, runs the Sina Weibo sign-on and keeps its token in user defaults,
// fetches the user's bilateral Weibo friends and posts the invitation
// status, revokes the Weibo token at logout, and turns every library
// callback into a notification. It is the delegate of every library.
// Process-wide singleton (sharedManager); main thread.
//
// Account numbers here: 1 QQ, 2 Sina Weibo (the server and WeiboManager
// number the same accounts otherwise).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/QQApiInterface.h"
#include "platform/sdk/TencentOAuth.h"
#include "platform/sdk/WBHttpRequest.h"
#include "platform/sdk/WXApi.h"
#include "platform/sdk/WeiboSDK.h"

namespace kelvo {

class SdkManager : public WeiboSDKDelegate,
                   public WXApiDelegate,
                   public QQApiInterfaceDelegate,
                   public TencentSessionDelegate,
                   public WBHttpRequestDelegate,
                   public std::enable_shared_from_this<SdkManager> {
 public:
  static constexpr int kQQ = 1;
  static constexpr int kSinaWeibo = 2;

  // User-defaults keys of the tokens. Expiry dates are seconds since 1970;
  // after a Weibo logout the three Sina keys hold "".
  static constexpr const char* kSinaAccessTokenKey = "SinaaccessToken";
  static constexpr const char* kSinaUserIdKey = "SinaUserId";
  static constexpr const char* kSinaExpireDateKey = "SinaExpireDate";
  static constexpr const char* kTXAccessTokenKey = "TXaccessToken";
  static constexpr const char* kTXOpenIdKey = "TXopenid";
  static constexpr const char* kTXExpireDateKey = "TXexpireDate";

  // Posted with the manager as sender and the response under the key in
  // userInfoObjects.
  static constexpr const char* kWeChatResultNotification = "sh$wx";
  static constexpr const char* kQQResultNotification = "sh$qq";
  static constexpr const char* kWeiboResultNotification = "sh$wb";
  static constexpr const char* kWeChatResponseKey = "SendToWeixin";
  static constexpr const char* kQQResponseKey = "SendToQQ";
  static constexpr const char* kWeiboResponseKey = "SendToSina";
  // User info {"SinaUserId", "SinaaccessToken"}.
  static constexpr const char* kSinaSuccessNotification = "kSinaSuccess";
  // User info {"user_infos": friend records, "user_total_number": number}.
  static constexpr const char* kSinaFriendsNotification = "kSinaFriends";
  static constexpr const char* kSinaFriendsFailNotification = "kSinaFriendsFail";
  static constexpr const char* kQQLoginSucceededNotification = "loginSuccessed";
  static constexpr const char* kQQLoginFailedNotification = "loginFailed";

  // Tags that tell the Weibo open-interface answers apart.
  static constexpr const char* kFriendsTag = "100";
  static constexpr const char* kInviteTag = "101";
  static constexpr const char* kLogoutTag = "102";

  // The invitation status is at most this many UTF-16 units.
  static constexpr std::size_t kStatusMaxLength = 275;

  static std::shared_ptr<SdkManager> sharedManager();
  ~SdkManager() override;

  // Start-up entry: clears the invite and request markers and runs initOauth.
  void initData();
  // Registers the app with the three libraries (the identifiers come from
  // the bundle: "KelvoWeChatAppID", "KelvoWeiboAppKey", "KelvoQQAppID") and
  // restores the QQ and Weibo tokens that are still valid.
  void initOauth();

  // Whether the account's stored token is a non-empty text whose expiry, in
  // whole seconds, is more than 600 s after now (whole seconds). Other
  // types: false.
  bool isValid(int type) const;

  // Starts the Sina Weibo sign-on (redirect: the site's root address, scope
  // "all"). `caller` (held weakly) is who asked; the latest asker wins.
  void sinaWeiboOauth(const std::shared_ptr<void>& caller = nullptr);
  // Whether `object` asked for the latest Weibo sign-on and is still there:
  // only that caller binds the account the sign-on brings.
  bool isSinaOauthCaller(const void* object) const;

  // Type 2: revokes the held Weibo token (tag "102", answer not read),
  // forgets it and leaves "" under the three Sina keys. Other types: nothing.
  void logoutOauth(int type);
  // logoutOauth(2); runs at every user logout, with or without a token.
  void cleanAllOauth();

  // Type 2: one page (page number from 1, page size) of bilateral friends;
  // the answer posts "kSinaFriends" or "kSinaFriendsFail". Other types:
  // nothing is sent or posted.
  void requestFriendsFromOffset(int offset, int limit, int type);
  // Type 2: posts the invitation status naming `names` ("@name " each).
  // Other types: nothing. The outcome is not read.
  void inviteFriends(const std::vector<std::string>& names, int type);
  // The invitation status: the head, the topic as "#topic#" when there is
  // one, "，你也赶紧试试吧", the share landing page, a blank, then the names
  // cut to fit kStatusMaxLength.
  std::string getWeiboContent(const std::vector<std::string>& names) const;
  // `strings` joined with nothing between, cut to at most `maxLength` UTF-16
  // units; a cut never splits a surrogate pair (it falls one unit earlier).
  static std::string getAtString(const std::vector<std::string>& strings, std::size_t maxLength);

  bool isInviting() const { return inviting_; }
  bool isRequesting() const { return requesting_; }
  void setInviting(bool inviting) { inviting_ = inviting; }
  void setRequesting(bool requesting) { requesting_ = requesting; }
  bool isRegistered() const { return registered_; }

  const std::shared_ptr<TencentOAuth>& tcOauthObject() const { return tcOauthObject_; }
  const std::shared_ptr<WBAuthorizeResponse>& sinaWeiboOauthObject() const { return sinaWeiboOauthObject_; }

  // ---- Library callbacks ----
  void didReceiveWeiboResponse(const std::shared_ptr<WBBaseResponse>& response) override;
  void onResp(const std::shared_ptr<BaseResp>& response) override;
  void onResp(const std::shared_ptr<QQBaseResp>& response) override;
  void tencentDidLogin() override;
  void tencentDidNotLogin(bool cancelled) override;
  void tencentDidNotNetWork() override;
  void requestDidFinishLoadingWithResult(const WBHttpRequest& request, const std::string& result) override;
  void requestDidFailWithError(const WBHttpRequest& request, const Error& error) override;

 private:
  SdkManager() = default;

  bool inviting_ = false;
  bool requesting_ = false;
  bool registered_ = false;
  std::shared_ptr<TencentOAuth> tcOauthObject_;
  std::shared_ptr<WBAuthorizeResponse> sinaWeiboOauthObject_ = std::make_shared<WBAuthorizeResponse>();
  std::weak_ptr<void> sinaOauthCaller_;
  const void* sinaOauthCallerAddress_ = nullptr;
};

}  // namespace kelvo
