/*
 * Wraps a private NotificationCenter in which each target name is a notification name and the sent
 * dictionary is the user info. Observers register per target, and posting reaches them at once.
 * The pull getters read the user session, the app manager and the store banner config.
 */
#include "web/hybrid/KXCDVDataBus.h"

#include "account/app/AppManager.h"
#include "account/config/StoreAd.h"
#include "account/config/StoreBannerConfig.h"
#include "account/config/UnifyConfig.h"
#include "account/config/UnifyConfigManager.h"
#include "account/session/UserCenter.h"
#include "platform/foundation/Json.h"

namespace kelvo {

std::shared_ptr<KXCDVDataBus> KXCDVDataBus::shareDataBus() {
  // Never destroyed, like the default centre: screens that singletons still
  // hold at exit stop observing it from their destructors.
  static const auto* bus = new std::shared_ptr<KXCDVDataBus>(std::make_shared<KXCDVDataBus>());
  return *bus;
}

KXCDVDataBus::KXCDVDataBus() : notificationCenter_(std::make_shared<NotificationCenter>()) {}

void KXCDVDataBus::addObserver(const void* observer, const std::string& target, NotificationBlock block) {
  // An empty target or a null key registers nothing.
  if (target.empty() || !observer) return;
  notificationCenter_->addObserver(observer, target, nullptr, std::move(block));
}

void KXCDVDataBus::removeObserver(const void* observer) { notificationCenter_->removeObserver(observer); }

void KXCDVDataBus::sendData(const Value& data, const std::string& target) {
  if (target.empty()) return;
  // Non-dictionary data is posted as an empty dictionary, so observers always receive an object.
  notificationCenter_->post(target, nullptr, data.is_object() ? data : Value::object());
}

bool KXCDVDataBus::getLoginStatus() const { return UserCenter::myUserCenter()->isLoggedIn(); }

bool KXCDVDataBus::getVerifyStatus() const { return AppManager::sharedManager()->isVerifyPassed(); }

std::vector<std::string> KXCDVDataBus::getShopBannerImgURL() const {
  std::vector<std::string> urls;
  auto config = UnifyConfigManager::sharedManager()->getConfigWithName<StoreBannerConfig>(KXStoreBannerConfig);
  // With no banner config yet, the list is empty, and pull sends it as the JSON text [].
  if (!config) return urls;
  for (const auto& ad : config->bannerConfigs) {
    // Null banner entries are skipped, so the list can be shorter than bannerConfigs.
    if (ad) urls.push_back(ad->picUrl);
  }
  return urls;
}

}  // namespace kelvo
