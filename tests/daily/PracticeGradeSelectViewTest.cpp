// The practice grade drop-down by taps on the manual clock: opening and
// closing with their heights, arrow and button, the choice retitling at
// once and reported after the close, setGrade's range, resetState; and the
// row's pressed colour.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "daily/view/PracticeGradeSelectCell.h"
#include "daily/view/PracticeGradeSelectView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CAAnimation.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

class Choices : public PracticeGradeSelectViewDelegate {
 public:
  void practiceGradeSelectViewSelectedGrade(PracticeGradeSelectView&, std::int64_t grade) override {
    grades.push_back(grade);
  }
  void practiceGradeSelectViewButtonTouched(PracticeGradeSelectView&) override { ++touches; }
  std::vector<std::int64_t> grades;
  int touches = 0;
};

class PracticeGradeDropDown : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_ = installManualClock();
    PracticeGradeSelectView::registerNib();
    view = std::dynamic_pointer_cast<PracticeGradeSelectView>(loadNibNamed(PracticeGradeSelectView::kName, nullptr).at(0));
    view->setFrame(CGRectMake(20, 80, view->frame().size.width, view->frame().size.height));
    window->makeKeyAndVisible();
    window->addSubview(view);
    view->setDelegate(choices);
  }
  void TearDown() override {
    RunLoop::main().advance(10);
    UIEventSimulator::resetForTesting();
  }
  std::string title() const { return view->button->titleForState(UIControlStateNormal).value_or(""); }
  CGFloat height() const { return view->frame().size.height; }
  void open() {
    ASSERT_TRUE(UIEventSimulator::tapView(view->button));
    RunLoop::main().advance(0.3);
    view->tableView->layoutIfNeeded();
  }

  std::shared_ptr<ManualClock> clock_;
  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<PracticeGradeSelectView> view;
  std::shared_ptr<Choices> choices = std::make_shared<Choices>();
};

TEST_F(PracticeGradeDropDown, OpensUnderTheButtonWhichStaysDisabledUntilItCloses) {
  EXPECT_TRUE(view->isRollUp());
  const CGFloat closed = height();
  EXPECT_DOUBLE_EQ(closed, view->button->frame().size.height);
  EXPECT_DOUBLE_EQ(view->tableView->frame().size.height, 0);
  EXPECT_EQ(title(), "请选择年级");

  ASSERT_TRUE(UIEventSimulator::tapView(view->button));
  EXPECT_EQ(choices->touches, 1);
  EXPECT_FALSE(view->isRollUp());
  EXPECT_DOUBLE_EQ(height(), closed + 200);
  EXPECT_DOUBLE_EQ(view->tableView->frame().size.height, 200);
  EXPECT_FALSE(view->button->isEnabled());
  const CGAffineTransform turned = view->imageViewArrow->transform();
  EXPECT_NEAR(turned.a, std::cos(-M_PI), 1e-9);
  EXPECT_NEAR(turned.b, std::sin(-M_PI), 1e-9);
  auto animation = view->layer()->animationForKey("bounds");
  ASSERT_TRUE(animation);
  EXPECT_DOUBLE_EQ(animation->duration(), 0.3);

  // Opening again, or the disabled button, changes nothing.
  view->rollDownAnimated(true);
  EXPECT_DOUBLE_EQ(height(), closed + 200);
  UIEventSimulator::tapView(view->button);
  EXPECT_EQ(choices->touches, 1);

  view->rollUpAnimated(true);
  view->rollUpAnimated(true);
  EXPECT_DOUBLE_EQ(height(), closed);
  EXPECT_TRUE(view->button->isEnabled());
  EXPECT_EQ(view->imageViewArrow->transform(), CGAffineTransformIdentity);
}

TEST_F(PracticeGradeDropDown, AChosenRowRetitlesAtOnceAndReportsAfterTheClose) {
  struct Case {
    std::int64_t row;
    std::int64_t grade;
    const char* name;
  };
  for (const Case& c : {Case{0, 5, "五年级"}, Case{4, 9, "九年级"}}) {
    SCOPED_TRACE(c.name);
    choices->grades.clear();
    open();
    auto cell = view->tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(c.row, 0));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(UIEventSimulator::tapView(cell));
    EXPECT_EQ(title(), c.name);
    EXPECT_TRUE(choices->grades.empty());
    RunLoop::main().advance(0.3);
    EXPECT_EQ(choices->grades, std::vector<std::int64_t>{c.grade});
    EXPECT_TRUE(view->isRollUp());
    EXPECT_TRUE(view->button->isEnabled());
    EXPECT_FALSE(view->tableView->indexPathForSelectedRow());
  }
}

TEST_F(PracticeGradeDropDown, SetGradeTakesOnlyFiveToNine) {
  struct Case {
    std::int64_t grade;
    const char* title;
  };
  const Case cases[] = {{7, "七年级"}, {0, "七年级"}, {4, "七年级"}, {10, "七年级"}, {5, "五年级"}, {9, "九年级"}};
  for (const Case& c : cases) {
    view->setGrade(c.grade);
    EXPECT_EQ(title(), c.title) << c.grade;
  }
}

TEST_F(PracticeGradeDropDown, ResetStateClosesAtOnceWithThePrompt) {
  view->setGrade(8);
  open();
  view->resetState();
  EXPECT_EQ(title(), "请选择年级");
  EXPECT_TRUE(view->isRollUp());
  EXPECT_DOUBLE_EQ(height(), view->button->frame().size.height);
  EXPECT_TRUE(view->button->isEnabled());
  EXPECT_FALSE(view->layer()->animationForKey("bounds"));
}

TEST(PracticeGradeSelectCell, PressedRowsTakeTheLightGrey) {
  auto cell = PracticeGradeSelectCell::create("Grade_Cell");
  EXPECT_EQ(cell->backgroundColor(), UIColor::clearColor());
  cell->setHighlighted(true);
  EXPECT_EQ(cell->backgroundColor(), PracticeGradeSelectCell::highlightColor());
  cell->setHighlighted(false);
  EXPECT_EQ(cell->backgroundColor(), UIColor::clearColor());
  cell->setSelected(true);
  EXPECT_EQ(cell->backgroundColor(), PracticeGradeSelectCell::highlightColor());
  cell->setSelected(false);
  EXPECT_EQ(cell->backgroundColor(), UIColor::clearColor());
}

}  // namespace
}  // namespace kelvo
