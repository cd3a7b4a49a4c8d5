/*
 * Tests the shared subject manager. initData reads the saved filter under "FilterResult" from
 * UserDefaults, and grade and course positions are checked against lists built from the catalogue.
 * Position 0 of each list means all. The current selection sets both the filter title and the
 * matching subjects. Saves are put off to the end of the main queue's turn, which is why TearDown
 * settles that queue.
 */
#include "qa/subject/SubjectManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "qa/subject/Subject.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

// Each call reloads the shared manager's saved state, so a value stored in UserDefaults beforehand
// is what the manager starts from.
std::shared_ptr<SubjectManager> loadedManager() {
  auto manager = SubjectManager::sharedManager();
  manager->initData();
  return manager;
}

// Grade and course names are joined with no separator, and order is kept, so comparisons also
// check the order of the subjects.
std::vector<std::string> pairsOf(const SubjectManager::Subjects& subjects) {
  std::vector<std::string> pairs;
  for (const auto& subject : subjects) pairs.push_back(subject->gradeName + subject->courseName);
  return pairs;
}

// The filter's saves are due at the end of the turn: they run with the test.
class SubjectManagerTest : public ::testing::Test {
 protected:
  void TearDown() override { testing::settleMainQueue(0); }
};

TEST_F(SubjectManagerTest, FirstLaunchFiltersNothing) {
  auto manager = loadedManager();
  EXPECT_EQ(manager->getFilterTitle(), "全部问题");
  EXPECT_TRUE(manager->getFilterResult().subjects.empty());
  EXPECT_FALSE(manager->getFilterResult().isReward);
  EXPECT_FALSE(manager->getFilterResult().isNoAnswer);
  EXPECT_TRUE(manager->isAllGrade());
  EXPECT_TRUE(manager->isAllCourse());
}

TEST_F(SubjectManagerTest, GradeListIsAllThenEveryCatalogueGradeByItsId) {
  auto manager = loadedManager();
  // "全部" sits at position 0, and the catalogue's grades follow in id order, so the primary grade
  // is at 1 and 高三 at 7.
  EXPECT_EQ(manager->getGradeNames(),
            (std::vector<std::string>{"全部", "小学", "初一", "初二", "初三", "高一", "高二", "高三"}));
  EXPECT_EQ(manager->getCourseNamesWithGradeIndex(1), (std::vector<std::string>{"全部", "语文", "数学", "英语"}));
  // "All grades" offers the courses of the last senior grade.
  EXPECT_EQ(manager->getCourseNamesWithGradeIndex(0).size(), 10u);
  // A grade position past the list still offers "全部", so a list is never empty.
  EXPECT_EQ(manager->getCourseNamesWithGradeIndex(99), (std::vector<std::string>{"全部"}));
}

TEST_F(SubjectManagerTest, TitleAndSubjectsFollowTheSelection) {
  struct Row {
    const char* name;
    std::int64_t grade;
    std::int64_t course;
    std::string title;
    std::vector<std::string> subjects;
  };
  // Positions index the lists above. With grade 0, course 4 indexes the 高三 course list. A single
  // named side gets "问题" appended, and both at 0 give the all title with no subjects.
  const Row rows[] = {
      {"grade and course, without a separator", 3, 2, "初二数学", {"初二数学"}},
      {"a grade alone", 1, 0, "小学问题", {"小学语文", "小学数学", "小学英语"}},
      // The course in every grade that teaches it; the primary grade has no physics.
      {"a course alone", 0, 4, "物理问题", {"初一物理", "初二物理", "初三物理", "高一物理", "高二物理", "高三物理"}},
      {"nothing", 0, 0, "全部问题", {}},
  };
  auto manager = loadedManager();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row sets both positions, so no row depends on the one before.
    manager->setGradeIndex(row.grade, row.course);
    EXPECT_EQ(manager->getFilterTitle(), row.title);
    EXPECT_EQ(pairsOf(manager->getFilterResult().subjects), row.subjects);
  }
}

TEST_F(SubjectManagerTest, SavingWritesTheFilterForTheNextLaunch) {
  auto manager = loadedManager();
  UserFilterResult chosen;
  chosen.isReward = true;
  chosen.gradeIndex = 5;
  chosen.courseInedx = 1;
  manager->saveFilterResult(chosen);
  const Value saved = UserDefaults::standardUserDefaults()->dictionaryForKey("FilterResult");
  EXPECT_EQ(saved, (Value{{"kIsReward", true}, {"IsNoAnswer", false}, {"GradeIndex", 5}, {"CourseInedx", 1}}));
  // Grade position 5 is 高一 and course position 1 is its first course, which gives the one subject
  // 高一语文.
  EXPECT_EQ(pairsOf(manager->getFilterResult().subjects), (std::vector<std::string>{"高一语文"}));
}

TEST_F(SubjectManagerTest, ASavedPositionOutsideTodaysListsReadsAsAll) {
  struct Row {
    const char* name;
    Value saved;
    std::string title;
    std::size_t subjects;
  };
  // Saved positions outside the lists fall back to all. For grade 1 with course 5, only the course
  // falls back, so all three primary subjects remain.
  const Row rows[] = {
      {"grade past the list", {{"GradeIndex", 20}, {"CourseInedx", 3}}, "全部问题", 0},
      {"negative grade", {{"GradeIndex", -1}}, "全部问题", 0},
      {"course past the grade's courses", {{"GradeIndex", 1}, {"CourseInedx", 5}}, "小学问题", 3},
      {"keys missing", Value::object(), "全部问题", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The value is stored before loadedManager, so initData reads it.
    UserDefaults::standardUserDefaults()->setObject(row.saved, "FilterResult");
    auto manager = loadedManager();
    EXPECT_EQ(manager->getFilterTitle(), row.title);
    EXPECT_EQ(manager->getFilterResult().subjects.size(), row.subjects);
  }
}

TEST_F(SubjectManagerTest, PracticeGradesSelectTheirFilterGrade) {
  struct Row {
    std::int64_t practiceGrade;
    std::int64_t filterIndex;
    const char* title;
  };
  // Practice grades 5 and 6 both land on filter position 1, the single primary grade. Grades 7 to
  // 9 land on 2 to 4.
  const Row rows[] = {{5, 1, "小学问题"}, {6, 1, "小学问题"}, {7, 2, "初一问题"}, {8, 3, "初二问题"}, {9, 4, "初三问题"}};
  auto manager = loadedManager();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.practiceGrade);
    // Starting from 初二数学 each time makes the reset of the course position to 0 visible.
    manager->setGradeIndex(3, 2);
    manager->setGradeIndexFromPratice(row.practiceGrade);
    EXPECT_EQ(manager->getFilterResult().gradeIndex, row.filterIndex);
    EXPECT_EQ(manager->getFilterResult().courseInedx, 0);
    EXPECT_EQ(manager->getFilterTitle(), row.title);
  }
}

TEST_F(SubjectManagerTest, CommunityValuesAreStoredByTheEndOfTheTurn) {
  auto manager = loadedManager();
  manager->setCommunitySelectedIndex(3);
  manager->setCommunityBlockId(42);
  // A second reader of the same file sees them once the turn has ended.
  RunLoop::main().drain();
  UserDefaults::waitForWritesForTesting();
  UserDefaults reread(UserDefaults::standardUserDefaults()->path());
  EXPECT_EQ(reread.integerForKey("CommunityFilterResult"), 3);
  EXPECT_EQ(reread.integerForKey("CommunityBlockId"), 42);
  // initSelectedData reloads the community values from storage rather than keeping what was set.
  manager->initSelectedData();
  EXPECT_EQ(manager->getCommunitySelectedIndex(), 3);
  EXPECT_EQ(manager->getCommunityBlockId(), 42);
}

}  // namespace
}  // namespace kelvo
