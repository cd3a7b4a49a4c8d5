#include "social/SdkManager.h"

#include <any>
#include <cmath>
#include <utility>

#include "foundation/legacy/DataServiceTool.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ServerConfig.h"
#include "platform/sdk/SdkCallLog.h"
#include "social/WeiboManager.h"

namespace kelvo {
namespace {

constexpr const char* kWeChatDescription = "kelvo";
constexpr const char* kFriendsPath = "2/friendships/friends/bilateral.json";
constexpr const char* kStatusPath = "2/statuses/update.json";
constexpr const char* kLandingPath = "apps/qk/fenxiang";
constexpr const char* kStatusHead = "刚发现了一个做作业的神器，超级好用，叫#Kelvo作业#";
constexpr const char* kStatusTryIt = "，你也赶紧试试吧";

// A deployment value of the bundle; empty when it is missing.
std::string infoText(const char* key) {
  const Value value = Bundle::mainBundle()->objectForInfoDictionaryKey(key);
  return value.is_string() ? value.get<std::string>() : std::string();
}

std::string storedText(const char* key) {
  return UserDefaults::standardUserDefaults()->stringForKey(key).value_or("");
}

std::optional<double> storedDate(const char* key) {
  const Value value = UserDefaults::standardUserDefaults()->objectForKey(key);
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}

void storeDate(const std::optional<double>& date, const char* key) {
  auto defaults = UserDefaults::standardUserDefaults();
  if (date) {
    defaults->setDouble(*date, key);
  } else {
    defaults->setString("", key);
  }
}

// A share result: the library's response travels as an object.
void postResponse(const char* name, const void* sender, const char* key, std::any response) {
  Notification notification;
  notification.name = name;
  notification.sender = sender;
  notification.userInfoObjects[key] = std::move(response);
  NotificationCenter::defaultCenter()->post(notification);
}

// The sign-on and friends notifications carry their dictionary as the object.
void postWithObject(const char* name, Value object) {
  Notification notification;
  notification.name = name;
  notification.object = std::move(object);
  NotificationCenter::defaultCenter()->post(notification);
}

}  // namespace

std::shared_ptr<SdkManager> SdkManager::sharedManager() {
  static const std::shared_ptr<SdkManager> instance(new SdkManager());
  return instance;
}

SdkManager::~SdkManager() = default;

void SdkManager::initData() {
  inviting_ = false;
  requesting_ = false;
  initOauth();
}

void SdkManager::initOauth() {
  WXApi::registerApp(infoText("KelvoWeChatAppID"), kWeChatDescription);
  WeiboSDK::registerApp(infoText("KelvoWeiboAppKey"));
  tcOauthObject_ = std::make_shared<TencentOAuth>(infoText("KelvoQQAppID"), weak_from_this());
  if (isValid(kQQ)) {
    tcOauthObject_->accessToken = storedText(kTXAccessTokenKey);
    tcOauthObject_->openId = storedText(kTXOpenIdKey);
    tcOauthObject_->expirationDate = storedDate(kTXExpireDateKey);
  }
  sinaWeiboOauthObject_ = std::make_shared<WBAuthorizeResponse>();
  if (isValid(kSinaWeibo)) {
    sinaWeiboOauthObject_->accessToken = storedText(kSinaAccessTokenKey);
    sinaWeiboOauthObject_->userID = storedText(kSinaUserIdKey);
    sinaWeiboOauthObject_->expirationDate = storedDate(kSinaExpireDateKey);
  }
  registered_ = true;
}

bool SdkManager::isValid(int type) const {
  const char* tokenKey = nullptr;
  const char* dateKey = nullptr;
  if (type == kQQ) {
    tokenKey = kTXAccessTokenKey;
    dateKey = kTXExpireDateKey;
  } else if (type == kSinaWeibo) {
    tokenKey = kSinaAccessTokenKey;
    dateKey = kSinaExpireDateKey;
  } else {
    return false;
  }
  const Value token = UserDefaults::standardUserDefaults()->objectForKey(tokenKey);
  if (!token.is_string() || token.get<std::string>().empty()) return false;
  const auto expiry = storedDate(dateKey);
  if (!expiry) return false;
  // Both cut to whole seconds first, so 600.9 s left is still not enough.
  return std::trunc(*expiry) - std::trunc(currentDate()) > 600;
}

void SdkManager::sinaWeiboOauth(const std::shared_ptr<void>& caller) {
  sinaOauthCaller_ = caller;
  sinaOauthCallerAddress_ = caller.get();
  auto request = WBAuthorizeRequest::request();
  request->redirectURI = ServerConfig::shared()->siteAddress("");
  request->scope = "all";
  WeiboSDK::sendRequest(request);
}

bool SdkManager::isSinaOauthCaller(const void* object) const {
  return object && object == sinaOauthCallerAddress_ && !sinaOauthCaller_.expired();
}

void SdkManager::didReceiveWeiboResponse(const std::shared_ptr<WBBaseResponse>& response) {
  if (std::dynamic_pointer_cast<WBSendMessageToWeiboResponse>(response)) {
    postResponse(kWeiboResultNotification, this, kWeiboResponseKey, response);
    return;
  }
  auto authorized = std::dynamic_pointer_cast<WBAuthorizeResponse>(response);
  if (!authorized || authorized->statusCode != WeiboSDKResponseStatusCodeSuccess) return;
  sinaWeiboOauthObject_->accessToken = authorized->accessToken;
  sinaWeiboOauthObject_->userID = authorized->userID;
  sinaWeiboOauthObject_->expirationDate = authorized->expirationDate;
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setString(authorized->accessToken, kSinaAccessTokenKey);
  defaults->setString(authorized->userID, kSinaUserIdKey);
  storeDate(authorized->expirationDate, kSinaExpireDateKey);
  defaults->synchronize();
  postWithObject(kSinaSuccessNotification,
                 Value{{kSinaUserIdKey, authorized->userID}, {kSinaAccessTokenKey, authorized->accessToken}});
}

void SdkManager::logoutOauth(int type) {
  if (type != kSinaWeibo) return;
  WeiboSDK::logOutWithToken(sinaWeiboOauthObject_->accessToken, kLogoutTag);
  sinaWeiboOauthObject_->accessToken.clear();
  sinaWeiboOauthObject_->userID.clear();
  sinaWeiboOauthObject_->expirationDate.reset();
  auto defaults = UserDefaults::standardUserDefaults();
  for (const char* key : {kSinaAccessTokenKey, kSinaUserIdKey, kSinaExpireDateKey}) defaults->setString("", key);
  defaults->synchronize();
}

void SdkManager::cleanAllOauth() { logoutOauth(kSinaWeibo); }

void SdkManager::requestFriendsFromOffset(int offset, int limit, int type) {
  if (type != kSinaWeibo) return;
  const Value params{{"uid", sinaWeiboOauthObject_->userID},
                     {"count", std::to_string(limit)},
                     {"page", std::to_string(offset)}};
  WBHttpRequest::requestWithAccessToken(sinaWeiboOauthObject_->accessToken, kFriendsPath, "GET", params,
                                        weak_from_this(), kFriendsTag);
}

void SdkManager::inviteFriends(const std::vector<std::string>& names, int type) {
  if (type != kSinaWeibo) return;
  WBHttpRequest::requestWithAccessToken(sinaWeiboOauthObject_->accessToken, kStatusPath, "POST",
                                        Value{{"status", getWeiboContent(names)}}, weak_from_this(), kInviteTag);
}

std::string SdkManager::getWeiboContent(const std::vector<std::string>& names) const {
  std::string status = kStatusHead;
  const auto topic = WeiboManager::sharedManager()->getWeiboTopic();
  if (topic && !topic->empty()) status += "#" + *topic + "#";
  status += kStatusTryIt;
  status += ServerConfig::shared()->siteAddress(kLandingPath);
  status += " ";
  const std::size_t used = Text::utf16Length(status);
  const std::size_t room = used < kStatusMaxLength ? kStatusMaxLength - used : 0;
  return status + getAtString(names, room);
}

std::string SdkManager::getAtString(const std::vector<std::string>& strings, std::size_t maxLength) {
  std::string joined;
  for (const auto& text : strings) joined += text;
  if (Text::utf16Length(joined) <= maxLength) return joined;
  // Cut at the unit count; a pair the cut would split goes whole, so the
  // status stays valid text.
  return Text::substringToUtf16Index(joined, maxLength);
}

void SdkManager::onResp(const std::shared_ptr<BaseResp>& response) {
  if (!std::dynamic_pointer_cast<SendMessageToWXResp>(response)) return;
  postResponse(kWeChatResultNotification, this, kWeChatResponseKey, response);
}

void SdkManager::onResp(const std::shared_ptr<QQBaseResp>& response) {
  if (!std::dynamic_pointer_cast<SendMessageToQQResp>(response)) return;
  postResponse(kQQResultNotification, this, kQQResponseKey, response);
}

void SdkManager::tencentDidLogin() {
  if (tcOauthObject_) {
    auto defaults = UserDefaults::standardUserDefaults();
    defaults->setString(tcOauthObject_->accessToken, kTXAccessTokenKey);
    defaults->setString(tcOauthObject_->openId, kTXOpenIdKey);
    storeDate(tcOauthObject_->expirationDate, kTXExpireDateKey);
  }
  NotificationCenter::defaultCenter()->post(kQQLoginSucceededNotification, this);
}

void SdkManager::tencentDidNotLogin(bool) {
  NotificationCenter::defaultCenter()->post(kQQLoginFailedNotification, this);
}

void SdkManager::tencentDidNotNetWork() { NotificationCenter::defaultCenter()->post(kQQLoginFailedNotification, this); }

void SdkManager::requestDidFinishLoadingWithResult(const WBHttpRequest& request, const std::string& result) {
  if (request.tag() != kFriendsTag) return;
  const auto parsed = JsonText::parse(result);
  const Value* users = parsed ? DataServiceTool::arrayFromJsonObject(*parsed, "users") : nullptr;
  // A reply without the friends list is no page: the screen hears of a
  // failure and can ask again, instead of taking an empty page as the end.
  if (!users) {
    NotificationCenter::defaultCenter()->post(kSinaFriendsFailNotification);
    return;
  }
  const Value* total = DataServiceTool::numberFromJsonObject(*parsed, "total_number");
  postWithObject(kSinaFriendsNotification,
                 Value{{"user_infos", *users}, {"user_total_number", total ? *total : Value(0)}});
}

void SdkManager::requestDidFailWithError(const WBHttpRequest& request, const Error&) {
  if (request.tag() != kFriendsTag) return;
  NotificationCenter::defaultCenter()->post(kSinaFriendsFailNotification);
}

}  // namespace kelvo
