// The social client libraries' stand-ins: each records the URL or share
// request it was offered and answers as configured.
#include "platform/sdk/QQApiInterface.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/SocialShareStandIn.h"
#include "platform/sdk/TencentOAuth.h"
#include "platform/sdk/WXApi.h"
#include "platform/sdk/WeiboSDK.h"

namespace kelvo {
namespace {

struct Answers {
  bool qq = false;
  bool tencentCan = false;
  bool tencentHandle = false;
  bool wechat = false;
  bool weibo = false;
  // Which client apps count as installed (none by default).
  bool qqInstalled = false;
  bool wechatInstalled = false;
  bool weiboInstalled = false;
  SocialShareOutcome share = SocialShareOutcome::kSuccess;
};

Answers& answers() {
  static Answers configured;
  return configured;
}

SocialShareOutcome answerShare(const std::string& call, const std::string& request) {
  SdkCallLog::record(call + " " + request);
  return answers().share;
}

}  // namespace

SocialShareOutcome SocialShareStandIn::outcome() { return answers().share; }
void SocialShareStandIn::setOutcome(SocialShareOutcome outcome) { answers().share = outcome; }

SocialShareOutcome WXApi::sendReq(const std::string& request) { return answerShare("WXApi sendReq", request); }
SocialShareOutcome WeiboSDK::sendRequest(const std::string& request) {
  return answerShare("WeiboSDK sendRequest", request);
}
SocialShareOutcome QQApiInterface::sendReq(const std::string& request) {
  return answerShare("QQApiInterface sendReq", request);
}

bool QQApiInterface::handleOpenURL(const std::string& url, const std::shared_ptr<void>&) {
  SdkCallLog::record("QQApiInterface handleOpenURL " + url);
  return answers().qq;
}
void QQApiInterface::setHandleOpenURLAnswer(bool answer) { answers().qq = answer; }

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

bool WXApi::handleOpenURL(const std::string& url, const std::shared_ptr<void>&) {
  SdkCallLog::record("WXApi handleOpenURL " + url);
  return answers().wechat;
}
void WXApi::setHandleOpenURLAnswer(bool answer) { answers().wechat = answer; }

bool WeiboSDK::handleOpenURL(const std::string& url, const std::shared_ptr<void>&) {
  SdkCallLog::record("WeiboSDK handleOpenURL " + url);
  return answers().weibo;
}
void WeiboSDK::setHandleOpenURLAnswer(bool answer) { answers().weibo = answer; }

bool QQApiInterface::isQQInstalled() { return answers().qqInstalled; }
void QQApiInterface::setQQInstalled(bool installed) { answers().qqInstalled = installed; }
bool WXApi::isWXAppInstalled() { return answers().wechatInstalled; }
void WXApi::setWXAppInstalled(bool installed) { answers().wechatInstalled = installed; }
bool WeiboSDK::isWeiboAppInstalled() { return answers().weiboInstalled; }
void WeiboSDK::setWeiboAppInstalled(bool installed) { answers().weiboInstalled = installed; }

}  // namespace kelvo
