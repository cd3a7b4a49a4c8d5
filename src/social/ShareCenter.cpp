#include "social/ShareCenter.h"

#include <utility>

#include "foundation/util/KXDateUtil.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/QQApiInterface.h"
#include "platform/sdk/SdkCallLog.h"
#include "platform/sdk/WXApi.h"
#include "platform/sdk/WeiboSDK.h"
#include "social/UserShareObject.h"

namespace kelvo {
namespace {

constexpr const char* kDays = "Days";
constexpr const char* kTodayTimes = "TodayTimes";

Value storedCount() {
  auto defaults = UserDefaults::standardUserDefaults();
  Value stored = defaults->objectForKey(ShareCenter::kShareQuestionsKey);
  if (stored.is_object()) return stored;
  return Value{{kDays, 0}, {kTodayTimes, 0}};
}

std::int64_t integerIn(const Value& count, const char* key) {
  const auto found = count.find(key);
  return found != count.end() ? NumberRange::integerInRange(*found).value_or(0) : 0;
}

}  // namespace

std::shared_ptr<ShareCenter> ShareCenter::getInstance() {
  static const std::shared_ptr<ShareCenter> instance(new ShareCenter);
  return instance;
}

ShareCenter::ShareCenter() {
  auto defaults = UserDefaults::standardUserDefaults();
  if (defaults->hasObjectForKey(kFirstShareDateKey)) {
    firstDate_ = defaults->doubleForKey(kFirstShareDateKey);
    return;
  }
  firstDate_ = KXDateUtil::getTodayDate();
  if (firstDate_) defaults->setDouble(*firstDate_, kFirstShareDateKey);
  defaults->setObject(Value{{kDays, 0}, {kTodayTimes, 0}}, kShareQuestionsKey);
  defaults->synchronize();
}

std::int64_t ShareCenter::todayNumber() const { return KXDateUtil::getDaysFromDate(firstDate_); }

void ShareCenter::askSuccess() {
  const std::int64_t today = todayNumber();
  Value count = storedCount();
  if (integerIn(count, kDays) == today) {
    count[kTodayTimes] = integerIn(count, kTodayTimes) + 1;
  } else {
    count[kDays] = today;
    count[kTodayTimes] = 1;
  }
  UserDefaults::standardUserDefaults()->setObject(count, kShareQuestionsKey);
}

std::int64_t ShareCenter::getTodayAskTimes() const {
  const Value count = storedCount();
  return integerIn(count, kDays) == todayNumber() ? integerIn(count, kTodayTimes) : 0;
}

bool ShareCenter::getIsTodayShared() const {
  const Value stored = UserDefaults::standardUserDefaults()->objectForKey(kOtherShareDateKey);
  return stored.is_number_integer() && stored.get<std::int64_t>() >= todayNumber();
}

bool ShareCenter::getIsQuestionOpen() const { return getTodayAskTimes() == 4 ? getIsTodayShared() : true; }

void ShareCenter::shareWithShareObject(const UserShareObject& object) {
  const std::uint64_t share = ++shareSerial_;
  SocialShareOutcome outcome = SocialShareOutcome::kFailure;
  if (!object.imageData.empty() || !object.imageUrl.empty() || !object.shareText.empty()) {
    const Value payload{{"type", object.shareType}, {"id", object.shareId},       {"key", object.shareKey},
                        {"title", object.shareTitle}, {"text", object.shareText}, {"url", object.shareUrl},
                        {"imageUrl", object.imageUrl}};
    SdkCallLog::record(std::string("ShareCenter shareWithShareObject ") + payload.dump());
    outcome = sendToClient(object.shareType, payload.dump());
  }
  // The client answers once the user is back in the application, never
  // inside this call; a dropped payload or a target without a client on the
  // phone ends as a failure.
  dispatchMainAsync([share, outcome] {
    auto hub = getInstance();
    if (hub->pageShare_ != share) return;
    hub->notifyShareResult(outcome == SocialShareOutcome::kSuccess ? 0 : 1);
  });
}

SocialShareOutcome ShareCenter::sendToClient(std::int32_t shareType, const std::string& request) {
  switch (shareType) {
    case 0:  // WeChat chat
    case 4:  // WeChat timeline
      return WXApi::sendReq(request);
    case 1:  // Sina Weibo
      return WeiboSDK::sendRequest(request);
    case 3:  // QQ friend
    case 6:  // QZone
      return QQApiInterface::sendReq(request);
    default:
      return SocialShareOutcome::kFailure;
  }
}

void ShareCenter::preshareWithParam(std::int32_t param, const std::string& operatorId, const std::string& callback) {
  std::int32_t installed = 0;
  if (WXApi::isWXAppInstalled()) installed |= 1 | 16;
  if (WeiboSDK::isWeiboAppInstalled()) installed |= 2;
  if (QQApiInterface::isQQInstalled()) installed |= 8 | 64;
  NotificationCenter::defaultCenter()->post(
      kPreshareNotification, nullptr,
      Value{{kShareParamKey, param & installed}, {kOperatorIdKey, operatorId}, {kCallbackFuncKey, callback}});
}

void ShareCenter::shareWithParam(std::int32_t param, const std::string& operatorId, const std::string& callback,
                                 const UserShareObject& object) {
  wapOperatorId_ = operatorId;
  wapShareParam_ = param;
  wapShareCallback_ = callback;
  pageShare_ = shareSerial_ + 1;
  shareWithShareObject(object);
}

void ShareCenter::notifyShareResult(std::uint32_t status) {
  if (wapOperatorId_.empty() || wapShareCallback_.empty() || wapShareParam_ == 0) return;
  Value info{{kShareParamKey, static_cast<std::uint32_t>(wapShareParam_)},
             {kOperatorIdKey, std::exchange(wapOperatorId_, {})},
             {kCallbackFuncKey, std::exchange(wapShareCallback_, {})},
             {kShareStatusKey, status}};
  wapShareParam_ = 0;
  pageShare_ = 0;
  NotificationCenter::defaultCenter()->post(kShareNotification, nullptr, info);
}

void ShareCenter::initNotification() {
  if (!observers_.empty()) return;
  auto center = NotificationCenter::defaultCenter();
  for (const char* name : {"sh$qq", "sh$wb", "sh$wx"}) {
    observers_.push_back(center->addObserver(name, nullptr, [this, name](const Notification&) {
      // The hub lives for the process, so the capture stays valid.
      shareResults_.emplace_back(name);
    }));
  }
}

}  // namespace kelvo
