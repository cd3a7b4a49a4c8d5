#include "account/activity/ActivityServiceNetImpl.h"

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/activity/ActivityBean.h"
#include "account/activity/ActivityServiceNetImplDelegate.h"
#include "account/activity/ChannelActivity.h"
#include "account/config/StoreAd.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "platform/foundation/Text.h"
#include "platform/net/ServerConfig.h"

namespace kelvo {
namespace {

std::string siteUrl(const char* path) { return ServerConfig::shared()->siteURL() + "/" + path; }

std::int64_t integerOf(const Value* number) {
  return number ? NumberRange::integerInRange(*number).value_or(0) : 0;
}

bool truthOf(const Value* number) {
  if (!number) return false;
  if (number->is_number_float()) return number->get<double>() != 0;
  return number->get<std::int64_t>() != 0;
}

}  // namespace

std::shared_ptr<ActivityServiceNetImpl> ActivityServiceNetImpl::getInstance() {
  static const std::shared_ptr<ActivityServiceNetImpl> instance(new ActivityServiceNetImpl);
  return instance;
}

ActivityServiceNetImpl::ActivityServiceNetImpl()
    : networkManager_(DataManager::getInstance()->dataNetManager()),
      activityKey_(std::make_shared<const std::string>(kActivityKey)),
      storeAdsKey_(std::make_shared<const std::string>(kStoreAdsKey)),
      activitiesKey_(std::make_shared<const std::string>(kActivitiesKey)) {
  auto center = NotificationCenter::defaultCenter();
  activityToken_ =
      center->addObserver(kActivityKey, nullptr, [this](const Notification& note) { handleGetActivity(note); });
  storeAdsToken_ =
      center->addObserver(kStoreAdsKey, nullptr, [this](const Notification& note) { handleGetStoreAds(note); });
  activitiesToken_ =
      center->addObserver(kActivitiesKey, nullptr, [this](const Notification& note) { handleGetActivities(note); });
}

ActivityServiceNetImpl::~ActivityServiceNetImpl() {
  auto center = NotificationCenter::defaultCenter();
  center->removeObserver(activityToken_);
  center->removeObserver(storeAdsToken_);
  center->removeObserver(activitiesToken_);
}

void ActivityServiceNetImpl::startGetActivity() {
  networkManager_->requestByGet(siteUrl(kActivityPath), Value(), activityKey_, nullptr, false);
}
void ActivityServiceNetImpl::cancelGetActivity() { networkManager_->stopOperationByKey(activityKey_); }

void ActivityServiceNetImpl::startGetStoreAds() {
  networkManager_->requestByGet(siteUrl(kStoreAdsPath), Value(), storeAdsKey_, nullptr, false);
}
void ActivityServiceNetImpl::cancelGetStoreAds() { networkManager_->stopOperationByKey(storeAdsKey_); }

void ActivityServiceNetImpl::startGetActivities() {
  networkManager_->requestByGet(siteUrl(kActivitiesPath), Value(), activitiesKey_, nullptr, false);
}
void ActivityServiceNetImpl::cancelGetActivities() { networkManager_->stopOperationByKey(activitiesKey_); }

void ActivityServiceNetImpl::handleGetActivity(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  auto bean = std::make_shared<ActivityBean>();
  if (const auto json =
          ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result, ServiceReply::Form::kText)) {
    const auto url = DataServiceTool::stringFromJsonObject(*json, "result.value.actWapUrl");
    const auto title = DataServiceTool::stringFromJsonObject(*json, "result.value.actTitle");
    const Value* hasActivity = DataServiceTool::numberFromJsonObject(*json, "result.value.hasAct");
    const Value* needLogin = DataServiceTool::numberFromJsonObject(*json, "result.value.needLogin");
    if (!url || !hasActivity || !needLogin) {
      result->code = ServiceResultObject::kMalformedReply;
    } else {
      bean->activityUrl = url;
      bean->activityExisted = truthOf(hasActivity);
      bean->loginRequired = truthOf(needLogin);
      bean->activityTitle = title.value_or(kDefaultTitle);
    }
  }
  if (auto target = delegate.lock()) target->resultOfGetActivity(result, bean);
}

void ActivityServiceNetImpl::handleGetStoreAds(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  std::vector<std::shared_ptr<StoreAd>> ads;
  if (const auto json =
          ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result, ServiceReply::Form::kText)) {
    const Value* list = DataServiceTool::arrayFromJsonObject(*json, "result.value.ads");
    if (!list) {
      result->code = ServiceResultObject::kMalformedReply;
    } else {
      for (const Value& entry : *list) {
        const auto picture = DataServiceTool::stringFromJsonObject(entry, "picUrl");
        const auto url = DataServiceTool::stringFromJsonObject(entry, "url");
        const auto title = DataServiceTool::stringFromJsonObject(entry, "title");
        if (!picture || !url) {
          result->code = ServiceResultObject::kMalformedReply;
          break;
        }
        auto ad = std::make_shared<StoreAd>();
        ad->picUrl = *picture;
        ad->url = *url;
        ad->title = title.value_or(kDefaultTitle);
        ads.push_back(std::move(ad));
      }
    }
  }
  if (auto target = delegate.lock()) target->resultOfGetStoreAd(result, ads);
}

void ActivityServiceNetImpl::handleGetActivities(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  auto bean = std::make_shared<ActivityBean>();
  std::vector<std::shared_ptr<ChannelActivity>> channels;
  if (const auto json =
          ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result, ServiceReply::Form::kText)) {
    const Value* normal = DataServiceTool::objectFromJsonObject(*json, "result.value.normalAct");
    const Value* channelList = DataServiceTool::arrayFromJsonObject(*json, "result.value.channelActs");
    if (!normal || !channelList) {
      result->code = ServiceResultObject::kMalformedReply;
    } else {
      const Value* id = DataServiceTool::numberFromJsonObject(*normal, "id");
      const auto url = DataServiceTool::stringFromJsonObject(*normal, "actWapUrl");
      const auto title = DataServiceTool::stringFromJsonObject(*normal, "actTitle");
      const Value* hasActivity = DataServiceTool::numberFromJsonObject(*normal, "hasAct");
      const Value* needLogin = DataServiceTool::numberFromJsonObject(*normal, "needLogin");
      if (!id || !url || !title || !hasActivity || !needLogin) {
        result->code = ServiceResultObject::kMalformedReply;
      } else {
        bean->activityId = integerOf(id);
        bean->activityUrl = url;
        bean->activityTitle = title;
        bean->activityExisted = truthOf(hasActivity);
        bean->loginRequired = truthOf(needLogin);
        // The server spells the field so.
        bean->activityName = DataServiceTool::stringFromJsonObject(*normal, "newestActivtyName");
        const DateFormatter formatter(kChannelDateFormat);
        const auto dateOf = [&formatter](const std::optional<std::string>& text) -> std::optional<double> {
          return text ? formatter.dateFromString(*text) : std::nullopt;
        };
        for (const Value& entry : *channelList) {
          auto channel = std::make_shared<ChannelActivity>();
          channel->activityId = integerOf(DataServiceTool::numberFromJsonObject(entry, "id"));
          channel->activityChannel = DataServiceTool::stringFromJsonObject(entry, "channelName");
          channel->activityUrl = DataServiceTool::stringFromJsonObject(entry, "actWapUrl");
          channel->activityTitle = DataServiceTool::stringFromJsonObject(entry, "actTitle");
          channel->loginRequired = truthOf(DataServiceTool::numberFromJsonObject(entry, "needLogin"));
          channel->startTime = dateOf(DataServiceTool::stringFromJsonObject(entry, "startTime"));
          channel->endTime = dateOf(DataServiceTool::stringFromJsonObject(entry, "endTime"));
          channels.push_back(std::move(channel));
        }
      }
    }
  }
  if (auto target = delegate.lock()) target->resultOfGetActivities(result, bean, channels);
}

}  // namespace kelvo
