// The post composer's board and grade picker by taps on the manual clock,
// with the built-in boards (3, 1, 4, 2 in page order): rolling down hides
// the composer's keyboard, a board is chosen at once, the study board only
// together with a grade, and a draft's choice comes back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "community/screen/CommunityGradeProvider.h"
#include "community/screen/CommunityPostGradeViewController.h"
#include "community/screen/CommunityScreensRegistration.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIWindow.h"
#include "service/CommunityOverLoopback.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/Reply.h"

namespace kelvo {
namespace {

using testing::Reply;

constexpr std::int64_t kStudyRow = 3;

class CommunityPostGradePicker : public testing::CommunityOverLoopback {
 protected:
  CommunityPostGradePicker() {
    registerShellBase();
    registerCommunityScreens();
    // The board-definition request is always answered with envelope(500), so what these tests
    // expect follows the board order 3, 1, 4, 2 given above, not a served list.
    server.route("GET", "/mobile/forumBlockDefine.json", Reply::json(envelope(500)));
    window->setRootViewController(composer);
    window->makeKeyAndVisible();
    // The picker's view is loaded before its outlets are used, and its button goes onto the
    // composer's view, outside the picker's view, so it can be tapped while the picker's view is
    // hidden.
    picker->loadViewIfNeeded();
    composer->addChildViewController(picker);
    composer->view()->addSubview(picker->view());
    picker->button->setFrame(CGRectMake(60, 100, 200, 34));
    composer->view()->addSubview(picker->button);
    // The picker is attached by hand with no appearance transition, so viewDidAppear is called
    // directly.
    picker->viewDidAppear(false);
    // Each post of the picker's dismiss-keyboard notification is counted; the lambda captures
    // this, so the destructor removes the observer before the fixture is gone.
    keyboardToken = NotificationCenter::defaultCenter()->addObserver(
        CommunityPostGradeViewController::kDismissKeyboardNotification, nullptr,
        [this](const Notification&) { ++keyboardDismissals; });
  }
  ~CommunityPostGradePicker() override {
    NotificationCenter::defaultCenter()->removeObserver(keyboardToken);
    // A second on the manual clock lets pending animations end before the simulator is reset for
    // the next test.
    RunLoop::main().advance(1);
    UIEventSimulator::resetForTesting();
  }

  // Taps the picker's button and waits 0.3 s for the roll-down, then lays out so frames match the
  // new constraint constants.
  void rollDown() {
    ASSERT_TRUE(UIEventSimulator::tapView(picker->button));
    RunLoop::main().advance(0.3);
    picker->view()->layoutIfNeeded();
  }
  // The table is laid out first because cellForRowAtIndexPath gives no cell for a row not yet on
  // screen; an ASSERT failing here leaves only this helper, not the calling test.
  void tapRow(const std::shared_ptr<UITableView>& table, std::int64_t row) {
    table->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
    ASSERT_TRUE(cell) << "row " << row;
    ASSERT_TRUE(UIEventSimulator::tapView(cell));
  }
  // An unset title reads as "", so comparisons never touch an empty optional.
  std::string title() const { return picker->button->titleForState(UIControlStateNormal).value_or(""); }
  // True only while a row is selected and that row is the study board's position.
  bool studyRowSelected() const {
    auto selected = picker->tableViewFirstLevel->indexPathForSelectedRow();
    return selected && selected->row == kStudyRow;
  }

  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<BaseViewController> composer = std::make_shared<BaseViewController>();
  std::shared_ptr<CommunityPostGradeViewController> picker = std::make_shared<CommunityPostGradeViewController>();
  int keyboardDismissals = 0;
  ObserverToken keyboardToken = 0;
};

TEST_F(CommunityPostGradePicker, ABoardIsChosenAtOnceAndThePanelRollsUp) {
  // Before rolling down, the panel is hidden with zero scroll height and a top of 74.
  EXPECT_TRUE(picker->view()->isHidden());
  EXPECT_DOUBLE_EQ(picker->constraintScrollHeight->constant(), 0);
  EXPECT_DOUBLE_EQ(picker->constraintTop->constant(), 74);
  rollDown();
  EXPECT_EQ(keyboardDismissals, 1);
  EXPECT_FALSE(picker->view()->isHidden());
  EXPECT_TRUE(picker->button->isHidden());
  // Four built-in boards at 40 points each: 4 × 40 = 160.
  EXPECT_DOUBLE_EQ(picker->constraintScrollHeight->constant(), 4 * 40);
  EXPECT_DOUBLE_EQ(picker->tableViewFirstLevel->frame().size.height, 4 * 40);
  EXPECT_DOUBLE_EQ(picker->viewBackground->alpha(), 1);

  // Row 1 holds board 1; a board other than the study one leaves the grade at -1.
  tapRow(picker->tableViewFirstLevel, 1);
  EXPECT_EQ(picker->selectedBlockID(), 1);
  EXPECT_EQ(picker->selectedGradeID(), -1);
  EXPECT_EQ(title(), "明星动漫");
  EXPECT_EQ(picker->buttonAfter->titleForState(UIControlStateNormal), std::optional<std::string>("明星动漫"));
  // The chosen row is deselected at once, while the panel still takes 0.3 s to roll up.
  EXPECT_FALSE(picker->tableViewFirstLevel->indexPathForSelectedRow());
  RunLoop::main().advance(0.3);
  EXPECT_TRUE(picker->view()->isHidden());
  EXPECT_FALSE(picker->button->isHidden());
}

TEST_F(CommunityPostGradePicker, TheStudyBoardChoosesNothingUntilAGrade) {
  rollDown();
  // Row 3 holds board 2, the study board: it chooses nothing yet and stays selected while the
  // grade list opens.
  tapRow(picker->tableViewFirstLevel, kStudyRow);
  EXPECT_EQ(picker->selectedBlockID(), -1);
  EXPECT_TRUE(studyRowSelected());
  // After 0.15 s the grade list has faded in and the board list's trailing edge moved in by 10
  // plus its width: with a width of 100 the constant would be -110.
  RunLoop::main().advance(0.15);
  EXPECT_DOUBLE_EQ(picker->viewSecondLevel->alpha(), 1);
  EXPECT_DOUBLE_EQ(picker->constraintFirstLevelTrailingToSuperView->constant(),
                   -10 - picker->viewSecondLevel->frame().size.width);
  // The grade list leaves out position 0 ("全部"): row 0 is grade 1.
  EXPECT_EQ(picker->tableViewSecondLevel->numberOfRowsInSection(0),
            static_cast<std::int64_t>(picker->gradeProvider->allGrades().size()) - 1);
  // Grade row 0 is grade 1, and only now are board 2 and the grade chosen together, with both
  // names in the title.
  tapRow(picker->tableViewSecondLevel, 0);
  EXPECT_EQ(picker->selectedBlockID(), 2);
  EXPECT_EQ(picker->selectedGradeID(), 1);
  EXPECT_EQ(title(), "学习交流 小学");
  EXPECT_FALSE(studyRowSelected());
  // Rolling up also fades the grade list out and puts the trailing constant back to -10.
  RunLoop::main().advance(0.3);
  EXPECT_TRUE(picker->view()->isHidden());
  EXPECT_DOUBLE_EQ(picker->viewSecondLevel->alpha(), 0);
  EXPECT_DOUBLE_EQ(picker->constraintFirstLevelTrailingToSuperView->constant(), -10);

  // Another board afterwards keeps the grade id; the composer sends it only
  // with board 2.
  rollDown();
  EXPECT_EQ(keyboardDismissals, 2);
  // Row 0 holds board 3; the grade id from before is left at 1.
  tapRow(picker->tableViewFirstLevel, 0);
  EXPECT_EQ(picker->selectedBlockID(), 3);
  EXPECT_EQ(picker->selectedGradeID(), 1);
  EXPECT_EQ(title(), "萌图吧");
}

TEST_F(CommunityPostGradePicker, ClosingLetsGoOnlyOfTheChosenBoardsRow) {
  rollDown();
  tapRow(picker->tableViewFirstLevel, kStudyRow);
  // With no board chosen there is no row of the choice to let go; the study
  // row stays until the background is touched.
  ASSERT_TRUE(UIEventSimulator::tapView(picker->buttonAfter));
  // The study row was tapped without choosing a board, so the close button finds no chosen row to
  // deselect and row 3 stays selected.
  EXPECT_TRUE(studyRowSelected());
  RunLoop::main().advance(0.3);
  EXPECT_TRUE(picker->view()->isHidden());
  EXPECT_EQ(picker->selectedBlockID(), -1);

  // Board 4 sits at position 2: its id is no row number, so closing lets
  // go of row 2, never the study board's row 3.
  rollDown();
  // Row 2 holds board 4; after this, closing deselects row 2, so the study row tapped next stays
  // selected.
  tapRow(picker->tableViewFirstLevel, 2);
  ASSERT_EQ(picker->selectedBlockID(), 4);
  RunLoop::main().advance(0.3);
  rollDown();
  tapRow(picker->tableViewFirstLevel, kStudyRow);
  ASSERT_TRUE(UIEventSimulator::tapView(picker->buttonAfter));
  EXPECT_TRUE(studyRowSelected());
  RunLoop::main().advance(0.3);

  rollDown();
  tapRow(picker->tableViewFirstLevel, kStudyRow);
  // The background handler is called directly with viewBackground's first recognizer; unlike the
  // close button it deselects the study row.
  picker->onTapBackground(*picker->viewBackground->gestureRecognizers().at(0));
  EXPECT_FALSE(studyRowSelected());
  RunLoop::main().advance(0.3);
  EXPECT_TRUE(picker->view()->isHidden());
  EXPECT_FALSE(picker->button->isHidden());
}

TEST_F(CommunityPostGradePicker, ADraftsChoiceComesBack) {
  struct Case {
    std::int64_t block, grade;
    const char* title;
  };
  // The cases run in order on one picker: block -1 with grade 0 sets both ids but leaves the
  // previous case's title, and board 4 shows only its name although grade 3 is kept.
  const Case cases[] = {
      {2, 3, "学习交流 初二"},
      {-1, 0, "学习交流 初二"},
      {4, 3, "休闲互动"},
  };
  for (const Case& c : cases) {
    picker->updateButtonTitleWithBlockId(c.block, c.grade);
    EXPECT_EQ(picker->selectedBlockID(), c.block);
    EXPECT_EQ(picker->selectedGradeID(), c.grade);
    EXPECT_EQ(title(), c.title) << c.block;
  }
}

}  // namespace
}  // namespace kelvo
