// Stand-in of the Sina Weibo client library: no such client is on this
// machine. Requests handed to it are recorded in SdkCallLog and wait until
// the client answers (SocialShareStandIn::answerPendingRequest, from a test
// or a host script); the answer comes back as the phone brings it, through
// a URL the application is opened with, which handleOpenURL turns into a
// response for the delegate. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/sdk/SocialShareStandIn.h"

namespace kelvo {

class WBBaseRequest {
 public:
  virtual ~WBBaseRequest() = default;
  // How the request is recorded: its kind and its fields.
  virtual Value describe() const = 0;
};

// Single sign-on with the user's Weibo account.
class WBAuthorizeRequest : public WBBaseRequest {
 public:
  static std::shared_ptr<WBAuthorizeRequest> request() { return std::make_shared<WBAuthorizeRequest>(); }
  Value describe() const override;

  std::string redirectURI;
  std::string scope;
};

class WBImageObject {
 public:
  Bytes imageData;
};

class WBMessageObject {
 public:
  std::string text;
  std::optional<WBImageObject> imageObject;
};

// requestWithMessage:.
class WBSendMessageToWeiboRequest : public WBBaseRequest {
 public:
  static std::shared_ptr<WBSendMessageToWeiboRequest> requestWithMessage(WBMessageObject message);
  Value describe() const override;

  WBMessageObject message;
};

// The status codes of a response.
enum WeiboSDKResponseStatusCode : int {
  WeiboSDKResponseStatusCodeSuccess = 0,
  WeiboSDKResponseStatusCodeUserCancel = -1,
  WeiboSDKResponseStatusCodeSentFail = -2,
  WeiboSDKResponseStatusCodeAuthDeny = -3,
};

class WBBaseResponse {
 public:
  virtual ~WBBaseResponse() = default;
  int statusCode = WeiboSDKResponseStatusCodeSuccess;
};

class WBAuthorizeResponse : public WBBaseResponse {
 public:
  std::string accessToken;
  std::string userID;
  // Seconds since 1970; none when the answer carries no expiry.
  std::optional<double> expirationDate;
};

class WBSendMessageToWeiboResponse : public WBBaseResponse {};

// What the library tells the application; called from handleOpenURL.
class WeiboSDKDelegate {
 public:
  virtual ~WeiboSDKDelegate() = default;
  virtual void didReceiveWeiboRequest() {}
  virtual void didReceiveWeiboResponse(const std::shared_ptr<WBBaseResponse>& response) = 0;
};

class WeiboSDK {
 public:
  WeiboSDK() = delete;

  // The answer URLs use the scheme "wb" + the app key.
  static bool registerApp(const std::string& appKey);
  // Takes a URL the client opened the application with: a response this
  // client sent goes to `delegate` (when there is one) and the answer is
  // YES; any other URL gets the configured answer (NO by default).
  static bool handleOpenURL(const std::string& url, const std::shared_ptr<WeiboSDKDelegate>& delegate);
  static void setHandleOpenURLAnswer(bool answer);
  // Whether the client app is on the phone: as configured, NO by default.
  static bool isWeiboAppInstalled();
  static void setWeiboAppInstalled(bool installed);
  // Hands a request to the client, which answers later; records it. NO
  // (nothing kept) for a null request.
  static bool sendRequest(const std::shared_ptr<WBBaseRequest>& request);
  // The requests handed over, oldest first (until SocialShareStandIn::reset).
  static const std::vector<std::shared_ptr<WBBaseRequest>>& sentRequests();
  // Revokes `token` on the open interface; recorded, nothing is sent.
  static void logOutWithToken(const std::string& token, const std::string& tag);

  // What a successful sign-on answers: the token, the Weibo user id and how
  // many seconds after the answer the token expires.
  static void setAuthorizationAnswer(std::string accessToken, std::string userID, double expiresInSeconds);
};

}  // namespace kelvo
