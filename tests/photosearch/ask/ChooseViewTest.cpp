// The grade and subject picker over a screen, driven by taps and the manual
// clock, with the bundle's catalogue (grades 小学, 初一, 初二, 初三, 高一, 高二,
// 高三 for ids 1 to 7).
#include "photosearch/ask/ChooseView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UIViewController.h"
#include "platform/uikit/UIWindow.h"
#include "qa/subject/Subject.h"
#include "qa/subject/SubjectService.h"

namespace kelvo {
namespace {

// Plays both the screen the picker is shown over and its delegate: `answers` decides whether the
// picker sees the callback as implemented, and `picked` keeps every subject the picker passes
// back, in order.
class Host : public UIViewController, public ChooseViewDelegate {
 public:
  // When this returns false, the picker is expected to call no chooseView and to stay open, as the
  // test on the missing callback checks.
  bool respondsToChooseViewWithSubject() const override { return answers; }
  void chooseView(ChooseView&, const std::shared_ptr<Subject>& subject) override { picked.push_back(subject); }
  bool answers = true;
  std::vector<std::shared_ptr<Subject>> picked;
};

class ChooseViewOverAScreen : public ::testing::Test {
 protected:
  // The manual clock goes in first, so the timed steps of showing and closing run only when settle
  // advances it; the host is made root of a key window so the picker has a view to go into, and
  // the delegate is set before setViewData.
  void SetUp() override {
    installManualClock();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    picker->setDelegate(host);
    picker->setViewData();
  }
  // Clears the event simulator's state so one test's taps cannot reach the next.
  void TearDown() override { UIEventSimulator::resetForTesting(); }
  // One second of manual-clock time, enough for the show and close steps the tests check after it.
  static void settle() { RunLoop::main().advance(1); }

  // Reads each row of section 0 through the table's data source rather than its visible cells, so
  // every row's title is seen whether or not it is on screen.
  std::vector<std::string> shownCourses() {
    std::vector<std::string> names;
    const auto& table = picker->myTableView();
    for (std::int64_t row = 0; row < table->dataSource()->tableViewNumberOfRowsInSection(*table, 0); ++row) {
      names.push_back(table->dataSource()
                          ->tableViewCellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(row, 0))
                          ->textLabel()
                          ->text());
    }
    return names;
  }
  // The catalogue's own course list for a grade and school, the order the table is expected to
  // show.
  static std::vector<std::string> catalogueCourses(const std::string& grade, const std::string& school) {
    std::vector<std::string> names;
    for (const auto& subject : *SubjectService::getInstance()->getSubjectsWithGrade(grade, school)) {
      names.push_back(subject->courseName);
    }
    return names;
  }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<Host> host = std::make_shared<Host>();
  std::shared_ptr<ChooseView> picker = ChooseView::create();
};

// Grade buttons are tagged 1000 plus their index, so tags 1000 to 1006 carry 小学 to 高三 in catalogue
// order.
TEST_F(ChooseViewOverAScreen, GradeButtonsCarryTheCatalogueNamesInOrder) {
  const std::vector<std::string> names = {"小学", "初一", "初二", "初三", "高一", "高二", "高三"};
  for (int i = 0; i < ChooseView::kGradeCount; ++i) {
    ASSERT_TRUE(picker->gradeButton(1000 + i));
    EXPECT_EQ(picker->gradeButton(1000 + i)->currentTitle(), names[i]);
  }
}

// chooseTag is 999 when no grade is chosen, else 1000 plus the grade index. A subject of grade 3
// gives tag 1002 and a marker at y 80 (40 per step past 1000); grade 9 has no button, so the tag
// stays 999 and the course list stays hidden.
TEST_F(ChooseViewOverAScreen, OpensOnTheForwardSubjectsGradeWhenItHasAButton) {
  struct Row {
    const char* name;
    std::shared_ptr<Subject> forward;
    std::int64_t chooseTag;
    bool listShown;
    CGFloat markerY;
  };
  const std::vector<Row> rows = {
      {"no forward subject", nullptr, 999, false, 0},
      {"forward subject of grade 3", SubjectService::getInstance()->getSubject(2, 3), 1002, true, 80},
      // A grade the buttons do not reach: the grade buttons alone.
      {"forward subject of grade 9", Subject::subjectWithCourseId(1, "数学", 9, "高四"), 999, false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    picker->setForwardSubject(row.forward);
    picker->showWithSubject(nullptr);
    settle();
    EXPECT_EQ(picker->superview(), host->view());
    EXPECT_EQ(picker->titleButton()->currentTitle(), "请选择年级和学科");
    EXPECT_DOUBLE_EQ(picker->alphaView()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(picker->firstChooseView()->alpha(), 1);
    EXPECT_EQ(picker->chooseTag(), row.chooseTag);
    EXPECT_EQ(!picker->coursesView()->isHidden(), row.listShown);
    if (row.listShown) {
      EXPECT_EQ(picker->greenBar()->frame().origin.y, row.markerY);
      EXPECT_EQ(shownCourses(), catalogueCourses("初二", "初中"));
    }
    // back() closes the picker and resets the tag to 999, so each row starts with nothing chosen.
    picker->back();
    settle();
    EXPECT_EQ(picker->superview(), nullptr);
    EXPECT_EQ(picker->chooseTag(), 999);
  }
}

// Tag 1004 puts the marker at y 160 and 1001 at y 40, again 40 per step past 1000.
TEST_F(ChooseViewOverAScreen, TheChosenGradeTappedAgainChangesNothingAnotherMovesTheMarker) {
  picker->showWithSubject(nullptr);
  settle();
  ASSERT_TRUE(UIScreenProbe::tapView(picker->gradeButton(1004)));
  settle();
  EXPECT_EQ(picker->chooseTag(), 1004);
  EXPECT_EQ(picker->greenBar()->frame().origin.y, 160);
  EXPECT_EQ(shownCourses(), catalogueCourses("高一", "高中"));

  ASSERT_TRUE(UIScreenProbe::tapView(picker->gradeButton(1004)));
  settle();
  EXPECT_EQ(picker->chooseTag(), 1004);
  EXPECT_EQ(picker->greenBar()->frame().origin.y, 160);

  ASSERT_TRUE(UIScreenProbe::tapView(picker->gradeButton(1001)));
  settle();
  EXPECT_EQ(picker->chooseTag(), 1001);
  EXPECT_EQ(picker->greenBar()->frame().origin.y, 40);
  EXPECT_EQ(shownCourses(), catalogueCourses("初一", "初中"));
  // The grade left behind loses its background colour entirely rather than getting another one.
  EXPECT_FALSE(picker->gradeButton(1004)->backgroundColor().has_value());
}

TEST_F(ChooseViewOverAScreen, PickingASubjectTellsTheDelegateAndCloses) {
  picker->showWithSubject(nullptr);
  settle();
  ASSERT_TRUE(UIScreenProbe::tapView(picker->gradeButton(1002)));
  settle();
  // Row 1 must exist before it is tapped.
  ASSERT_GE(shownCourses().size(), 2u);
  // The row is tapped where it shows, through the whole picker's recogniser.
  auto row = picker->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
  ASSERT_TRUE(row);
  ASSERT_TRUE(UIScreenProbe::tapView(row));
  settle();
  ASSERT_EQ(host->picked.size(), 1u);
  // Row 1 under 初二 is course 2 of grade 3; the pick also becomes the forward subject, and the
  // title reads the grade, a space and the course name.
  EXPECT_EQ(host->picked[0]->gradeId, 3);
  EXPECT_EQ(host->picked[0]->courseId, 2);
  EXPECT_EQ(picker->forwardSubject(), host->picked[0]);
  EXPECT_EQ(picker->titleButton()->currentTitle(), "初二 " + host->picked[0]->courseName);
  EXPECT_EQ(picker->superview(), nullptr);
}

// With the callback missing, the tap still records the chosen subject as the forward subject, but
// nothing is reported and the panel stays over the host.
TEST_F(ChooseViewOverAScreen, ADelegateWithoutTheCallbackLeavesThePanelOpen) {
  host->answers = false;
  picker->showWithSubject(nullptr);
  settle();
  ASSERT_TRUE(UIScreenProbe::tapView(picker->gradeButton(1000)));
  settle();
  ASSERT_TRUE(UIScreenProbe::tapView(picker->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))));
  settle();
  EXPECT_TRUE(host->picked.empty());
  EXPECT_EQ(picker->superview(), host->view());
  ASSERT_TRUE(picker->forwardSubject());
  EXPECT_EQ(picker->forwardSubject()->gradeId, 1);
}

// Points are in screen coordinates; the title at (40, 40) and the panel at (300, 100) keep it
// open, a point below the panel closes it, and back() after each row resets either way.
TEST_F(ChooseViewOverAScreen, ATapOutsideThePanelClosesItOnTheTitleItDoesNot) {
  struct Row {
    const char* name;
    CGPoint point;
    bool closes;
  };
  const std::vector<Row> rows = {
      {"on the title", CGPointMake(40, 40), false},
      {"on the panel", CGPointMake(300, 100), false},
      {"below the panel", CGPointMake(160, 500), true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    picker->showWithSubject(nullptr);
    settle();
    UIScreenProbe::tapAtScreenPoint(row.point);
    settle();
    EXPECT_EQ(picker->superview() == nullptr, row.closes);
    picker->back();
    settle();
  }
}

}  // namespace
}  // namespace kelvo
