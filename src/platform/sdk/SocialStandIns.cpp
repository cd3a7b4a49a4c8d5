// The social client libraries' stand-ins: each records what it was offered,
// keeps the requests that wait for an answer, and turns the answer URLs it
// made back into responses for its delegate.
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <variant>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/sdk/QQApiInterface.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/SocialShareStandIn.h"
#include "platform/sdk/TencentOAuth.h"
#include "platform/sdk/WXApi.h"
#include "platform/sdk/WeiboSDK.h"

namespace kelvo {
namespace {

// Only one kind of request can wait at a time, so a later send replaces whatever request was
// waiting before it.
enum class Waiting { kWeiboAuthorize, kWeiboShare, kWeChatShare, kQQShare };

using Response = std::variant<std::shared_ptr<WBBaseResponse>, std::shared_ptr<BaseResp>, std::shared_ptr<QQBaseResp>>;

struct Answers {
  // These five flags are what handleOpenURL, CanHandleOpenURL and HandleOpenURL return for a URL
  // that carries no kept response; reset leaves them as they are.
  bool qq = false;
  bool tencentCan = false;
  bool tencentHandle = false;
  bool wechat = false;
  bool weibo = false;
  // Which client apps count as installed (none by default).
  bool qqInstalled = false;
  bool wechatInstalled = false;
  bool weiboInstalled = false;
  // The code sendToQQ returns. Only the success code leaves a QQ request waiting, and reset sets
  // it back to success.
  int qqSendCode = EQQAPISENDSUCESS;
  // Each sent request is kept by shared pointer, so tests can inspect the object after the send;
  // the lists grow until reset.
  std::vector<std::shared_ptr<SendMessageToWXReq>> wechatSent;
  std::vector<std::shared_ptr<SendMessageToQQReq>> qqSent;
  std::vector<std::shared_ptr<WBBaseRequest>> weiboSent;
  // Default schemes used before any registration; registerApp replaces them, and reset does not
  // restore them.
  std::string wechatScheme = "wx";
  std::string weiboScheme = "wb";
  // What a successful Weibo sign-on answers; the default lifetime is 30 × 24 × 3600 = 2,592,000
  // seconds after the answer.
  std::string authorizedToken = "2.00demo-access-token";
  std::string authorizedUser = "1900000001";
  double authorizedSeconds = 30 * 24 * 3600.0;
  std::optional<Waiting> waiting;
  // Id for the next kept response. It starts at 1 and only grows, even across reset, so an answer
  // URL made before a reset can never match a later response.
  int nextAnswer = 1;
  // Responses waiting to be handed back, keyed by the id in their answer URL; takeResponse removes
  // each one as it is taken.
  std::map<int, Response> responses;
};

Answers& answers() {
  static Answers configured;
  return configured;
}

// The record of a share: its kind, texts and picture sizes, never the bytes.
Value describeWeChat(const SendMessageToWXReq& request) {
  // The thumbnail and image are recorded by byte count only, so the log line stays short.
  const WXMediaMessage& message = request.message;
  Value record{{"kind", "SendMessageToWXReq"}, {"scene", request.scene},     {"bText", request.bText},
               {"title", message.title},        {"description", message.description},
               {"thumbBytes", message.thumbData.size()}};
  // A message whose media is still monostate gets no "media" key.
  if (const auto* page = std::get_if<WXWebpageObject>(&message.mediaObject)) {
    record["media"] = Value{{"kind", "WXWebpageObject"}, {"webpageUrl", page->webpageUrl}};
  } else if (const auto* image = std::get_if<WXImageObject>(&message.mediaObject)) {
    record["media"] = Value{{"kind", "WXImageObject"}, {"imageBytes", image->imageData.size()}};
  }
  return record;
}

// toQZone is always recorded; a content alternative other than news, image or text adds no
// "content" key.
Value describeQQ(const SendMessageToQQReq& request) {
  Value record{{"kind", "SendMessageToQQReq"}, {"qzone", request.toQZone}};
  if (const auto* news = std::get_if<QQApiNewsObject>(&request.content)) {
    record["content"] = Value{{"kind", "QQApiNewsObject"}, {"url", news->url}, {"title", news->title},
                              {"description", news->description}, {"previewBytes", news->previewImageData.size()}};
  } else if (const auto* image = std::get_if<QQApiImageObject>(&request.content)) {
    record["content"] = Value{{"kind", "QQApiImageObject"}, {"title", image->title},
                              {"description", image->description}, {"dataBytes", image->data.size()}};
  } else if (const auto* text = std::get_if<QQApiTextObject>(&request.content)) {
    record["content"] = Value{{"kind", "QQApiTextObject"}, {"text", text->text}};
  }
  return record;
}

// Shared by sendReq and SendReqToQZone. A null request fails without being recorded or kept. The
// request is kept even when the configured code is a failure, but only a success leaves it
// waiting, so a failing send leaves any earlier waiting request in place.
int sendToQQ(const std::shared_ptr<SendMessageToQQReq>& request, bool toQZone) {
  if (!request) return EQQAPISENDFAILD;
  // The channel is written into the request itself, so both the log line and the kept request show
  // it.
  request->toQZone = toQZone;
  SdkCallLog::record(std::string(toQZone ? "QQApiInterface SendReqToQZone " : "QQApiInterface sendReq ") +
                     describeQQ(*request).dump());
  answers().qqSent.push_back(request);
  const int code = answers().qqSendCode;
  if (code == EQQAPISENDSUCESS) answers().waiting = Waiting::kQQShare;
  return code;
}

constexpr const char* kAnswerHost = "://kelvo-answer?id=";

// The response the answer URL stands for, taken out (a URL is handed in once).
template <typename T>
std::shared_ptr<T> takeResponse(const std::string& url, const std::string& scheme) {
  const std::string prefix = scheme + kAnswerHost;
  if (url.rfind(prefix, 0) != 0) return nullptr;
  const int id = std::atoi(url.c_str() + prefix.size());
  auto found = answers().responses.find(id);
  if (found == answers().responses.end()) return nullptr;
  // If the stored response is a different client's type, the result is null and the entry stays
  // where it is.
  auto* held = std::get_if<std::shared_ptr<T>>(&found->second);
  if (!held) return nullptr;
  // The response is moved out and its entry erased, so handing in the same URL a second time finds
  // nothing and falls back to the configured answer.
  auto response = std::move(*held);
  answers().responses.erase(found);
  return response;
}

// Stores the response under a fresh id and builds the URL that the client would open the
// application with.
std::string keep(Response response, const std::string& scheme) {
  const int id = answers().nextAnswer++;
  answers().responses[id] = std::move(response);
  return scheme + kAnswerHost + std::to_string(id);
}

// A failure maps by request kind: a sign-on becomes AuthDeny, a share becomes SentFail.
int weiboStatus(SocialShareOutcome outcome, bool signOn) {
  switch (outcome) {
    case SocialShareOutcome::kSuccess:
      return WeiboSDKResponseStatusCodeSuccess;
    case SocialShareOutcome::kCancel:
      return WeiboSDKResponseStatusCodeUserCancel;
    case SocialShareOutcome::kFailure:
      break;
  }
  return signOn ? WeiboSDKResponseStatusCodeAuthDeny : WeiboSDKResponseStatusCodeSentFail;
}

}  // namespace

bool SocialShareStandIn::hasPendingRequest() { return answers().waiting.has_value(); }

std::optional<std::string> SocialShareStandIn::answerPendingRequest(SocialShareOutcome outcome) {
  auto& configured = answers();
  if (!configured.waiting) return std::nullopt;
  // The waiting request is cleared before the response is built, so each request gets one answer
  // and a second call returns nullopt.
  const Waiting waiting = *std::exchange(configured.waiting, std::nullopt);
  switch (waiting) {
    case Waiting::kWeiboAuthorize: {
      auto response = std::make_shared<WBAuthorizeResponse>();
      response->statusCode = weiboStatus(outcome, true);
      // A cancelled or failed sign-on leaves the token and user empty and the expiry unset.
      if (outcome == SocialShareOutcome::kSuccess) {
        response->accessToken = configured.authorizedToken;
        response->userID = configured.authorizedUser;
        // The expiry is the current date plus the configured seconds, 2,592,000 by default.
        response->expirationDate = currentDate() + configured.authorizedSeconds;
      }
      // The response is upcast to WBBaseResponse so it lands in the variant alternative that
      // takeResponse<WBBaseResponse> looks for.
      return keep(std::shared_ptr<WBBaseResponse>(response), configured.weiboScheme);
    }
    case Waiting::kWeiboShare: {
      auto response = std::make_shared<WBSendMessageToWeiboResponse>();
      response->statusCode = weiboStatus(outcome, false);
      return keep(std::shared_ptr<WBBaseResponse>(response), configured.weiboScheme);
    }
    case Waiting::kWeChatShare: {
      auto response = std::make_shared<SendMessageToWXResp>();
      response->errCode = outcome == SocialShareOutcome::kSuccess  ? WXSuccess
                          : outcome == SocialShareOutcome::kCancel ? WXErrCodeUserCancel
                                                                   : WXErrCodeSentFail;
      return keep(std::shared_ptr<BaseResp>(response), configured.wechatScheme);
    }
    case Waiting::kQQShare: {
      auto response = std::make_shared<SendMessageToQQResp>();
      response->type = 2;
      response->result = outcome == SocialShareOutcome::kSuccess  ? "0"
                         : outcome == SocialShareOutcome::kCancel ? "-4"
                                                                  : "-1";
      // QQ answers always use the fixed scheme "QQ", never a registered one.
      return keep(std::shared_ptr<QQBaseResp>(response), "QQ");
    }
  }
  return std::nullopt;
}

// Only the waiting request, kept responses, sent lists and QQ send code are cleared. The open-URL
// answers, installed flags, schemes, authorization answer and nextAnswer survive.
void SocialShareStandIn::reset() {
  answers().waiting.reset();
  answers().responses.clear();
  answers().wechatSent.clear();
  answers().qqSent.clear();
  answers().weiboSent.clear();
  answers().qqSendCode = EQQAPISENDSUCESS;
}

bool WXApi::registerApp(const std::string& appId, const std::string& description) {
  SdkCallLog::record("WXApi registerApp " + appId + " " + description);
  // After this, answer URLs for WeChat start with the app id, and earlier WeChat answer URLs no
  // longer match.
  answers().wechatScheme = appId;
  return true;
}

bool WeiboSDK::registerApp(const std::string& appKey) {
  SdkCallLog::record("WeiboSDK registerApp " + appKey);
  // For example, app key "123" gives the scheme "wb123".
  answers().weiboScheme = "wb" + appKey;
  return true;
}

// A non-null request is logged, kept and left waiting, replacing any request that was already
// waiting.
bool WXApi::sendReq(const std::shared_ptr<SendMessageToWXReq>& request) {
  if (!request) return false;
  SdkCallLog::record("WXApi sendReq " + describeWeChat(*request).dump());
  answers().wechatSent.push_back(request);
  answers().waiting = Waiting::kWeChatShare;
  return true;
}
const std::vector<std::shared_ptr<SendMessageToWXReq>>& WXApi::sentRequests() { return answers().wechatSent; }

std::shared_ptr<SendMessageToQQReq> SendMessageToQQReq::reqWithContent(QQApiObject content) {
  auto request = std::make_shared<SendMessageToQQReq>();
  request->content = std::move(content);
  return request;
}
// Both QQ sends take the same path; they differ only in the toQZone flag and the selector in the
// log.
int QQApiInterface::sendReq(const std::shared_ptr<SendMessageToQQReq>& request) { return sendToQQ(request, false); }
int QQApiInterface::SendReqToQZone(const std::shared_ptr<SendMessageToQQReq>& request) {
  return sendToQQ(request, true);
}
// The code holds for every later QQ send until it is set again or reset runs.
void QQApiInterface::setSendResultCode(int code) { answers().qqSendCode = code; }
const std::vector<std::shared_ptr<SendMessageToQQReq>>& QQApiInterface::sentRequests() { return answers().qqSent; }

std::shared_ptr<WBSendMessageToWeiboRequest> WBSendMessageToWeiboRequest::requestWithMessage(WBMessageObject message) {
  auto request = std::make_shared<WBSendMessageToWeiboRequest>();
  request->message = std::move(message);
  return request;
}
// A message without an image is recorded with 0 image bytes.
Value WBSendMessageToWeiboRequest::describe() const {
  return Value{{"kind", "WBSendMessageToWeiboRequest"},
               {"text", message.text},
               {"imageBytes", message.imageObject ? message.imageObject->imageData.size() : 0}};
}
const std::vector<std::shared_ptr<WBBaseRequest>>& WeiboSDK::sentRequests() { return answers().weiboSent; }

bool WeiboSDK::sendRequest(const std::shared_ptr<WBBaseRequest>& request) {
  if (!request) return false;
  SdkCallLog::record("WeiboSDK sendRequest " + request->describe().dump());
  answers().weiboSent.push_back(request);
  // The dynamic type picks the answer: an authorize request gets a sign-on response, and any other
  // request gets a share response.
  answers().waiting = dynamic_cast<const WBAuthorizeRequest*>(request.get()) ? Waiting::kWeiboAuthorize
                                                                            : Waiting::kWeiboShare;
  return true;
}

Value WBAuthorizeRequest::describe() const {
  return Value{{"kind", "WBAuthorizeRequest"}, {"redirectURI", redirectURI}, {"scope", scope}};
}

void WeiboSDK::logOutWithToken(const std::string& token, const std::string& tag) {
  // The token is not written out: the log may be shown.
  SdkCallLog::record(std::string("WeiboSDK logOutWithToken ") + (token.empty() ? "none" : "held") + " tag " + tag);
}

// The values apply only to sign-on answers made after this call; reset does not restore the
// defaults.
void WeiboSDK::setAuthorizationAnswer(std::string accessToken, std::string userID, double expiresInSeconds) {
  answers().authorizedToken = std::move(accessToken);
  answers().authorizedUser = std::move(userID);
  answers().authorizedSeconds = expiresInSeconds;
}

// The URL is logged first. A matching response is consumed and YES is returned even when the
// delegate is null, in which case the response is lost.
bool QQApiInterface::handleOpenURL(const std::string& url, const std::shared_ptr<QQApiInterfaceDelegate>& delegate) {
  SdkCallLog::record("QQApiInterface handleOpenURL " + url);
  if (auto response = takeResponse<QQBaseResp>(url, "QQ")) {
    if (delegate) delegate->onResp(response);
    return true;
  }
  // Any URL that is not a kept QQ answer gets the configured answer.
  return answers().qq;
}
void QQApiInterface::setHandleOpenURLAnswer(bool answer) { answers().qq = answer; }

// The constructor logs the app id; accessToken, openId and expirationDate keep their defaults,
// because nothing here performs a sign-on.
TencentOAuth::TencentOAuth(std::string appId, std::weak_ptr<TencentSessionDelegate> delegate)
    : appId_(std::move(appId)), delegate_(std::move(delegate)) {
  SdkCallLog::record("TencentOAuth initWithAppId " + appId_);
}

// Both class operations log the URL and return the configured flag without inspecting the URL.
bool TencentOAuth::CanHandleOpenURL(const std::string& url) {
  SdkCallLog::record("TencentOAuth CanHandleOpenURL " + url);
  return answers().tencentCan;
}
bool TencentOAuth::HandleOpenURL(const std::string& url) {
  SdkCallLog::record("TencentOAuth HandleOpenURL " + url);
  return answers().tencentHandle;
}
void TencentOAuth::setCanHandleOpenURLAnswer(bool answer) { answers().tencentCan = answer; }
void TencentOAuth::setHandleOpenURLAnswer(bool answer) { answers().tencentHandle = answer; }

bool WXApi::handleOpenURL(const std::string& url, const std::shared_ptr<WXApiDelegate>& delegate) {
  SdkCallLog::record("WXApi handleOpenURL " + url);
  // The scheme in use now is the one that must match, so a URL made before a later registerApp
  // with a different id is refused.
  if (auto response = takeResponse<BaseResp>(url, answers().wechatScheme)) {
    if (delegate) delegate->onResp(response);
    return true;
  }
  return answers().wechat;
}
void WXApi::setHandleOpenURLAnswer(bool answer) { answers().wechat = answer; }

bool WeiboSDK::handleOpenURL(const std::string& url, const std::shared_ptr<WeiboSDKDelegate>& delegate) {
  SdkCallLog::record("WeiboSDK handleOpenURL " + url);
  // Same hand-back as WeChat, against the current "wb" + key scheme.
  if (auto response = takeResponse<WBBaseResponse>(url, answers().weiboScheme)) {
    if (delegate) delegate->didReceiveWeiboResponse(response);
    return true;
  }
  return answers().weibo;
}
void WeiboSDK::setHandleOpenURLAnswer(bool answer) { answers().weibo = answer; }

// Installed flags are plain configuration, false until set; reset does not change them.
bool QQApiInterface::isQQInstalled() { return answers().qqInstalled; }
void QQApiInterface::setQQInstalled(bool installed) { answers().qqInstalled = installed; }
bool WXApi::isWXAppInstalled() { return answers().wechatInstalled; }
void WXApi::setWXAppInstalled(bool installed) { answers().wechatInstalled = installed; }
bool WeiboSDK::isWeiboAppInstalled() { return answers().weiboInstalled; }
void WeiboSDK::setWeiboAppInstalled(bool installed) { answers().weiboInstalled = installed; }

}  // namespace kelvo
