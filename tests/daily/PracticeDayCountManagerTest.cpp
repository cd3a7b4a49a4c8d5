#include "daily/PracticeDayCountManager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace kelvo {
namespace {

std::string recordPath() { return Sandbox::documentsPath() + "/com_morrant_kelvo_userPracInfo_new.plist"; }

Value storedRecord() {
  auto stored = PropertyList::readFile(recordPath());
  return stored.ok() ? *stored : Value();
}

TEST(PracticeDayCountManager, CleanTypeDropsQuestionsAndLevelsOnly) {
  const Value record = {
      {"zzz", {{"PracKeyLastDay", 19675}, {"PracKeyNumber", 12}, {"PracKeyType", 3}, {"PracKeyGrade", 7}}},
      {"20817", {{"PracKeyExp", 2}, {"PracKeyLastDay", 19675}}},
      {"PracticeQuestionCache", {{"1", {{"content", "1+1=?"}, {"options", {"1", "2"}}}}}},
  };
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
    ASSERT_TRUE(Files::writeAtomically(recordPath(), row.bytes).ok());
    PracticeDayCountManager practice;
    EXPECT_EQ(practice.userPracticeInfos(), Value::object());
    practice.cleanType();
    EXPECT_EQ(storedRecord(), Value::object());
  }
}

}  // namespace
}  // namespace kelvo
