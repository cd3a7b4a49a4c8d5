#include "account/AccountRegistration.h"

#include <optional>
#include <string>

#include "account/CookieManager.h"
#include "account/activity/ActivityBean.h"
#include "account/activity/HomePageActivity.h"
#include "account/banner/BaseBanner.h"
#include "account/common/ClientPropsService.h"
#include "account/app/AppSubversion.h"
#include "account/app/AppVersion.h"
#include "account/config/UnifyConfig.h"
#include "account/config/UnifyConfigManager.h"
#include "account/config/WeiboConfig.h"
#include "account/model/User.h"
#include "account/session/HeartBeatTimer.h"
#include "account/session/UserCenter.h"
#include "foundation/log/LogUtil.h"
#include "foundation/service/ServiceHooks.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "social/SdkManager.h"
#include "social/WeiboManager.h"

namespace kelvo {

void registerAccount() {
  User::registerClass();
  UnifyConfig::registerClass();
  AppVersion::registerClass();
  AppSubversion::registerClass();
  // The settings sections of the configured activity and the banners, and
  // the home-page activity reply, are mapped into these.
  ActivityBean::registerClass();
  BaseBanner::registerClass();
  HomePageActivity::registerClass();
  ServiceHooks::setCookieUpdater(
      [](const HttpResponse& response) { CookieManager::sharedManager()->updateCookieExpiresWithResponse(response); });
  // The cookie manager and the heartbeat follow the session's notifications
  // from the first login on.
  CookieManager::sharedManager();
  HeartBeatTimer::getInstance();
  // The bound Weibo accounts and the Weibo sign-on belong to the user who
  // logs out.
  static const bool weiboObserved = [] {
    NotificationCenter::defaultCenter()->addObserver(UserCenter::kUserDidLogoutNotification, nullptr,
                                                     [](const Notification&) {
                                                       WeiboManager::sharedManager()->cleanAllAccount();
                                                       SdkManager::sharedManager()->cleanAllOauth();
                                                     });
    return true;
  }();
  (void)weiboObserved;
  WeiboManager::setTopicReader([]() -> std::optional<std::string> {
    const auto section = UnifyConfigManager::sharedManager()->getConfigWithName<WeiboConfig>(KXWeiboConfig);
    if (!section) return std::nullopt;
    return section->weiboTopic;
  });
  // The log window asks the client properties whether this device shows it.
  LogUtil::setClientPropsReader(
      [](const std::vector<std::string>& keys, const void*, LogUtil::ClientPropsHandler handler) {
        // The request's owner lives as long as the process: the window
        // outlives every answer.
        static const auto* owner = new std::shared_ptr<void>(std::make_shared<int>(0));
        ClientPropsService::getInstance()->startGetProps(
            *owner, keys,
            [handler](const std::optional<Value>& map, const std::shared_ptr<ServiceResultObject>& result) {
              if (result) handler(result->code, map ? *map : Value());
            });
      });
}

}  // namespace kelvo
