// The question list's filter sheet worked through the screen: taps on its
// buttons and the manual clock for its fades.
#include "shell/filter/FilterViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/KXUMSAgent.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "qa/subject/SubjectManager.h"
#include "shell/ShellRegistration.h"
#include "shell/base/BaseViewController.h"
#include "shell/filter/FilterContentView.h"
#include "shell/filter/FilterHeadItemView.h"
#include "shell/filter/FilterHeadView.h"
#include "shell/filter/FilterSubjectButton.h"
#include "shell/filter/FilterSubjectView.h"
#include "shell/filter/FilterViewControllerDelegate.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

// Records each delegate call as "success" or "cancel", in order, so a test can compare the count
// before and after a confirm or cancel.
class RecordingListScreen : public FilterViewControllerDelegate {
 public:
  void didFilterViewControllerSuccess(const std::shared_ptr<FilterViewController>&) override {
    outcomes.push_back("success");
  }
  void didFilterViewControllerCancel(const std::shared_ptr<FilterViewController>&) override {
    outcomes.push_back("cancel");
  }
  std::vector<std::string> outcomes;
};

// The manual clock makes the sheet's fades run only when RunLoop::main().advance is called.
// initData loads the subject lists and the saved filter before any screen is built.
class FilterSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = installManualClock();
    registerShell();
    SubjectManager::sharedManager()->initData();
  }
  // The saves the sheet queued are written before the test ends.
  void TearDown() override { EXPECT_TRUE(testing::settleMainQueue()); }

  // The list screen in a window with the sheet as its child, as the
  // question list screens hold it.
  void showScreen() {
    // The window takes the main screen's bounds so the sheet lays out at full size and its buttons
    // can be hit.
    window = UIWindow::create(UIScreen::mainScreen()->bounds());
    auto list = std::make_shared<BaseViewController>();
    window->setRootViewController(list);
    window->makeKeyAndVisible();
    sheet = std::make_shared<FilterViewController>();
    sheet->delegate = listener;
    // Child containment in the usual order: add the child, add its view, then call
    // didMoveToParentViewController.
    list->addChildViewController(sheet);
    list->view()->addSubview(sheet->view());
    sheet->didMoveToParentViewController(list);
    RunLoop::main().advance(0.1);
  }
  void openSheet() {
    bool shown = false;
    // The method name is used as it stands. The completion runs only after the fade, so the clock
    // is advanced past kAnimationDuration with a 0.05 margin before checking it.
    sheet->showFitlerView([&] { shown = true; });
    RunLoop::main().advance(FilterViewController::kAnimationDuration + 0.05);
    ASSERT_TRUE(shown);
  }
  void tap(const std::shared_ptr<UIView>& view) {
    // The assertion makes a tap the probe could not deliver fail the test, instead of silently
    // changing nothing.
    ASSERT_TRUE(UIScreenProbe::tapView(view));
    RunLoop::main().advance(0.1);
  }
  // at() throws on an index past the list, so a grade or course missing from the sheet fails the
  // test instead of reading out of bounds.
  void tapGrade(std::size_t index) { tap(sheet->filterContentView->gradeView()->buttons().at(index)); }
  void tapCourse(std::size_t index) { tap(sheet->filterContentView->courseView()->buttons().at(index)); }
  void confirm() {
    tap(sheet->ensureButton);
    // Waits out the closing fade so the delegate call and the saves have run before the test
    // checks them.
    RunLoop::main().advance(FilterViewController::kAnimationDuration + 0.05);
  }
  std::string title() const { return SubjectManager::sharedManager()->getFilterTitle(); }
  // Returns the index field of the last selected button, not its position, or -1 when none is
  // selected. Example: if only the button with index 3 is selected, the result is 3.
  std::int64_t selectedIndex(const std::shared_ptr<FilterSubjectView>& view) const {
    std::int64_t selected = -1;
    for (const auto& button : view->buttons()) {
      if (button->isSelected()) selected = button->index;
    }
    return selected;
  }

  std::shared_ptr<ManualClock> clock;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<FilterViewController> sheet;
  std::shared_ptr<RecordingListScreen> listener = std::make_shared<RecordingListScreen>();
};

TEST_F(FilterSheet, HiddenUntilShownAndThenOffersEveryGradeWithNothingChosen) {
  showScreen();
  EXPECT_EQ(title(), "全部问题");
  // Before it is shown the sheet takes no touches, and its operation view is hidden.
  EXPECT_FALSE(sheet->view()->isUserInteractionEnabled());
  EXPECT_TRUE(sheet->operatonView->isHidden());
  EXPECT_FALSE(sheet->getIsShow());

  openSheet();
  EXPECT_TRUE(sheet->getIsShow());
  EXPECT_TRUE(sheet->view()->isUserInteractionEnabled());
  // Once opened, the backdrop fades to 0.7 and the grade list starts with 全部 and ends with 高三,
  // eight buttons in all.
  EXPECT_DOUBLE_EQ(sheet->alphaView->alpha(), 0.7);
  const auto& grades = sheet->filterContentView->gradeView()->buttons();
  ASSERT_EQ(grades.size(), 8u);
  EXPECT_EQ(grades[0]->currentTitle(), "全部");
  EXPECT_EQ(grades[7]->currentTitle(), "高三");
  EXPECT_EQ(selectedIndex(sheet->filterContentView->gradeView()), 0);
  EXPECT_EQ(selectedIndex(sheet->filterContentView->courseView()), 0);
  EXPECT_FALSE(sheet->filterContentView->headView()->getIsSelected(FilterHeadView::kRewardType));
}

TEST_F(FilterSheet, ConfirmingChoicesSavesThemLogsTheTogglesAndTellsTheList) {
  struct Tap {
    bool grade;  // else a course
    std::size_t index;
  };
  struct Row {
    const char* name;
    std::vector<Tap> taps;
    bool reward;
    std::int64_t savedGrade;
    std::int64_t savedCourse;
    std::string title;
    std::vector<std::string> events;
  };
  // Saved grade and course are button indexes. Exactly two events are logged per confirm, each
  // with a label equal to its id. Only the row that taps reward saves kIsReward as true.
  const Row rows[] = {
      {"grade then course", {{true, 3}, {false, 2}}, false, 3, 2, "初二数学", {"1217", "1215"}},
      {"course alone", {{false, 4}}, true, 0, 4, "物理问题", {"1216", "1215"}},
      // The primary grade has three courses: physics is gone.
      {"a grade with fewer courses resets the course", {{true, 7}, {false, 4}, {true, 1}}, false, 1, 0, "小学问题",
       {"1217", "1215"}},
  };
  showScreen();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Saving an empty result resets the filter, so each row starts from nothing chosen on the same
    // sheet.
    SubjectManager::sharedManager()->saveFilterResult(UserFilterResult());
    openSheet();
    for (const Tap& step : row.taps) {
      if (step.grade) {
        tapGrade(step.index);
      } else {
        tapCourse(step.index);
      }
    }
    if (row.reward) tap(sheet->filterContentView->headView()->rewardItem()->button());
    // The counts are taken just before confirming, so only what the confirm adds is checked.
    const std::size_t eventsBefore = KXUMSAgent::getInstance()->events().size();
    const std::size_t outcomesBefore = listener->outcomes.size();
    confirm();

    EXPECT_EQ(title(), row.title);
    ASSERT_EQ(listener->outcomes.size(), outcomesBefore + 1);
    EXPECT_EQ(listener->outcomes.back(), "success");
    EXPECT_FALSE(sheet->getIsShow());
    EXPECT_TRUE(sheet->operatonView->isHidden());
    const auto& events = KXUMSAgent::getInstance()->events();
    ASSERT_EQ(events.size(), eventsBefore + 2);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(events[eventsBefore + i].eventId, row.events[i]);
      EXPECT_EQ(events[eventsBefore + i].label, row.events[i]);
    }
    const Value saved = UserDefaults::standardUserDefaults()->dictionaryForKey("FilterResult");
    EXPECT_EQ(saved["kIsReward"], row.reward);
    EXPECT_EQ(saved["GradeIndex"], row.savedGrade);
    // The key is spelled as the saved dictionary stores it.
    EXPECT_EQ(saved["CourseInedx"], row.savedCourse);
  }
}

TEST_F(FilterSheet, ConfirmingWithoutChangesStillWritesTheFilter) {
  showScreen();
  openSheet();
  // No filter has been saved yet, so the write that follows can only come from the confirm.
  ASSERT_FALSE(UserDefaults::standardUserDefaults()->hasObjectForKey("FilterResult"));
  confirm();
  EXPECT_TRUE(UserDefaults::standardUserDefaults()->hasObjectForKey("FilterResult"));
  EXPECT_EQ(title(), "全部问题");
}

TEST_F(FilterSheet, CancelKeepsTheSavedFilterAndTheNextShowingStartsFromIt) {
  // Grade 3 and course 2 are saved before the sheet is built, so it opens on them.
  SubjectManager::sharedManager()->setGradeIndex(3, 2);
  showScreen();
  openSheet();
  EXPECT_EQ(selectedIndex(sheet->filterContentView->gradeView()), 3);
  EXPECT_EQ(selectedIndex(sheet->filterContentView->courseView()), 2);
  tapGrade(5);
  tap(sheet->filterContentView->headView()->noAnswerItem()->button());
  tap(sheet->cancelButton);
  RunLoop::main().advance(FilterViewController::kAnimationDuration + 0.05);

  // Cancel reports once. The grade change and the no-answer toggle are dropped, and the saved
  // title stays 初二数学.
  ASSERT_EQ(listener->outcomes, (std::vector<std::string>{"cancel"}));
  EXPECT_EQ(title(), "初二数学");
  EXPECT_FALSE(SubjectManager::sharedManager()->getFilterResult().isNoAnswer);
  openSheet();
  EXPECT_EQ(selectedIndex(sheet->filterContentView->gradeView()), 3);
  EXPECT_FALSE(sheet->filterContentView->headView()->getIsSelected(FilterHeadView::kNoAnswerType));
}

TEST_F(FilterSheet, AGradeWithFewerCoursesShowsItsOwnCoursesWithAllChosen) {
  showScreen();
  openSheet();
  tapGrade(7);
  // Grade 7 offers at least five courses; grade 1 offers four, ending with 英语, so the course
  // choice falls back to index 0.
  tapCourse(4);
  EXPECT_EQ(selectedIndex(sheet->filterContentView->courseView()), 4);
  tapGrade(1);
  const auto& courses = sheet->filterContentView->courseView()->buttons();
  ASSERT_EQ(courses.size(), 4u);
  EXPECT_EQ(courses[3]->currentTitle(), "英语");
  EXPECT_EQ(selectedIndex(sheet->filterContentView->courseView()), 0);
}

TEST_F(FilterSheet, TappingASelectedButtonKeepsItSelected) {
  showScreen();
  openSheet();
  tapGrade(2);
  // A second tap on the same grade does not deselect it.
  tapGrade(2);
  EXPECT_EQ(selectedIndex(sheet->filterContentView->gradeView()), 2);
}

TEST_F(FilterSheet, PracticeGradeSevenSelectsTheFirstJuniorGrade) {
  // Practice grade 7 maps to grade button 2, titled 初一, and the filter title follows it.
  SubjectManager::sharedManager()->setGradeIndexFromPratice(7);
  showScreen();
  openSheet();
  const auto grade = selectedIndex(sheet->filterContentView->gradeView());
  ASSERT_EQ(grade, 2);
  EXPECT_EQ(sheet->filterContentView->gradeView()->buttons()[2]->currentTitle(), "初一");
  EXPECT_EQ(title(), "初一问题");
}

TEST_F(FilterSheet, ASavedPositionOutsideTheListsShowsAsAll) {
  // Grade 30 and course 9 are past both lists. initData runs again so it reads this saved
  // dictionary, and both lists then show index 0 with the title for everything.
  UserDefaults::standardUserDefaults()->setObject(Value{{"GradeIndex", 30}, {"CourseInedx", 9}}, "FilterResult");
  SubjectManager::sharedManager()->initData();
  showScreen();
  openSheet();
  EXPECT_EQ(selectedIndex(sheet->filterContentView->gradeView()), 0);
  EXPECT_EQ(selectedIndex(sheet->filterContentView->courseView()), 0);
  EXPECT_EQ(title(), "全部问题");
}

}  // namespace
}  // namespace kelvo
