/*
 * Tests the question row cell of the hall list. Each case loads a fresh cell from its nib through
 * makeCell, fills it with setCellContentWithViewQuestion or one of the narrower setters, and then
 * checks the subviews' visibility, frames, texts and image addresses. The static pictureKind and
 * getCellHeightWithViewQuestion are checked against the frame an instance gives itself, so the
 * height the table asks for and the cell's own layout must agree. The table-driven cases vary the
 * image mode and the wifi flag. The last test sends a real long press through a key window to a
 * delegate that counts presses.
 */
#include "shell/hall/QuestionListCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/model/User.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIMenuController.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "shell/hall/HallOverLoopback.h"
#include "shell/hall/QuestionListCellDelegate.h"
#include "shell/hall/ViewQuestion.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

// Three lines at the row's width: taller than the 64-point picture.
constexpr const char* kLongText =
    "一个长方形的长是宽的三倍，如果长和宽各增加四厘米，面积就增加一百二十八平方厘米，求原来长方形的面积是多少平方厘米？"
    "请写出解题过程并说明理由。";

// Builds a view row around a type-1 question with id "1", an empty proposer and the given text and
// picture. A set target is what lets the "opened before" case show its picture without wifi.
ViewQuestion row(const std::string& text, const std::string& picture, std::optional<std::string> target = {}) {
  auto q = std::make_shared<UserQuestion>();
  q->questionId = "1";
  q->type = 1;
  q->content = UserTalking::talkingWithText(text, picture);
  q->proposer = std::make_shared<User>();
  ViewQuestion v;
  v.userQuestion = q;
  v.targetUrl = std::move(target);
  return v;
}

// Each test gets cells straight from the nib, plus the screen width that the expected text widths
// are derived from.
class RowTest : public testing::HallOverLoopback {
 protected:
  // Yields null when the nib gives no objects or its first object is not a QuestionListCell, so
  // callers assert before use.
  std::shared_ptr<QuestionListCell> makeCell() {
    const auto objects = loadNibNamed(QuestionListCell::kNibName, nullptr);
    return objects.empty() ? nullptr : std::dynamic_pointer_cast<QuestionListCell>(objects.front());
  }
  // Text widths below follow from this: 84 from the left leaves width - 98, and 10 leaves width -
  // 24, so both keep a 14-point right margin.
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  // A row's picture looked up in the cache before the cache was read gets
  // its answer (none) here.
  void TearDown() override { EXPECT_TRUE(testing::settleMainQueue()); }
};

// The row names give the meaning of the modes used: 0 shows no pictures, 1 shows them on wifi
// only, and 3 always shows them.
TEST_F(RowTest, PictureKindFramesAndHeightsFollowTheImageMode) {
  using Kind = QuestionListCell::PictureKind;
  struct Row {
    const char* name;
    int mode;
    bool wifi;
    ViewQuestion question;
    Kind kind;
    CGFloat textX;  // 0: no text shown
    std::optional<CGFloat> height;
    const char* loadedFrom;  // the shown picture's address; null: none loaded
  };
  const Row rows[] = {
      {"pictures always, picture only", 3, false, row("", "img/a.jpg"), Kind::Shown, 0, 174, "http://img/a.jpg"},
      {"pictures always, address with scheme", 3, false, row("", "http://img/a.jpg"), Kind::Shown, 0, 174,
       "http://img/a_2.jpg"},
      {"wifi only, wifi up", 1, true, row("题", "img/a.jpg"), Kind::Shown, 84, 174, "http://img/a.jpg"},
      {"wifi only, no wifi", 1, false, row("题", "img/a.jpg"), Kind::Placeholder, 84, 174, nullptr},
      {"wifi only, opened before", 1, false, row("题", "img/a.jpg", "http://img/a.jpg"), Kind::Shown, 84, 174,
       "http://img/a.jpg"},
      {"no pictures", 0, true, row("题", "img/a.jpg"), Kind::Placeholder, 84, 174, nullptr},
      {"neither picture nor text", 3, true, row("", ""), Kind::None, 0, 110, nullptr},
      {"text only", 3, true, row("题", ""), Kind::None, 10, std::nullopt, nullptr},
      {"three lines beside a picture", 3, true, row(kLongText, "img/a.jpg"), Kind::Shown, 84, std::nullopt,
       "http://img/a.jpg"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The class-level decision is checked before any cell exists, so a wrong kind shows up apart
    // from layout faults.
    EXPECT_EQ(QuestionListCell::pictureKind(r.question, r.mode, r.wifi), r.kind);
    auto cell = makeCell();
    ASSERT_NE(cell, nullptr);
    // The fill and the height both take the same mode and wifi flag, so the two heights compared
    // next come from identical inputs.
    cell->setCellContentWithViewQuestion(r.question, r.mode, r.wifi);
    const CGFloat classHeight = QuestionListCell::getCellHeightWithViewQuestion(r.question, r.mode, r.wifi);
    // The table's height and the row's own agree.
    EXPECT_DOUBLE_EQ(cell->frame().size.height, classHeight);
    if (r.height) {
      EXPECT_DOUBLE_EQ(classHeight, *r.height);
    }
    // The loaded picture and the placeholder both sit in this box: x 10, y 40, 64 by 64.
    const CGRect picture = CGRectMake(10, 40, 64, 64);
    switch (r.kind) {
      case Kind::Shown:
        EXPECT_FALSE(cell->contentBackground->isHidden());
        EXPECT_TRUE(cell->replaceImageView->isHidden());
        EXPECT_EQ(cell->contentBackground->frame(), picture);
        break;
      case Kind::Placeholder:
        EXPECT_TRUE(cell->contentBackground->isHidden());
        EXPECT_FALSE(cell->replaceImageView->isHidden());
        EXPECT_EQ(cell->replaceImageView->frame(), picture);
        // The placeholder asks for the "_2" form of the bare address in every row that shows one,
        // whatever the mode.
        EXPECT_EQ(cell->replaceImageView->imageURL(), "img/a_2.jpg");
        break;
      case Kind::None:
        EXPECT_TRUE(cell->contentBackground->isHidden());
        EXPECT_TRUE(cell->replaceImageView->isHidden());
        break;
    }
    // A null address means no load is expected, and nothing is checked for it.
    if (r.loadedFrom) {
      EXPECT_EQ(cell->imageContent->imageURL(), r.loadedFrom);
    }
    // 84 is the picture's x of 10, plus its width of 64, plus a 10-point gap. Text with no picture
    // starts at 10.
    if (r.textX > 0) {
      EXPECT_FALSE(cell->labelContent->isHidden());
      EXPECT_DOUBLE_EQ(cell->labelContent->frame().origin.x, r.textX);
      EXPECT_DOUBLE_EQ(cell->labelContent->frame().size.width, r.textX == 84 ? width - 98 : width - 24);
    } else {
      EXPECT_TRUE(cell->labelContent->isHidden());
    }
  }
  // Three lines beside a picture are taller than it: the text decides.
  EXPECT_GT(QuestionListCell::getCellHeightWithViewQuestion(row(kLongText, "img/a.jpg"), 3, true), 174);
}

// The fetched settings set the reward tiers. Rewards up to 10 get the first icon, 11 to 50 the
// second, and above 50 the third, and the rows at 10 and 50 show that both limits are inclusive.
TEST_F(RowTest, OneStatusMarkByPrecedenceAndRewardIconsByLimit) {
  fetchSettings({{"rewardPibbetsStyleConfig", {{"firstLevelMaxRewardNums", 10}, {"secondLevelMaxRewardNums", 50}}}});
  struct Row {
    const char* name;
    std::int64_t type, adopted, reward;
    const char* mark;  // "teacher", "adopted", "reward" or "none"
    const char* icon;
  };
  // Precedence: type 2 beats adoption, adoption beats a reward, and only one mark is visible. The
  // answer count shows only beside the adopted or reward mark.
  const Row rows[] = {
      {"teacher with a reward", 2, 0, 20, "teacher", nullptr},
      {"adopted with a reward", 1, 1, 20, "adopted", nullptr},
      {"reward below the first limit", 1, 0, 1, "reward", "image_pibbets_icon_one22x36"},
      {"reward at the first limit", 1, 0, 10, "reward", "image_pibbets_icon_one22x36"},
      {"reward above the first limit", 1, 0, 11, "reward", "image_pibbets_icon_two32x36"},
      {"reward at the second limit", 1, 0, 50, "reward", "image_pibbets_icon_two32x36"},
      {"reward above the second limit", 1, 0, 51, "reward", "image_pibbets_icon_three32x36"},
      {"nothing", 1, 0, 0, "none", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A fresh cell per row stops a mark left visible by an earlier row from passing.
    auto cell = makeCell();
    UserQuestion q;
    q.type = r.type;
    q.adoptCnt = r.adopted;
    q.pibbetCnt = r.reward;
    cell->setQuestionTip(q);
    const std::string mark = r.mark;
    EXPECT_EQ(!cell->labelTeacher->isHidden(), mark == "teacher");
    EXPECT_EQ(!cell->labelAdopted->isHidden(), mark == "adopted");
    EXPECT_EQ(!cell->labelPibbet->isHidden(), mark == "reward");
    EXPECT_EQ(!cell->labelAnswerNum->isHidden(), mark == "adopted" || mark == "reward");
    if (mark == "teacher") {
      EXPECT_EQ(cell->labelTeacher->text(), "老师已解答");
    }
    if (r.icon) {
      EXPECT_EQ(cell->labelPibbet->text(), std::to_string(r.reward));
      EXPECT_EQ(cell->imagePibbet->image()->name(), r.icon);
      // Both icon sizes end 20 points from the right edge: width - 31 + 11 and width - 36 + 16. On
      // a 375-point screen a reward of 20 gives x 339, width 16, right end 355.
      const bool big = r.reward > 10;
      EXPECT_EQ(cell->imagePibbet->frame(), CGRectMake(width - (big ? 36 : 31), 8, big ? 16 : 11, 18));
      // The amount ends one point before the icon.
      const CGRect amount = cell->labelPibbet->frame();
      EXPECT_DOUBLE_EQ(amount.origin.x + amount.size.width + 1, cell->imagePibbet->frame().origin.x);
    }
  }
}

TEST_F(RowTest, AnswerCountsAndNames) {
  // One cell serves every case, so each setter must overwrite what the previous call left.
  auto cell = makeCell();
  struct Count {
    std::int64_t count;
    const char* text;
  };
  // 99 is the last exact count; 100 and above read "99+". Both answer labels get the same text.
  for (const Count& c : {Count{99, "99回答"}, Count{100, "99+回答"}, Count{0, "0回答"}}) {
    SCOPED_TRACE(c.text);
    cell->setAnswerNumber(c.count);
    EXPECT_EQ(cell->labelAnswerNum->text(), c.text);
    EXPECT_EQ(cell->haveAnswersLabel->text(), c.text);
  }
  struct Name {
    const char* name;
    const char* shown;
    bool avatar;
    CGFloat x;
  };
  // Nine characters fit whole, and a tenth cuts the name to nine plus "...". With an avatar the
  // name starts at 45; without one it starts at 10 and the avatar is hidden.
  const Name names[] = {{"一二三四五六七八九", "一二三四五六七八九", true, 45},
                        {"一二三四五六七八九十", "一二三四五六七八九...", false, 10}};
  for (const Name& n : names) {
    SCOPED_TRACE(n.name);
    UserQuestion q;
    q.proposer = std::make_shared<User>();
    q.proposer->setUsername(n.name);
    cell->setViewFooterData(q, n.avatar);
    EXPECT_EQ(cell->labelUser->text(), n.shown);
    EXPECT_DOUBLE_EQ(cell->labelUser->frame().origin.x, n.x);
    EXPECT_EQ(cell->imageUser->isHidden(), !n.avatar);
  }
}

// A delegate that only counts long presses; the other callbacks do nothing.
class PressLog : public QuestionListCellDelegate {
 public:
  void questionListCellDidLongPress(QuestionListCell&) override { ++presses; }
  void questionListCellTouchUserHead(QuestionListCell&) override {}
  void questionListCell(QuestionListCell&, bool) override {}
  void questionListCellTouchedContentImage(QuestionListCell&, const std::shared_ptr<KXRemixImage>&) override {}
  int presses = 0;
};

// The question text covers most of a row: a long press on it is the row's
// (collecting), not a copy menu over the text.
TEST_F(RowTest, ALongPressOnTheQuestionTextIsTheRows) {
  // The cell must be in a key, visible window for the simulated press to hit-test onto it.
  auto window = UIWindow::create();
  window->makeKeyAndVisible();
  auto cell = makeCell();
  ASSERT_NE(cell, nullptr);
  // Text only at mode 3, so the label fills the row from x 10 and is the view under the press.
  cell->setCellContentWithViewQuestion(row(kLongText, ""), 3, true);
  window->addSubview(cell);
  auto log = std::make_shared<PressLog>();
  cell->setDelegate(log);
  // The point is taken in window coordinates because the simulator delivers the press to the
  // window.
  const CGRect text = cell->labelContent->convertRectToView(cell->labelContent->bounds(), window);
  ASSERT_FALSE(cell->labelContent->isHidden());
  // The press is held for 2.0 seconds at the centre of the text.
  UIEventSimulator::longPress(window, CGPointMake(CGRectGetMidX(text), CGRectGetMidY(text)), 2.0);
  EXPECT_EQ(log->presses, 1);
  // The press must reach the delegate exactly once and open no copy menu.
  EXPECT_FALSE(UIMenuController::sharedMenuController()->isMenuVisible());
  // Clears the simulator's state so later tests start without a pending gesture.
  UIEventSimulator::resetForTesting();
}

}  // namespace
}  // namespace kelvo
