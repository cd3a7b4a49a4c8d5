#include "account/activity/HomePageActivity.h"

#include <memory>
#include <mutex>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"

namespace kelvo {

void HomePageActivity::registerClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<HomePageActivity>("HomePageActivity")
        .property("activityId", &HomePageActivity::activityId)
        .property("content", &HomePageActivity::content)
        .property("sTime", &HomePageActivity::sTime, &HomePageActivity::setSTime)
        .property("eTime", &HomePageActivity::eTime, &HomePageActivity::setETime);
  });
}

void HomePageActivity::setSTime(double milliseconds) { startTime = milliseconds / 1000; }
void HomePageActivity::setETime(double milliseconds) { endTime = milliseconds / 1000; }

Value HomePageActivity::dictionaryValue() const {
  Value dictionary = {{"activityId", activityId}, {"content", content}};
  if (startTime) dictionary["startTime"] = *startTime;
  if (endTime) dictionary["endTime"] = *endTime;
  return dictionary;
}

std::shared_ptr<HomePageActivity> HomePageActivity::fromDictionary(const Value& dictionary) {
  if (!dictionary.is_object()) return nullptr;
  auto activity = std::make_shared<HomePageActivity>();
  if (auto it = dictionary.find("activityId"); it != dictionary.end()) {
    if (const auto id = NumberRange::integerInRange(*it)) activity->activityId = *id;
  }
  if (auto it = dictionary.find("content"); it != dictionary.end() && it->is_string()) {
    activity->content = it->get<std::string>();
  }
  if (auto it = dictionary.find("startTime"); it != dictionary.end() && it->is_number()) {
    activity->startTime = it->get<double>();
  }
  if (auto it = dictionary.find("endTime"); it != dictionary.end() && it->is_number()) {
    activity->endTime = it->get<double>();
  }
  return activity;
}

}  // namespace kelvo
