/*
 * Registers DailyPaper's properties by name so replies can fill it. The address list maps to a
 * single picture, and the millisecond time maps to seconds.
 */
#include "daily/model/DailyPaper.h"

#include <mutex>

#include "capture/model/PhotoSource.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Json.h"

namespace kelvo {

void DailyPaper::registerClass() {
  // The once flag makes every call after the first do nothing.
  static std::once_flag once;
  std::call_once(once, [] {
    ClassRegistry::define<DailyPaper>(kClassName)
        .property("dailyID", &DailyPaper::dailyID)
        .property("cateID", &DailyPaper::cateID)
        .property("title", &DailyPaper::title)
        .property("linkURL", &DailyPaper::linkURL)
        .property("imageArray", &DailyPaper::imageArray, &DailyPaper::setImageArray)
        .property("timeMillisecond", &DailyPaper::timeMillisecond, &DailyPaper::setTimeMillisecond)
        .property("praiseNum", &DailyPaper::praiseNum)
        .property("spitNum", &DailyPaper::spitNum);
  });
}

void DailyPaper::setImageArray(Value addresses) {
  // A non-array or empty list leaves the current picture in place. Only the first entry is used,
  // and a non-string first entry still replaces the picture, but with one that has no address.
  if (!addresses.is_array() || addresses.empty()) return;
  const Value& first = addresses.front();
  auto photo = std::make_shared<PhotoSource>();
  if (first.is_string()) photo->setNetURL(first.get<std::string>());
  image = std::move(photo);
}

Value DailyPaper::imageArray() const {
  Value list = Value::array();
  // The list holds at most one address, so it does not round-trip a longer list.
  if (image && image->netURL()) list.push_back(*image->netURL());
  return list;
}

// For example, 1500 milliseconds become 1.5 seconds.
void DailyPaper::setTimeMillisecond(double milliseconds) { time = milliseconds / 1000; }

}  // namespace kelvo
