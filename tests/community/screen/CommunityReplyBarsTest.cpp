// The thread's two bottom bars, typed into as a person does: the jump bar
// with its floor limits, and the reply composer with its floor prefix, its
// length rule, what it sends and how it follows the keyboard.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "capture/model/PhotoSource.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "community/model/CommunityComment.h"
#include "community/screen/CommunityCommentProposeViewController.h"
#include "community/view/CommunityJumpFloorInputView.h"
#include "community/view/CommunityViewsRegistration.h"
#include "kit/KitRegistration.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/NSValue.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIWindow.h"
#include "qa/model/UserTalking.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {
namespace {

using testing::shownToastTexts;

class BarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manual clock is installed before anything registers, so every later timer and animation
    // runs only when the run loop is advanced.
    installManualClock(1.7e9);
    registerKit();
    registerCaptureScreens();
    registerCommunityViews();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    settle();
  }
  void TearDown() override {
    // Five seconds let toasts and animations from the test end before the simulator is reset.
    RunLoop::main().advance(5);
    UIEventSimulator::resetForTesting();
  }
  // Advances the run loop by 0.5 s unless told otherwise.
  static void settle(double seconds = 0.5) { RunLoop::main().advance(seconds); }

  std::shared_ptr<BaseViewController> screen = std::make_shared<BaseViewController>();
  std::shared_ptr<UIWindow> window = UIWindow::create();
};

// ---- The jump bar ----

class JumpScreen : public CommunityJumpFloorInputViewDelegate {
 public:
  // Records each floor handed over by a jump, in order.
  void jumpFloorInputViewJumpToFloor(CommunityJumpFloorInputView&, std::int64_t floor) override {
    jumps.push_back(floor);
  }
  void jumpFloorInputViewDidDisappear(CommunityJumpFloorInputView&) override { ++closed; }
  std::vector<std::int64_t> jumps;
  int closed = 0;
};

class JumpBar : public BarsTest {
 protected:
  // Each call loads a new bar from the nib, places it at y 400 on the screen and shows it; every
  // bar shares one delegate, so jumps and closes add up across bars in a test.
  std::shared_ptr<CommunityJumpFloorInputView> open(std::int64_t maxFloor) {
    auto bar = std::dynamic_pointer_cast<CommunityJumpFloorInputView>(
        loadNibNamed(CommunityJumpFloorInputView::kNibName, nullptr).at(0));
    // The maximum floor and delegate are given before the bar is shown or its background
    // recognizer is attached to the screen's view.
    bar->initWithMaxFloor(maxFloor, delegate);
    bar->setFrame(CGRectMake(0, 400, 320, 49));
    screen->view()->addSubview(bar);
    bar->addBackgroundRecognizer(screen->view());
    bar->show();
    return bar;
  }
  std::shared_ptr<JumpScreen> delegate = std::make_shared<JumpScreen>();
};

TEST_F(JumpBar, TypingKeepsTheNumberWithinTheHighestFloor) {
  struct Row {
    const char* name;
    std::int64_t maxFloor;
    std::vector<std::string> keys;  // typed one after another
    std::vector<std::string> shown;
  };
  // Keys are pasted one after another, each followed by the text shown: the third 9 would make 999
  // and is held at 120, a letter into an empty field shows 0, a letter after 4 is dropped, a
  // number too long for 64 bits is held at 120, and with a maximum of 0 a 5 shows 0.
  const Row rows[] = {
      {"nines up to the limit", 120, {"9", "9", "9"}, {"9", "99", "120"}},
      {"a letter into an empty field", 120, {"a"}, {"0"}},
      {"a letter after a number keeps it", 120, {"4", "x"}, {"4", "4"}},
      {"a paste too long for 64 bits", 120, {"99999999999999999999999999"}, {"120"}},
      {"no valid floor", 0, {"5"}, {"0"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh bar is opened for each row and removed at its end, so rows never share typed text.
    auto bar = open(row.maxFloor);
    EXPECT_EQ(bar->labelMaxFloor->text(), std::to_string(row.maxFloor));
    for (std::size_t i = 0; i < row.keys.size(); ++i) {
      UIEventSimulator::pasteText(bar->textFieldJumpFloorNum, row.keys[i]);
      EXPECT_EQ(bar->textFieldJumpFloorNum->text(), row.shown[i]);
    }
    // Deleting goes through.
    UIEventSimulator::pressDelete(bar->textFieldJumpFloorNum);
    // Deleting shortens the text by one character, so "120" becomes two characters and "0" becomes
    // empty; every shown text is ASCII, so bytes equal characters.
    EXPECT_EQ(bar->textFieldJumpFloorNum->text().size(), row.shown.back().size() - 1);
    bar->removeFromSuperview();
  }
}

TEST_F(JumpBar, TheFloorReadFromTheText) {
  auto bar = open(120);
  struct Row {
    const char* text;
    std::int64_t floor;
  };
  // Empty, zero, negative or trailing-letter text gives -1; surrounding spaces are ignored, so " 7
  // " gives 7; anything above 120, even past 64 bits, gives 120.
  const Row rows[] = {{"", -1},   {"0", -1},     {"-3", -1},  {"12abc", -1}, {"7", 7},
                      {" 7 ", 7}, {"130", 120}, {"120", 120}, {"99999999999999999999999999", 120}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(bar->floorNumFromFloorString(row.text), row.floor);
  }
}

TEST_F(JumpBar, JumpingHandsOverAValidFloorAndToastsAnInvalidOne) {
  auto bar = open(120);
  UIEventSimulator::pasteText(bar->textFieldJumpFloorNum, "35");
  ASSERT_TRUE(UIEventSimulator::tapView(bar->buttonJump));
  // A valid floor reaches the delegate once, and the bar closes and hides.
  EXPECT_EQ(delegate->jumps, std::vector<std::int64_t>{35});
  EXPECT_EQ(delegate->closed, 1);
  EXPECT_TRUE(bar->isHidden());

  bar->show();
  // "a" is turned into 0 on input, so the jump shows the wrong-floor toast, hands over nothing and
  // still closes the bar.
  UIEventSimulator::pasteText(bar->textFieldJumpFloorNum, "a");
  ASSERT_TRUE(UIEventSimulator::tapView(bar->buttonJump));
  settle(0.1);
  EXPECT_EQ(delegate->jumps.size(), 1u);
  EXPECT_EQ(shownToastTexts(), std::vector<std::string>{"请输入正确的楼层"});
  EXPECT_EQ(delegate->closed, 2);

  // No valid floor: the button only closes.
  auto none = open(0);
  UIEventSimulator::pasteText(none->textFieldJumpFloorNum, "3");
  ASSERT_TRUE(UIEventSimulator::tapView(none->buttonJump));
  settle(0.1);
  EXPECT_EQ(delegate->jumps.size(), 1u);
  EXPECT_EQ(delegate->closed, 3);
  EXPECT_EQ(shownToastTexts().size(), 1u);
}

TEST_F(JumpBar, TheBackgroundTapWorksOnlyWhileKeyboardAndBarAreUp) {
  auto bar = open(120);
  auto center = NotificationCenter::defaultCenter();
  // The background recognizer stays disabled until the keyboard has shown, and only while the bar
  // is up.
  EXPECT_FALSE(bar->backgroundRecognizer()->isEnabled());
  center->post(UIKeyboardDidShowNotification);
  EXPECT_TRUE(bar->backgroundRecognizer()->isEnabled());
  center->post(UIKeyboardDidHideNotification);
  EXPECT_FALSE(bar->backgroundRecognizer()->isEnabled());
  ASSERT_TRUE(UIEventSimulator::tapView(bar->buttonClose));
  EXPECT_EQ(delegate->closed, 1);
  center->post(UIKeyboardDidShowNotification);
  // After closing, a keyboard-shown post no longer enables it.
  EXPECT_FALSE(bar->backgroundRecognizer()->isEnabled()) << "the bar is down";
}

// The thread's view carries the reply composer's background tap too, added
// first: a tap on the thread's blank space while the bar types still folds
// the bar's keyboard, and the composer's tap is heard as well.
TEST_F(JumpBar, ATapOnTheThreadFoldsTheKeyboardBesideTheComposersTap) {
  // The tap is keyed by the counter's address and counts each background tap seen by the screen's
  // view.
  int composerTaps = 0;
  auto composerTap = UITapGestureRecognizer::create();
  composerTap->addTarget(static_cast<const void*>(&composerTaps), [&](UIGestureRecognizer&) { ++composerTaps; });
  // The screen's own recognizer is added before open() attaches the bar's, matching the order
  // described above.
  screen->view()->addGestureRecognizer(composerTap);
  auto bar = open(26);
  settle();
  // Opening the bar and settling must have raised the keyboard and enabled the bar's recognizer
  // before the tap.
  ASSERT_TRUE(UIKeyboard::shared()->isVisible());
  ASSERT_TRUE(bar->backgroundRecognizer()->isEnabled());
  // The point (160, 200) lies above the bar at y 400, in the thread's blank space.
  UIEventSimulator::tapAtPoint(window, CGPointMake(160, 200));
  settle();
  EXPECT_FALSE(bar->textFieldJumpFloorNum->isFirstResponder());
  EXPECT_FALSE(UIKeyboard::shared()->isVisible());
  EXPECT_EQ(composerTaps, 1);
}

// ---- The reply composer ----

class Thread : public ProposeContentDelegate {
 public:
  void proposeDidEdited(const std::shared_ptr<UserTalking>& talking) override { sent.push_back(talking); }
  std::vector<std::shared_ptr<UserTalking>> sent;
};

// Builds a comment for one floor; the comment id is derived from the floor, so each floor gets its
// own id.
std::shared_ptr<CommunityComment> floorOf(std::int64_t number) {
  auto c = std::make_shared<CommunityComment>();
  c->setFloorNumber(number);
  c->setCommentID(500 + number);
  return c;
}

class ReplyComposer : public BarsTest {
 protected:
  void SetUp() override {
    BarsTest::SetUp();
    // The content view fills the screen, and its bottom constraint to the screen is given to the
    // composer, which moves that constraint with the keyboard.
    auto content = UIView::create(screen->view()->bounds());
    screen->view()->addSubview(content);
    bottom = NSLayoutConstraint::constraintWithItem(screen->view(), NSLayoutAttribute::Bottom, NSLayoutRelation::Equal,
                                                    content, NSLayoutAttribute::Bottom, 1, 0);
    screen->view()->addConstraint(bottom);
    composer = CommunityCommentProposeViewController::initWithKeyboardChangedConstraint(bottom);
    composer->setDelegate(thread);
    composer->setMaxInputTextCount(300);
    composer->setForQuestionOrAnswer(false);
    screen->addChildViewController(composer);
    auto bar = composer->view();
    content->addSubview(bar);
    // The bar is pinned across the content's full width and to its bottom, so its height
    // constraint grows it upwards.
    content->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat("H:|[bar]|", 0, {}, {{"bar", bar}}));
    content->addConstraint(NSLayoutConstraint::constraintWithItem(content, NSLayoutAttribute::Bottom,
                                                                  NSLayoutRelation::Equal, bar,
                                                                  NSLayoutAttribute::Bottom, 1, 0));
    composer->didMoveToParentViewController(screen);
    composer->setProposeTextViewPlaceHolder("我也说两句~");
    // The appearance transition is run by hand because the composer is added as a child without
    // being presented.
    composer->beginAppearanceTransition(true, false);
    composer->endAppearanceTransition();
    settle();
  }
  // Reads the text view itself, so the placeholder counts as text while it is shown.
  std::string text() const { return composer->proposeTextView()->text(); }
  void focus() {
    composer->proposeTextView()->becomeFirstResponder();
    settle();
  }
  void type(const std::string& t) { UIEventSimulator::typeText(composer->proposeTextView(), t); }
  // Gives "" when no alert is key, so a missing alert fails the comparison instead of crashing.
  static std::string alertTitle() {
    auto alert = KXAlertViewManager::shareManager()->keyAlertView();
    return alert ? alert->titleLabel()->text() : std::string();
  }

  std::shared_ptr<NSLayoutConstraint> bottom;
  std::shared_ptr<Thread> thread = std::make_shared<Thread>();
  std::shared_ptr<CommunityCommentProposeViewController> composer;
};

TEST_F(ReplyComposer, ThePrefixFollowsTheTargetAndItsColonEndsTheReply) {
  composer->setCommentWillReply(floorOf(12));
  EXPECT_EQ(text(), "我也说两句~") << "the placeholder stays until editing begins";
  focus();
  // Focusing replaces the placeholder with the reply prefix for floor 12.
  EXPECT_EQ(text(), "回复12楼：");
  type("你好");
  EXPECT_EQ(text(), "回复12楼：你好");
  // A new target swaps only the prefix and keeps what was typed after it.
  composer->setCommentWillReply(floorOf(3));
  EXPECT_EQ(text(), "回复3楼：你好");
  // Nothing inside the prefix can be edited.
  EXPECT_FALSE(composer->textView(*composer->proposeTextView(), NSMakeRange(1, 0), "x"));
  EXPECT_EQ(text(), "回复3楼：你好");

  composer->setCommentWillReply(floorOf(5));
  // Two deletes remove the two typed characters and leave the prefix for floor 5.
  UIEventSimulator::pressDelete(composer->proposeTextView(), 2);
  EXPECT_EQ(text(), "回复5楼：");
  // Backspacing the "：" empties the text and ends the reply.
  UIEventSimulator::pressDelete(composer->proposeTextView());
  EXPECT_EQ(text(), "");
  EXPECT_EQ(composer->commentWillReply(), nullptr);
}

TEST_F(ReplyComposer, LeavingAnUntouchedPrefixCancelsTheReplyButPickingAPictureDoesNot) {
  composer->setCommentWillReply(floorOf(8));
  focus();
  ASSERT_EQ(text(), "回复8楼：");
  // The picker opens: the text view loses focus, the reply stays.
  ASSERT_TRUE(UIEventSimulator::tapView(composer->cameraButton()));
  settle();
  EXPECT_EQ(text(), "回复8楼：");
  EXPECT_NE(composer->commentWillReply(), nullptr);
  composer->photoManagerDidCancel(*composer->photoManager());
  settle();

  focus();
  // Losing focus with only the prefix typed clears the reply target and brings the placeholder
  // back.
  composer->proposeTextView()->resignFirstResponder();
  settle();
  EXPECT_EQ(composer->commentWillReply(), nullptr);
  EXPECT_EQ(text(), "我也说两句~");
}

TEST_F(ReplyComposer, ThePrefixCountsTowardsTheLimit) {
  composer->setCommentWillReply(floorOf(5));
  focus();
  // The prefix here is five characters, so 5 + 295 = 300 reaches the limit of 300.
  UIEventSimulator::pasteText(composer->proposeTextView(), std::string(295, 'a'));
  EXPECT_EQ(text(), "回复5楼：" + std::string(295, 'a'));
  // One more character would make 301: it is refused, and the alert is answered so it cannot reach
  // later tests.
  type("b");
  EXPECT_EQ(text(), "回复5楼：" + std::string(295, 'a'));
  EXPECT_EQ(alertTitle(), "输入的文字太长了，不要超过300字哦！");
  ASSERT_TRUE(testing::answerAlert(0));
}

TEST_F(ReplyComposer, WhatIsSentLeavesThePrefixOut) {
  struct Row {
    const char* name;
    std::string typed;
    bool picture;
    std::optional<std::string> sent;  // nullopt: nothing sent, the blank alert
  };
  // Rows: text is sent without the prefix; spaces alone send nothing and raise the blank alert;
  // spaces with a picture are sent as empty text with the photo.
  const Row rows[] = {
      {"text", "好的", false, "好的"},
      {"spaces only", "   ", false, std::nullopt},
      {"spaces with a picture", "   ", true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    thread->sent.clear();
    composer->setCommentWillReply(floorOf(5));
    focus();
    type(row.typed);
    if (row.picture) {
      auto photo = std::make_shared<PhotoSource>();
      // A 4 × 4 image gives the composer a photo, so the blank check lets the send through.
      photo->setImage(UIImage::imageWithCGImage(CGImage::create(4, 4, Bytes(64, 200))));
      composer->setProposeImage(photo);
    }
    ASSERT_TRUE(UIEventSimulator::tapView(composer->proposeButton()));
    settle();
    if (row.sent) {
      ASSERT_EQ(thread->sent.size(), 1u);
      EXPECT_EQ(thread->sent[0]->text, *row.sent);
      EXPECT_EQ(thread->sent[0]->photo != nullptr, row.picture);
    } else {
      EXPECT_TRUE(thread->sent.empty());
      EXPECT_EQ(alertTitle(), "你又调皮了,不要只输入空格和换行哟~");
      ASSERT_TRUE(testing::answerAlert(0));
    }
    // Clearing content and reply target between rows keeps one row's text, picture or prefix out
    // of the next.
    composer->resetProposeContent();
    composer->setCommentWillReply(nullptr);
    settle();
  }
}

TEST_F(ReplyComposer, TheBarGrowsToThreeLinesAndTheHostFollowsTheKeyboard) {
  // The bar starts at 49, its one-line height.
  EXPECT_DOUBLE_EQ(composer->constraintHeight()->constant(), 49);
  focus();
  const CGFloat line = composer->proposeTextView()->font().lineHeight();
  type(std::string(60, 'w'));
  EXPECT_GT(composer->constraintHeight()->constant(), 49);
  // Far past three lines: three lines' height, the first in the 49.
  type(std::string(200, 'w'));
  // The height stops at three lines: 49 for the first line plus two line heights, and the bar's
  // frame follows the constraint.
  EXPECT_DOUBLE_EQ(composer->constraintHeight()->constant(), 49 + 2 * line);
  EXPECT_DOUBLE_EQ(composer->view()->frame().size.height, 49 + 2 * line);

  auto center = NotificationCenter::defaultCenter();
  // A keyboard ending at y 264 with height 216 reaches y 480, the screen's bottom, so the bottom
  // constraint is raised by 216.
  const Value keyboard{{UIKeyboardFrameEndUserInfoKey, valueWithCGRect(CGRectMake(0, 264, 320, 216))},
                       {UIKeyboardAnimationDurationUserInfoKey, 0.25},
                       {UIKeyboardAnimationCurveUserInfoKey, 7}};
  center->post(UIKeyboardWillChangeFrameNotification, nullptr, keyboard);
  EXPECT_DOUBLE_EQ(bottom->constant(), 216);
  // A post with only the end frame, with no duration or curve, still moves the constraint: 228 +
  // 252 = 480 gives 252.
  center->post(UIKeyboardWillChangeFrameNotification, nullptr,
               Value{{UIKeyboardFrameEndUserInfoKey, valueWithCGRect(CGRectMake(0, 228, 320, 252))}});
  EXPECT_DOUBLE_EQ(bottom->constant(), 252);
  // The hide notification puts the bar back at the bottom, 0, whatever frame it carries.
  center->post(UIKeyboardWillHideNotification, nullptr, keyboard);
  EXPECT_DOUBLE_EQ(bottom->constant(), 0);
}

}  // namespace
}  // namespace kelvo
