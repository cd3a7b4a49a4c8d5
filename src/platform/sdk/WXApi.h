// Stand-in of the WeChat client library: no such client is on this machine.
// Share requests are recorded in SdkCallLog and wait for the client's answer
// (SocialShareStandIn::answerPendingRequest), which comes back through the
// URL the application is opened with and reaches the delegate from
// handleOpenURL as a SendMessageToWXResp. Main thread.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Value.h"

#include "platform/sdk/SocialShareStandIn.h"

namespace kelvo {

// Error codes of a response.
enum WXErrCode : int { WXSuccess = 0, WXErrCodeCommon = -1, WXErrCodeUserCancel = -2, WXErrCodeSentFail = -3 };

class WXWebpageObject {
 public:
  std::string webpageUrl;
};

class WXImageObject {
 public:
  Bytes imageData;
};

class WXMediaMessage {
 public:
  std::string title;
  std::string description;
  // The thumbnail as encoded bytes (setThumbData:, or setThumbImage: encoded
  // as PNG); empty for none.
  Bytes thumbData;
  std::variant<std::monostate, WXWebpageObject, WXImageObject> mediaObject;
};

// Scenes of a share.
enum WXScene : int { WXSceneSession = 0, WXSceneTimeline = 1 };

class SendMessageToWXReq {
 public:
  bool bText = false;
  std::string text;
  WXMediaMessage message;
  int scene = WXSceneSession;
};

class BaseResp {
 public:
  virtual ~BaseResp() = default;
  int errCode = WXSuccess;
  std::string errStr;
};

class SendMessageToWXResp : public BaseResp {};

class WXApiDelegate {
 public:
  virtual ~WXApiDelegate() = default;
  virtual void onReq() {}
  virtual void onResp(const std::shared_ptr<BaseResp>& response) = 0;
};

class WXApi {
 public:
  WXApi() = delete;

  // The answer URLs use the app id as their scheme.
  static bool registerApp(const std::string& appId, const std::string& description);
  // A response this client sent goes to `delegate` and the answer is YES;
  // any other URL gets the configured answer (NO by default).
  static bool handleOpenURL(const std::string& url, const std::shared_ptr<WXApiDelegate>& delegate);
  static void setHandleOpenURLAnswer(bool answer);
  // Whether the client app is on the phone: as configured, NO by default.
  static bool isWXAppInstalled();
  static void setWXAppInstalled(bool installed);
  // Hands a share to the client, which answers later through the URL
  // hand-off; recorded, and kept in sentRequests. NO for a null request.
  static bool sendReq(const std::shared_ptr<SendMessageToWXReq>& request);
  // The requests handed over, oldest first (until SocialShareStandIn::reset).
  static const std::vector<std::shared_ptr<SendMessageToWXReq>>& sentRequests();
};

}  // namespace kelvo
