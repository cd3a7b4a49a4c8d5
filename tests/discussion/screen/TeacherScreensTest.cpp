// The teacher screens as other screens open them, by name: the profile with
// its user id, the answer screen from a question or its id.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "discussion/screen/TeacherAnswerViewController.h"
#include "discussion/screen/TeacherInfoViewController.h"
#include "qa/model/UserQuestion.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

TEST(TeacherScreens, OpenByNameWithWhatTheCallerHas) {
  TeacherInfoViewController::registerClass();
  TeacherAnswerViewController::registerClass();
  auto profile = std::dynamic_pointer_cast<TeacherInfoViewController>(
      ScreenTable::create(TeacherInfoViewController::kName, "initWithUserId:", {std::string("55")}));
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->userId(), "55");

  auto question = std::make_shared<UserQuestion>();
  question->questionId = "q-81";
  auto answer = std::dynamic_pointer_cast<TeacherAnswerViewController>(ScreenTable::create(
      TeacherAnswerViewController::kName, "initFromQuestion:", {std::static_pointer_cast<KVCObject>(question)}));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->questionId(), "q-81");
  // No question: the screen of none.
  auto none = std::dynamic_pointer_cast<TeacherAnswerViewController>(
      ScreenTable::create(TeacherAnswerViewController::kName, "initFromQuestion:", {}));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->questionId(), "");
}

}  // namespace
}  // namespace kelvo
