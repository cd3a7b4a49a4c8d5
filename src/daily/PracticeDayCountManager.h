// The practice quiz's record on the phone, kept in Documents as the property
// list "com_morrant_kelvo_userPracInfo_new.plist": the shared counters under
// "zzz", each user's experience counter under the user id, and the cached
// questions under "PracticeQuestionCache". Not a singleton: each instance
// reads the file when made and writes the whole record back when it goes.
// Held by its creator; main thread (the file write also takes the record's lock).
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class PracticeDayCountManager {
 public:
  static constexpr const char* kFileName = "com_morrant_kelvo_userPracInfo_new.plist";
  static constexpr const char* kQuestionCacheKey = "PracticeQuestionCache";
  static constexpr const char* kTypeKey = "PracKeyType";

  // Loads the record from the file; a missing file, or one that cannot be
  // read as a dictionary, starts an empty record.
  PracticeDayCountManager();
  // Writes the record back (saveToFile).
  ~PracticeDayCountManager();
  PracticeDayCountManager(const PracticeDayCountManager&) = delete;
  PracticeDayCountManager& operator=(const PracticeDayCountManager&) = delete;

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
  std::mutex mutex_;  // the lock on the record held while it is written
  std::unique_ptr<Value> userPracticeInfos_;
};

}  // namespace kelvo
