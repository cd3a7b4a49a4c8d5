// Stand-in of the QQ messaging client library: no such client is on this
// machine. Share requests are recorded in SdkCallLog and wait for the
// client's answer (SocialShareStandIn::answerPendingRequest), which comes
// back through the URL the application is opened with and reaches the
// delegate from handleOpenURL as a SendMessageToQQResp. Main thread.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Value.h"

#include "platform/sdk/SocialShareStandIn.h"

namespace kelvo {

// objectWithURL:title:description:previewImageData:.
class QQApiNewsObject {
 public:
  std::string url;
  std::string title;
  std::string description;
  Bytes previewImageData;
};

// objectWithData:previewImageData:title:description:.
class QQApiImageObject {
 public:
  Bytes data;
  Bytes previewImageData;
  std::string title;
  std::string description;
};

// objectWithText:.
class QQApiTextObject {
 public:
  std::string text;
};

using QQApiObject = std::variant<QQApiNewsObject, QQApiImageObject, QQApiTextObject>;

// reqWithContent:.
class SendMessageToQQReq {
 public:
  static std::shared_ptr<SendMessageToQQReq> reqWithContent(QQApiObject content);
  QQApiObject content;
  // Set by the library: whether it went to QZone.
  bool toQZone = false;
};

// What sendReq: answers at once.
enum QQApiSendResultCode : int {
  EQQAPISENDSUCESS = 0,
  EQQAPIQQNOTINSTALLED = 1,
  EQQAPIAPPNOTREGISTED = 6,
  EQQAPISENDFAILD = -1,
};

class QQBaseResp {
 public:
  virtual ~QQBaseResp() = default;
  // 2 for the answer to a share.
  int type = 0;
  // "0" success, "-4" cancelled by the user, other texts failures.
  std::string result;
  std::string errorDescription;
};

class SendMessageToQQResp : public QQBaseResp {};

class QQApiInterfaceDelegate {
 public:
  virtual ~QQApiInterfaceDelegate() = default;
  virtual void onReq() {}
  virtual void onResp(const std::shared_ptr<QQBaseResp>& response) = 0;
  virtual void isOnlineResponse() {}
};

class QQApiInterface {
 public:
  QQApiInterface() = delete;

  // A response this client sent goes to `delegate` and the answer is YES;
  // any other URL gets the configured answer (NO by default).
  static bool handleOpenURL(const std::string& url, const std::shared_ptr<QQApiInterfaceDelegate>& delegate);
  static void setHandleOpenURLAnswer(bool answer);
  // Whether the client app is on the phone: as configured, NO by default.
  static bool isQQInstalled();
  static void setQQInstalled(bool installed);
  // Hands a share to the QQ chat (sendReq:) or to QZone (SendReqToQZone:);
  // the client answers later through the URL hand-off. The code answered at
  // once is the configured one (success by default); any other code keeps
  // nothing waiting. A null request answers EQQAPISENDFAILD.
  static int sendReq(const std::shared_ptr<SendMessageToQQReq>& request);
  static int SendReqToQZone(const std::shared_ptr<SendMessageToQQReq>& request);
  static void setSendResultCode(int code);
  // The requests handed over, oldest first (until SocialShareStandIn::reset).
  static const std::vector<std::shared_ptr<SendMessageToQQReq>>& sentRequests();
};

}  // namespace kelvo
