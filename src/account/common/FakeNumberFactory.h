// The onlooker number shown on an unanswered question: made up on the device
// from a random start that grows with the server minutes since the question
// was last looked at, up to a random maximum, for twelve hours. Records are
// kept in memory by question id and written to Documents only by
// saveStorage (on entering the background). Process-wide singleton
// (shareFactory); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "platform/foundation/Json.h"

namespace kelvo {

class UserQuestion;

class FakeNumberFactory {
 public:
  // Answers that are markers, never numbers to show: no question id or no
  // record, and a record that ended (it is dropped).
  static constexpr std::int64_t kNoRecord = -32767;
  static constexpr std::int64_t kExpired = -1;
  // A record lasts this many server minutes after it was made.
  static constexpr std::int64_t kLifetimeMinutes = 720;

  // The four integers of a record.
  static constexpr const char* kTimestampKey = "QuestionOnlookersStorageTimestampKey";
  static constexpr const char* kStartTimeKey = "kQuestionOnlookersStorageStartTimeKey";
  static constexpr const char* kOnlookersKey = "QuestionOnlookersStorageOnlookersKey";
  static constexpr const char* kMaxNumberKey = "kQuestionOnlookersStorageMaxNumberKey";
  // Under Documents.
  static constexpr const char* kStorageFolder = "FakeNumbersStorages";
  static constexpr const char* kStorageFile = "quesOnlookers.plist";

  // Created once, reading the stored records.
  static std::shared_ptr<FakeNumberFactory> shareFactory();
  ~FakeNumberFactory();

  // Starts a record for the question (number 20 to 39, maximum 200 to 299)
  // and answers its number; with a record already there, answers as
  // getOnlookerNumberForQuestion does. kNoRecord for a question without id.
  std::int64_t addRecordForQuestion(const std::shared_ptr<UserQuestion>& question);
  // The number grown by 2 to 2.99 per server minute since the last look,
  // never past the maximum; kNoRecord without id or record; kExpired (the
  // record dropped) more than 720 minutes after the record was made.
  std::int64_t getOnlookerNumberForQuestion(const std::shared_ptr<UserQuestion>& question);
  // True when a record was dropped.
  bool removeRecordForQuestion(const std::shared_ptr<UserQuestion>& question);
  // Writes every record, atomically, to kStorageFile in kStorageFolder under
  // Documents, making the folder when missing. A failure is logged; the
  // records stay in memory.
  void saveStorage();

  // Question id to record (a dictionary of the four integers).
  const Value& questionOnlookersStorage() const { return questionOnlookersStorage_; }

  // The path of the stored records.
  static std::string storagePath();
  // A factory of its own reading the stored records now, as the next launch
  // would.
  static std::shared_ptr<FakeNumberFactory> makeForTesting();
  // Drops the shared factory unsaved; the next shareFactory() reads the
  // stored records again.
  static void resetForTesting();

 private:
  FakeNumberFactory();

  // The current server minute: server seconds / 60, cut toward zero.
  static std::int64_t currentServerMinute();
  std::int64_t randomBelow(std::int64_t bound);

  Value questionOnlookersStorage_;
  std::mt19937_64 random_;
};

}  // namespace kelvo
