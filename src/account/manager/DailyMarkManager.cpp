#include "account/manager/DailyMarkManager.h"

#include <string>

#include "account/manager/UserDefaultKeys.h"
#include "foundation/util/KXDateUtil.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NumberRange.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIApplication.h"

namespace kelvo {
namespace {

constexpr const char* kBlurEntryDays = "days";
constexpr const char* kBlurEntryCounter = "counter";

// "MarkData" as a dictionary; anything else stored there counts as none.
Value markData() {
  Value stored = UserDefaults::standardUserDefaults()->dictionaryForKey(UserDefaultKeys::kMarkData);
  return stored.is_object() ? stored : Value::object();
}

void storeMarkData(const Value& data) {
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setObject(data, UserDefaultKeys::kMarkData);
  defaults->synchronize();
}

std::string keyOf(std::int32_t type) { return std::to_string(type); }

// A stored day index or count: numbers only (a fraction cut toward zero).
std::optional<std::int64_t> integerOf(const Value& value) {
  return NumberRange::integerInRange(value);
}

}  // namespace

std::shared_ptr<DailyMarkManager> DailyMarkManager::sharedManager() {
  static const std::shared_ptr<DailyMarkManager> manager(new DailyMarkManager());
  return manager;
}

void DailyMarkManager::initData() {
  auto defaults = UserDefaults::standardUserDefaults();
  const Value stored = defaults->objectForKey(UserDefaultKeys::kFirstFindingDate);
  if (PropertyList::isDate(stored)) {
    firstDate_ = PropertyList::dateSeconds(stored);
  } else {
    // A day on which local midnight does not exist (a clock change at 00:00)
    // starts at the day's first moment instead.
    firstDate_ = KXDateUtil::getTodayDate().value_or(Calendar::startOfDay(currentDate(), TimeZone::device()));
    defaults->setObject(PropertyList::makeDate(*firstDate_), UserDefaultKeys::kFirstFindingDate);
    defaults->synchronize();
  }
  auto center = NotificationCenter::defaultCenter();
  center->removeObserver(this, UIApplicationWillEnterForegroundNotification);
  center->addObserver(shared_from_this(), &DailyMarkManager::handleApplicationWillEnterForeground,
                      UIApplicationWillEnterForegroundNotification);
}

std::int64_t DailyMarkManager::todayIndex() const { return KXDateUtil::getDaysFromDate(firstDate_); }

bool DailyMarkManager::isShowRedMark(const Value& storedDay) const {
  auto day = integerOf(storedDay);
  if (!day) return true;
  return *day < todayIndex();
}

bool DailyMarkManager::getMarkStateWithType(std::int32_t type) const {
  const Value data = markData();
  auto it = data.find(keyOf(type));
  return isShowRedMark(it == data.end() ? Value() : *it);
}

void DailyMarkManager::setMarkStateWithType(std::int32_t type) {
  Value data = markData();
  data[keyOf(type)] = todayIndex();
  storeMarkData(data);
}

std::int64_t DailyMarkManager::getDailyBlurVerifyFailedTimes() const {
  const Value data = markData();
  auto entry = data.find(keyOf(kMarkBlurVerifyFailed));
  if (entry == data.end() || !entry->is_object()) return 0;
  auto days = entry->find(kBlurEntryDays);
  if (days == entry->end()) return 0;
  auto day = integerOf(*days);
  if (!day || *day < todayIndex()) return 0;
  auto counter = entry->find(kBlurEntryCounter);
  return counter == entry->end() ? 0 : integerOf(*counter).value_or(0);
}

void DailyMarkManager::setDailyBlurVerifyFailedTimes(std::int64_t times) {
  Value data = markData();
  data[keyOf(kMarkBlurVerifyFailed)] = Value{{kBlurEntryDays, todayIndex()}, {kBlurEntryCounter, times}};
  storeMarkData(data);
}

void DailyMarkManager::handleApplicationWillEnterForeground(const Notification& notification) {
  (void)notification;
  NotificationCenter::defaultCenter()->post(kUpdateMarkNotification);
}

}  // namespace kelvo
