#include "account/activity/GetActivityService.h"

#include <utility>

#include "account/activity/HomePageActivity.h"
#include "account/manager/UserDefaultKeys.h"
#include "foundation/http/HttpRequestObservable.h"
#include "foundation/http/HttpRequestSource.h"
#include "foundation/json/JsonDeserializer.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/legacy/FileCacheManager.h"
#include "foundation/log/KXLog.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"

namespace kelvo {
namespace {

// The reply decoded with the mapping; null when it does not decode (also
// when the mapping itself is missing or rejects the value).
std::shared_ptr<HomePageActivity> decode(const Value& json) {
  if (!json.is_object()) return nullptr;
  try {
    return JsonDeserializer::shareDeserializer()
        ->deserialize(json, GetActivityService::kHomePageActivityMapping)
        .objectAs<HomePageActivity>();
  } catch (const Exception& fault) {
    KXLog("home-page activity not mapped: %s", fault.what());
    return nullptr;
  }
}

}  // namespace

std::shared_ptr<GetActivityService> GetActivityService::getInstance() {
  return sharedInstance<GetActivityService>([] { return new GetActivityService; });
}

GetActivityService::GetActivityService() { HomePageActivity::registerClass(); }
GetActivityService::~GetActivityService() = default;

std::string GetActivityService::homePageActivityUrl() { return getRequestUrl(kHomePageActivityPath); }

void GetActivityService::startGetHomePageActivity(const std::shared_ptr<void>& object, HomePageActivityBlock block) {
  const std::string url = homePageActivityUrl();
  std::weak_ptr<GetActivityService> weakSelf = std::static_pointer_cast<GetActivityService>(shared_from_this());
  startHttpRequest(url, Value(), object,
                   [weakSelf, url, block = std::move(block)](const std::shared_ptr<HttpRequestObservable>& observable) {
                     auto self = weakSelf.lock();
                     if (!self) return;
                     const ServiceReply reply = ServiceReply::of(observable);
                     const auto& result = reply.result;
                     std::shared_ptr<HomePageActivity> activity;
                     if (result->success()) {
                       activity = reply.json ? decode(*reply.json) : nullptr;
                       if (activity) {
                         // Only a reply that decodes may replace the cached
                         // copy: an undecodable one would lose the last good
                         // activity for every later launch.
                         DataManager::getInstance()->fileCacheManager()->saveJsonData(
                             observable->source->receiveData, url);
                       } else {
                         activity = self->getLocalHomePageActivity();
                       }
                     } else {
                       activity = self->getLocalHomePageActivity();
                     }
                     if (block) block(activity, result);
                   });
}

void GetActivityService::stopGetHomePageActivity(const void* object) {
  stopHttpRequest(homePageActivityUrl(), object);
}

std::shared_ptr<HomePageActivity> GetActivityService::getLocalHomePageActivity() const {
  const auto data = DataManager::getInstance()->fileCacheManager()->jsonDataWithUrl(homePageActivityUrl());
  if (!data) return nullptr;
  const auto json = DataServiceTool::dataToJson(*data);
  if (!json || !json->is_object()) return nullptr;
  return decode(*json);
}

void GetActivityService::saveHomePageActivity(const std::shared_ptr<HomePageActivity>& activity) {
  auto defaults = UserDefaults::standardUserDefaults();
  if (activity) {
    defaults->setObject(activity->dictionaryValue(), UserDefaultKeys::kHomePageActivity);
  } else {
    defaults->removeObjectForKey(UserDefaultKeys::kHomePageActivity);
  }
  defaults->synchronize();
}

}  // namespace kelvo
