#include "daily/PracticeDayCountManager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SandboxFiles.h"
#include "qa/model/Practice.h"
#include "qa/model/SystemOption.h"
#include "qa/model/SystemTalking.h"

namespace kelvo {
namespace {

std::string recordPath() { return Sandbox::documentsPath() + "/com_morrant_kelvo_userPracInfo_new.plist"; }

// The record's file once the manager's writes have been made.
Value storedRecord() {
  Files::waitForLaterWrites();
  auto stored = PropertyList::readFile(recordPath());
  return stored.ok() ? *stored : Value();
}

TEST(PracticeDayCountManager, CleanTypeDropsQuestionsAndLevelsOnly) {
  const Value record = {
      {"zzz", {{"PracKeyLastDay", 19675}, {"PracKeyNumber", 12}, {"PracKeyType", 3}, {"PracKeyGrade", 7}}},
      {"20817", {{"PracKeyExp", 2}, {"PracKeyLastDay", 19675}}},
      {"PracticeQuestionCache", {{"1", {{"content", "1+1=?"}, {"options", {"1", "2"}}}}}},
  };
  Files::waitForLaterWrites();
  ASSERT_TRUE(PropertyList::writeFile(recordPath(), record).ok());

  PracticeDayCountManager practice;
  practice.cleanType();

  const Value expected = {
      {"zzz", {{"PracKeyLastDay", 19675}, {"PracKeyNumber", 12}, {"PracKeyGrade", 7}}},
      {"20817", {{"PracKeyExp", 2}, {"PracKeyLastDay", 19675}}},
  };
  EXPECT_EQ(storedRecord(), expected);
  EXPECT_EQ(practice.userPracticeInfos(), expected);
}

TEST(PracticeDayCountManager, WithoutAFileTheRecordStartsEmptyAndIsWrittenOnTeardown) {
  {
    PracticeDayCountManager practice;
    EXPECT_EQ(practice.userPracticeInfos(), Value::object());
    Files::waitForLaterWrites();
    EXPECT_FALSE(Files::exists(recordPath()));
  }
  EXPECT_EQ(storedRecord(), Value::object());
}

TEST(PracticeDayCountManager, AFileThatIsNoDictionaryStartsAnEmptyRecord) {
  struct Row {
    const char* name;
    std::string bytes;
  };
  const Row rows[] = {
      {"truncated", "<plist version=\"1.0\"><dict><key>zzz</key><di"},
      {"a list", "<plist version=\"1.0\"><array><integer>1</integer></array></plist>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Files::waitForLaterWrites();
    ASSERT_TRUE(Files::writeAtomically(recordPath(), row.bytes).ok());
    PracticeDayCountManager practice;
    EXPECT_EQ(practice.userPracticeInfos(), Value::object());
    practice.cleanType();
    EXPECT_EQ(storedRecord(), Value::object());
  }
}

// 2026-12-13 23:30 UTC, which is already the 14th in UTC+8.
constexpr double kLateEvening = 1797204600;
constexpr std::int64_t kDay = 20800;

TEST(PracticeDayCountManager, DaysLevelsAndGradeFollowTheUtcDay) {
  auto clock = installManualClock(kLateEvening);
  ASSERT_EQ(PracticeDayCountManager::today(), kDay);
  PracticeDayCountManager practice;
  // First use: the screen reads grade, level, then day number.
  EXPECT_EQ(practice.getGradeByUserId(""), 0);
  EXPECT_EQ(practice.getPracticeTypeByUserId(""), 1);
  EXPECT_EQ(practice.getPracticeNumByUserId(""), 1);
  practice.saveType(3, "");
  practice.saveGrade(7, "");
  // The same day again.
  EXPECT_EQ(practice.getPracticeTypeByUserId(""), 3);
  EXPECT_EQ(practice.getPracticeNumByUserId(""), 1);
  // Past midnight UTC (local midnight in UTC+8 passed long ago).
  clock->setDate(kLateEvening + 1800);
  EXPECT_EQ(practice.getGradeByUserId(""), 7);
  EXPECT_EQ(practice.getPracticeTypeByUserId(""), 1);
  EXPECT_FALSE(practice.userPracticeInfos()["zzz"].contains("PracKeyType"));
  EXPECT_EQ(practice.getPracticeNumByUserId(""), 2);
  EXPECT_EQ(practice.getPracticeNumByUserId(""), 2);
  // Nothing reached the file before saveToFile.
  Files::waitForLaterWrites();
  EXPECT_FALSE(Files::exists(recordPath()));
  practice.saveToFile();
  const Value expected = {{"zzz", {{"PracKeyNumber", 2}, {"PracKeyLastDay", kDay + 1}, {"PracKeyGrade", 7}}}};
  EXPECT_EQ(storedRecord(), expected);
}

TEST(PracticeDayCountManager, ALevelOfAnEarlierDayReadFirstIsOne) {
  installManualClock(kLateEvening);
  const Value record = {{"zzz", {{"PracKeyLastDay", kDay - 1}, {"PracKeyNumber", 5}, {"PracKeyType", 4}}}};
  Files::waitForLaterWrites();
  ASSERT_TRUE(PropertyList::writeFile(recordPath(), record).ok());
  PracticeDayCountManager practice;
  EXPECT_EQ(practice.getPracticeTypeByUserId("u"), 1);
  EXPECT_EQ(practice.getPracticeNumByUserId("u"), 6);
  EXPECT_EQ(practice.getPracticeTypeByUserId("u"), 1);
}

TEST(PracticeDayCountManager, ExperienceIsCountedPerUserAndDay) {
  auto clock = installManualClock(kLateEvening);
  PracticeDayCountManager practice;
  EXPECT_EQ(practice.updateExpTimes(""), -1);
  EXPECT_EQ(practice.userPracticeInfos(), Value::object());
  EXPECT_EQ(practice.updateExpTimes("a"), 0);
  EXPECT_EQ(practice.updateExpTimes("a"), 1);
  EXPECT_EQ(practice.updateExpTimes("b"), 0);
  EXPECT_EQ(practice.updateExpTimes("a"), 2);
  clock->setDate(kLateEvening + 1800);
  EXPECT_EQ(practice.updateExpTimes("a"), 0);
  // Two users share the device's counters.
  practice.saveGrade(9, "a");
  practice.saveType(2, "a");
  EXPECT_EQ(practice.getGradeByUserId("b"), 9);
  EXPECT_EQ(practice.getPracticeTypeByUserId("b"), 2);
}

TEST(PracticeDayCountManager, QuestionsAreCachedByLevelAndSurviveInTheFile) {
  installManualClock(kLateEvening);
  {
    PracticeDayCountManager practice;
    EXPECT_EQ(practice.getQuestionByType(2), nullptr);
    Practice question;
    question.content = SystemTalking::talkingWithText("1+1=?");
    question.options = std::make_shared<SystemOption>();
    for (const char* text : {"1", "2"}) question.options->contents.push_back(SystemTalking::talkingWithText(text));
    practice.saveQuestion(question, 2);
    practice.saveGrade(6, "");
    practice.getPracticeNumByUserId("");
  }
  PracticeDayCountManager reread;
  const auto cached = reread.getQuestionByType(2);
  ASSERT_TRUE(cached);
  EXPECT_EQ(*cached->content->text, "1+1=?");
  ASSERT_EQ(cached->options->contents.size(), 2u);
  EXPECT_EQ(*cached->options->contents[1]->text, "2");
  EXPECT_EQ(cached->answer, nullptr);
  reread.cleanType();
  EXPECT_EQ(reread.getQuestionByType(2), nullptr);
  EXPECT_EQ(reread.getGradeByUserId(""), 6);
  EXPECT_EQ(reread.getPracticeNumByUserId(""), 1);
}

}  // namespace
}  // namespace kelvo
