#include "account/activity/OperatingServiceNetImpl.h"

#include <any>
#include <optional>
#include <string>

#include "account/activity/OperatingActivityTipsConfig.h"
#include "account/activity/OperatingFullScreenAdConfigKeys.h"
#include "account/activity/OperatingServiceNetImplDelegate.h"
#include "foundation/data/ColorExtension.h"
#include "foundation/legacy/DataManager.h"
#include "foundation/legacy/DataServiceTool.h"
#include "foundation/legacy/NetworkManager.h"
#include "foundation/service/ServiceReply.h"
#include "foundation/service/ServiceResultObject.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "platform/net/ServerConfig.h"

namespace kelvo {
namespace {

std::string siteUrl(const char* path) { return ServerConfig::shared()->siteURL() + "/" + path; }


// An advert day as seconds since 1970; 0 when the text is not a day.
double adDate(const DateFormatter& formatter, const std::string& text) {
  return formatter.dateFromString(text).value_or(0);
}

}  // namespace

std::shared_ptr<OperatingServiceNetImpl> OperatingServiceNetImpl::getInstance() {
  static const std::shared_ptr<OperatingServiceNetImpl> instance(new OperatingServiceNetImpl);
  return instance;
}

OperatingServiceNetImpl::OperatingServiceNetImpl()
    : networkManager_(DataManager::getInstance()->dataNetManager()),
      fullScreenAdKey_(std::make_shared<const std::string>(kFullScreenAdKey)),
      activityTipsKey_(std::make_shared<const std::string>(kActivityTipsKey)) {
  auto center = NotificationCenter::defaultCenter();
  fullScreenAdToken_ = center->addObserver(kFullScreenAdKey, nullptr,
                                           [this](const Notification& note) { handleGetFullScreenConfig(note); });
  activityTipsToken_ = center->addObserver(kActivityTipsKey, nullptr,
                                           [this](const Notification& note) { handleGetActivityTipsConfig(note); });
}

OperatingServiceNetImpl::~OperatingServiceNetImpl() {
  auto center = NotificationCenter::defaultCenter();
  center->removeObserver(fullScreenAdToken_);
  center->removeObserver(activityTipsToken_);
}

void OperatingServiceNetImpl::startGetFullScreenConfig() {
  networkManager_->requestByGet(siteUrl(kFullScreenAdPath), fullScreenAdKey_, nullptr, false);
}

void OperatingServiceNetImpl::cancelGetFullScreenConfig() { networkManager_->stopOperationByKey(fullScreenAdKey_); }

void OperatingServiceNetImpl::startGetActivityTipsConfig() {
  networkManager_->requestByGet(siteUrl(kActivityTipsPath), activityTipsKey_, nullptr, false);
}

void OperatingServiceNetImpl::cancelGetActivityTipsConfig() { networkManager_->stopOperationByKey(activityTipsKey_); }

void OperatingServiceNetImpl::handleGetFullScreenConfig(const Notification& notification) {
  namespace Keys = OperatingFullScreenAdConfigKeys;
  auto result = std::make_shared<ServiceResultObject>();
  std::optional<Value> list;
  const auto json =
      ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result);
  if (json) {
    if (const Value* entries = DataServiceTool::arrayFromJsonObject(*json, "result.value")) {
      list = Value::array();
      const DateFormatter formatter(kAdDateFormat);
      for (const Value& entry : *entries) {
        const auto imageUrl = DataServiceTool::stringFromJsonObject(entry, "imgURL");
        const auto start = DataServiceTool::stringFromJsonObject(entry, "startTime");
        const auto end = DataServiceTool::stringFromJsonObject(entry, "endTime");
        const Value* perUser = DataServiceTool::numberFromJsonObject(entry, "showTimePerUser");
        const Value* destination = DataServiceTool::numberFromJsonObject(entry, "destinationKey");
        const Value* daily = DataServiceTool::numberFromJsonObject(entry, "dailyShowTime");
        const Value* duration = DataServiceTool::numberFromJsonObject(entry, "duration");
        if (!imageUrl || !start || !end || !perUser || !destination || !daily || !duration) {
          result->code = ServiceResultObject::kMalformedReply;
          break;
        }
        list->push_back({{Keys::kImageURL, *imageUrl},
                         {Keys::kStartTime, adDate(formatter, *start)},
                         {Keys::kEndTime, adDate(formatter, *end)},
                         {Keys::kShowTimesPerUser, *perUser},
                         {Keys::kDestinationKey, *destination},
                         {Keys::kDailyTimes, *daily},
                         {Keys::kDuration, *duration}});
      }
    }
  }
  if (auto target = delegate.lock()) target->resultOfGetFullScreenAdConfig(result, list);
}

void OperatingServiceNetImpl::handleGetActivityTipsConfig(const Notification& notification) {
  auto result = std::make_shared<ServiceResultObject>();
  std::shared_ptr<OperatingActivityTipsConfig> config;
  const auto json =
      ServiceReply::read(notification, DataServiceTool::kResultCodeKey, *result);
  if (json) {
    const Value* value = DataServiceTool::objectFromJsonObject(*json, "result.value");
    if (!value) {
      result->code = ServiceResultObject::kMalformedReply;
    } else {
      const auto title = DataServiceTool::stringFromJsonObject(*value, "title.text");
      const auto content = DataServiceTool::stringFromJsonObject(*value, "content.text");
      const auto button = DataServiceTool::stringFromJsonObject(*value, "buttonTitle.text");
      const auto destinationTitle = DataServiceTool::stringFromJsonObject(*value, "destination.title");
      const auto destinationUrl = DataServiceTool::stringFromJsonObject(*value, "destination.URL");
      const auto toast = DataServiceTool::stringFromJsonObject(*value, "toast");
      const Value* titleColor = DataServiceTool::numberFromJsonObject(*value, "title.color");
      const Value* contentColor = DataServiceTool::numberFromJsonObject(*value, "content.color");
      const Value* buttonColor = DataServiceTool::numberFromJsonObject(*value, "buttonTitle.color");
      if (!title || !content || !button || !destinationTitle || !destinationUrl || !toast || !titleColor ||
          !contentColor || !buttonColor) {
        result->code = ServiceResultObject::kMalformedReply;
      } else {
        const auto colour = [](const Value& number) {
          return ColorExtension::colorWithHex(NumberRange::integerInRange(number).value_or(0), 1.0);
        };
        config = std::make_shared<OperatingActivityTipsConfig>();
        config->title = *title;
        config->titleColor = colour(*titleColor);
        config->content = *content;
        config->contentColor = colour(*contentColor);
        config->buttonTitle = *button;
        config->buttonTitleColor = colour(*buttonColor);
        config->destinationTitle = *destinationTitle;
        config->destinationURL = *destinationUrl;
        config->toastText = *toast;
      }
    }
  }
  if (auto target = delegate.lock()) target->resultOfGetActivityTipsConfig(result, config);
}

}  // namespace kelvo
