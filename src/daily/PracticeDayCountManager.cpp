/*
 * Keeps the practice quiz's day counter, level, grade, per-user experience counts and cached
 * questions in one property-list dictionary, loaded by the constructor and written back by
 * saveToFile. Every getter and setter goes through entry, which creates or resets the
 * sub-dictionary it names, so even reads can add empty entries that the next save writes out. The
 * counters compare their stored day with today to decide whether a new day has begun.
 */
#include "daily/PracticeDayCountManager.h"

#include <cmath>
#include <optional>
#include <utility>

#include "foundation/log/KXLog.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NumberRange.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"
#include "qa/model/Practice.h"
#include "qa/model/SystemOption.h"
#include "qa/model/SystemTalking.h"

namespace kelvo {
namespace {

constexpr double kSecondsPerDay = 86400;

// The stored integer of `key`; nothing when absent or not a number.
std::optional<std::int64_t> storedInteger(const Value& entry, const char* key) {
  const auto found = entry.find(key);
  if (found == entry.end() || !found->is_number()) return std::nullopt;
  return NumberRange::integerInRange(*found);
}

}  // namespace

std::string PracticeDayCountManager::filePath() { return Sandbox::documentsPath() + "/" + kFileName; }

PracticeDayCountManager::PracticeDayCountManager() : userPracticeInfos_(std::make_unique<Value>(Value::object())) {
  const std::string path = filePath();
  // What an earlier manager handed over is on the disk before it is read.
  Files::waitForLaterWrite(path);
  if (!Files::exists(path)) return;
  auto stored = PropertyList::readFile(path);
  if (stored.ok() && stored->is_object()) {
    *userPracticeInfos_ = std::move(*stored);
  } else {
    KXLog("PracticeDayCountManager: %s is not a dictionary; starting an empty record", path.c_str());
  }
}

PracticeDayCountManager::~PracticeDayCountManager() { saveToFile(); }

std::int64_t PracticeDayCountManager::today() {
  // floor rounds toward earlier days, so a time one second before 1970 gives -1 rather than 0, and
  // 172800.5 seconds gives day 2.
  return static_cast<std::int64_t>(std::floor(currentDate() / kSecondsPerDay));
}

Value& PracticeDayCountManager::entry(const std::string& key) {
  // operator[] inserts a null under a missing key; the next line turns that, or any other
  // non-dictionary value, into an empty dictionary, discarding what was there.
  Value& found = (*userPracticeInfos_)[key];
  if (!found.is_object()) found = Value::object();
  return found;
}

std::int64_t PracticeDayCountManager::getPracticeNumByUserId(const std::string&) {
  Value& shared = entry(kSharedKey);
  const std::int64_t now = today();
  if (!shared.contains(kNumberKey)) {
    shared[kNumberKey] = 1;
    shared[kLastDayKey] = now;
    return 1;
  }
  const std::int64_t number = storedInteger(shared, kNumberKey).value_or(0);
  const auto lastDay = storedInteger(shared, kLastDayKey);
  // A stored day other than today, earlier or later, advances the count: number 3 stamped day
  // 19000 and read on day 19001 stores 4 and 19001 and returns 4. With no readable day, the count
  // comes back unchanged and no day is stamped.
  if (lastDay && *lastDay != now) {
    shared[kNumberKey] = number + 1;
    shared[kLastDayKey] = now;
    return number + 1;
  }
  return number;
}

std::int64_t PracticeDayCountManager::getPracticeTypeByUserId(const std::string&) {
  Value& shared = entry(kSharedKey);
  if (!shared.contains(kTypeKey)) return 1;
  const auto lastDay = storedInteger(shared, kLastDayKey);
  // A day that is present but not a number compares unequal to today, so that case also drops the
  // level and returns 1.
  if (!shared.contains(kLastDayKey) || lastDay == today()) return storedInteger(shared, kTypeKey).value_or(0);
  shared.erase(kTypeKey);
  return 1;
}

void PracticeDayCountManager::saveType(std::int64_t type, const std::string&) { entry(kSharedKey)[kTypeKey] = type; }

std::int64_t PracticeDayCountManager::getGradeByUserId(const std::string&) {
  return storedInteger(entry(kSharedKey), kGradeKey).value_or(0);
}

void PracticeDayCountManager::saveGrade(std::int64_t grade, const std::string&) {
  entry(kSharedKey)[kGradeKey] = grade;
}

std::int64_t PracticeDayCountManager::getExpTimes(const std::string& userId) {
  if (userId.empty()) return -1;
  // entry adds an empty dictionary for a user seen for the first time, so this read can grow the
  // record.
  const Value& user = entry(userId);
  // A count without a day, or of today, is today's; one of another day is
  // over.
  if (!user.contains(kExpKey)) return 0;
  const auto lastDay = storedInteger(user, kLastDayKey);
  // A day that is not a number is ignored here, so its count is still returned as today's.
  if (lastDay && *lastDay != today()) return 0;
  return storedInteger(user, kExpKey).value_or(0);
}

std::int64_t PracticeDayCountManager::updateExpTimes(const std::string& userId) {
  const std::int64_t before = getExpTimes(userId);
  if (before < 0) return before;
  Value& user = entry(userId);
  // A count from an earlier day reads as 0 in getExpTimes, so yesterday's 5 becomes 1 and this
  // call returns 0.
  user[kExpKey] = before + 1;
  user[kLastDayKey] = today();
  return before;
}

void PracticeDayCountManager::takeBackExpTime(const std::string& userId) {
  const std::int64_t claimed = getExpTimes(userId);
  // Because this goes through getExpTimes, a count from another day or an empty id changes
  // nothing; the day stamp is left as it was.
  if (claimed <= 0) return;
  entry(userId)[kExpKey] = claimed - 1;
}

void PracticeDayCountManager::saveQuestion(const Practice& practice, std::int64_t type) {
  Value options = Value::array();
  if (practice.options) {
    for (const auto& option : practice.options->contents) {
      // Missing options or option texts become empty strings, so each option keeps its index.
      options.push_back(option && option->text ? *option->text : std::string());
    }
  }
  const std::string content = practice.content && practice.content->text ? *practice.content->text : std::string();
  // The type's decimal text is the key, so saving the same type again replaces its question.
  entry(kQuestionCacheKey)[std::to_string(type)] = Value{{"content", content}, {"options", std::move(options)}};
}

std::shared_ptr<Practice> PracticeDayCountManager::getQuestionByType(std::int64_t type) {
  const Value& cache = entry(kQuestionCacheKey);
  const auto found = cache.find(std::to_string(type));
  if (found == cache.end() || !found->is_object()) return nullptr;
  auto practice = std::make_shared<Practice>();
  const auto content = found->find("content");
  practice->content = SystemTalking::talkingWithText(
      content != found->end() && content->is_string() ? std::optional(content->get<std::string>()) : std::nullopt);
  practice->options = std::make_shared<SystemOption>();
  if (const auto options = found->find("options"); options != found->end() && options->is_array()) {
    for (const Value& text : *options) {
      // Non-string entries are skipped, so the rebuilt list can be shorter than the stored one;
      // options is set even when none are stored.
      if (text.is_string()) practice->options->contents.push_back(SystemTalking::talkingWithText(text.get<std::string>()));
    }
  }
  return practice;
}

void PracticeDayCountManager::cleanType() {
  Value& record = *userPracticeInfos_;
  record.erase(kQuestionCacheKey);
  // Iterates the record's values, so the shared entry and every user entry lose their level.
  for (auto& entry : record) {
    if (entry.is_object()) entry.erase(kTypeKey);
  }
  saveToFile();
}

void PracticeDayCountManager::saveToFile() {
  std::lock_guard lock(mutex_);
  // The lock covers turning the record into bytes, while the write itself runs later; a record
  // with no property-list form is logged and leaves the file untouched.
  auto bytes = PropertyList::write(*userPracticeInfos_);
  if (!bytes.ok()) {
    KXLog("PracticeDayCountManager: %s", bytes.error().description.c_str());
    return;
  }
  // The record is kept in memory; the caller (the launch, a practice
  // screen) does not wait for the disk.
  Files::writeLater(filePath(), std::move(bytes).value(), false, [](const Error& error) {
    KXLog("PracticeDayCountManager: %s", error.description.c_str());
  });
}

}  // namespace kelvo
