// The practice quiz's record on the phone, kept in Documents as the property
// list "com_morrant_kelvo_userPracInfo_new.plist": the shared counters under
// "zzz", each user's experience counter under the user id, and the cached
// questions under "PracticeQuestionCache". Not a singleton: each instance
// reads the file when made and writes the whole record back when it goes.
// Held by its creator; main thread (the file write also takes the record's lock).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class Practice;

// Days are whole days since 1970-01-01 00:00 UTC: they turn at midnight UTC,
// not at local midnight (stored records hold these numbers). Changes stay in
// memory until saveToFile. The user id arguments of the shared counters are
// not used: day number, level and grade belong to the device.
class PracticeDayCountManager {
 public:
  static constexpr const char* kFileName = "com_morrant_kelvo_userPracInfo_new.plist";
  static constexpr const char* kQuestionCacheKey = "PracticeQuestionCache";
  static constexpr const char* kTypeKey = "PracKeyType";
  static constexpr const char* kSharedKey = "zzz";
  static constexpr const char* kLastDayKey = "PracKeyLastDay";
  static constexpr const char* kNumberKey = "PracKeyNumber";
  static constexpr const char* kGradeKey = "PracKeyGrade";
  static constexpr const char* kExpKey = "PracKeyExp";

  // Loads the record from the file; a missing file, or one that cannot be
  // read as a dictionary, starts an empty record.
  PracticeDayCountManager();
  // Writes the record back (saveToFile).
  ~PracticeDayCountManager();
  PracticeDayCountManager(const PracticeDayCountManager&) = delete;
  PracticeDayCountManager& operator=(const PracticeDayCountManager&) = delete;

  // Counts a new day when the last one was another day and answers the
  // number of days on which practice was opened (1 the first time). It moves
  // the shared entry's day to today: read the level before it.
  std::int64_t getPracticeNumByUserId(const std::string& userId);
  // Today's level; 1 when none is stored, or when the stored one is of an
  // earlier day (which is then removed).
  std::int64_t getPracticeTypeByUserId(const std::string& userId);
  void saveType(std::int64_t type, const std::string& userId);
  // The grade chosen for level 3; 0 when none.
  std::int64_t getGradeByUserId(const std::string& userId);
  void saveGrade(std::int64_t grade, const std::string& userId);
  // Counts one experience award of `userId` today and answers how many were
  // claimed today before it; -1 (and nothing counted) for an empty id.
  std::int64_t updateExpTimes(const std::string& userId);
  // How many experience awards `userId` has claimed today, counting none;
  // -1 for an empty id.
  std::int64_t getExpTimes(const std::string& userId);
  // Takes back one of today's awards of `userId` (one the server did not
  // add); nothing when none is counted today.
  void takeBackExpTime(const std::string& userId);
  // Caches the stem and option texts of `practice` under `type`.
  void saveQuestion(const Practice& practice, std::int64_t type);
  // A question holding only the cached stem and options; null when none is
  // cached under `type`.
  std::shared_ptr<Practice> getQuestionByType(std::int64_t type);

  // Today's day index by the process clock.
  static std::int64_t today();

  // Drops the cached questions and every entry's stored level, then saves.
  // Day number, grade and experience counts survive.
  void cleanType();
  // Writes the whole record atomically to the file; a failed write leaves the
  // old file and is not reported.
  void saveToFile();

  // The record as it stands in memory.
  const Value& userPracticeInfos() const { return *userPracticeInfos_; }

  // The file's path in Documents.
  static std::string filePath();

 private:
  // The entry under `key`, made empty when missing or not a dictionary.
  Value& entry(const std::string& key);

  std::mutex mutex_;  // the lock on the record held while it is written
  std::unique_ptr<Value> userPracticeInfos_;
};

}  // namespace kelvo
