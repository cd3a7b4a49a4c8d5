/*
 * Tests the composer bar: a fixture embeds it as a child of a BaseViewController, sets its frame
 * to the bottom of a key window, and drives it with UIEventSimulator taps and typing on the
 * manually advanced main run loop. Host stands in as the delegate and records what the bar hands
 * over and each fold. SetUp fixes the order the bar needs: clock and registrations first, then the
 * window, then the child bar, its frame and the placeholder. TearDown resigns the keyboard and
 * drops the bar before its window. The tests cover the length limit, deferred growth, send checks,
 * text-change notifications, attaching and deleting a picture, keyboard folding and the audio
 * variant.
 */
#include "photosearch/propose/BaseProposeViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/model/PhotoSource.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/screen/KXImageCropController.h"
#include "account/manager/TipsEventManager.h"
#include "kit/KitRegistration.h"
#include "kit/image/ImagePreView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXAlertViewManager.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIImagePickerController.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIWindow.h"
#include "qa/model/UserTalking.h"
#include "shell/base/BaseViewController.h"
#include "support/SettleEventStore.h"
#include "support/TestSandbox.h"

namespace kelvo {
namespace {

// Set in SetUp after the bar is in its parent. The notification test later replaces it with
// another placeholder.
constexpr const char* kPlaceholder = "写下你的回答";

// Delegate double: each talking the bar hands over is appended to `sent` in order, and each fold
// adds one to `folds`, so tests can compare counts before and after an action.
class Host : public ProposeContentDelegate {
 public:
  void proposeDidEdited(const std::shared_ptr<UserTalking>& talking) override { sent.push_back(talking); }
  void baseProposeViewControllerDidFoldProposeView(BaseProposeViewController&) override { ++folds; }
  std::vector<std::shared_ptr<UserTalking>> sent;
  int folds = 0;
};

// A fresh PhotoSource on each call, so the send test can compare what the host received with the
// attached picture by pointer.
std::shared_ptr<PhotoSource> picture() {
  auto photo = std::make_shared<PhotoSource>();
  photo->setImage(UIImage::imageWithContentsOfFile(testing::fixturePath("quality/page-sharp.png")));
  return photo;
}

class ComposerTest : public ::testing::Test {
 protected:
  // The manual clock is installed before anything schedules work, and kit and capture screens are
  // registered before the nib and its screens are created.
  void SetUp() override {
    installManualClock(1.7e9);
    registerKit();
    registerCaptureScreens();
    screen_ = std::make_shared<BaseViewController>();
    window_ = UIWindow::create();
    window_->setRootViewController(screen_);
    window_->makeKeyAndVisible();
    composer_ = BaseProposeViewController::initWithNibName(BaseProposeViewController::kNibNoAudio);
    composer_->setDelegate(host_);
    composer_->setMaxInputTextCount(300);
    screen_->addChildViewController(composer_);
    auto bar = composer_->view();
    const CGRect area = screen_->view()->bounds();
    // Pins the bar to the bottom edge: y = screen height − bar height. The growth test relies on
    // this bottom staying put.
    bar->setFrame(CGRectMake(0, area.size.height - bar->frame().size.height, area.size.width, bar->frame().size.height));
    screen_->view()->addSubview(bar);
    composer_->didMoveToParentViewController(screen_);
    composer_->setProposeTextViewPlaceHolder(kPlaceholder);
    // Lets layout and the calls the placeholder queued run before a test starts typing.
    settle();
  }
  // The composer goes with its window; its keyboard, toasts and resizing end
  // with the test.
  void TearDown() override {
    UIEventSimulator::resetForTesting();
    composer_->proposeTextView()->resignFirstResponder();
    composer_.reset();
    window_.reset();
    screen_.reset();
    // Waits out a long toast plus three toast animations, so a toast a test raised is gone before
    // the next test.
    testing::settleEventStore(KXToast::kLongVisibleSeconds + 3 * KXToast::kAnimationSeconds);
  }

  // Advances the manual clock by `seconds`, then runs the loop for 0.02 s with a predicate that
  // never holds, so the full slice runs and due work is drained.
  static void settle(double seconds = 0.5) {
    RunLoop::main().advance(seconds);
    RunLoop::main().runUntil([] { return false; }, 0.02);
  }
  static std::shared_ptr<KXAlertView> keyAlert() { return KXAlertViewManager::shareManager()->keyAlertView(); }
  // Returns an empty string when no alert is key. Send rows that expect no alert can then compare
  // with "".
  static std::string alertTitle() { return keyAlert() ? keyAlert()->titleLabel()->text() : std::string(); }
  // Types one character at a time through the simulator, so each character passes the bar's edit
  // checks. The notification test counts three changes for "abc".
  void type(const std::string& text) { UIEventSimulator::typeText(composer_->proposeTextView(), text); }
  void send() { UIEventSimulator::tapView(composer_->proposeButton()); }

  std::shared_ptr<BaseViewController> screen_;
  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<Host> host_ = std::make_shared<Host>();
  std::shared_ptr<BaseProposeViewController> composer_;
};

// Exactly the limit is accepted without an alert. The 301st character is refused, and a one-button
// alert locks the text view until the button is tapped and the loop settles.
TEST_F(ComposerTest, TheCharacterPastTheLimitIsRefusedWithAnAlert) {
  type(std::string(300, 'a'));
  EXPECT_EQ(composer_->proposeText(), std::string(300, 'a'));
  EXPECT_FALSE(keyAlert());
  type("b");
  EXPECT_EQ(composer_->proposeText(), std::string(300, 'a'));
  ASSERT_TRUE(keyAlert());
  EXPECT_EQ(alertTitle(), "输入的文字太长了，不要超过300字哦！");
  ASSERT_EQ(keyAlert()->buttonsAry().size(), 1U);
  EXPECT_EQ(keyAlert()->buttonsAry()[0]->titleForState(UIControlStateNormal), std::string("好吧"));
  EXPECT_FALSE(composer_->proposeTextView()->isEditable());
  UIEventSimulator::tapView(keyAlert()->buttonsAry()[0]);
  settle();
  EXPECT_TRUE(composer_->proposeTextView()->isEditable());
}

// Worked rows at limit 5: "ab\ncd\ne" has five letters and fits; "ab\ncd\nef" has six, so the f is
// dropped; in "abcde\n" the trailing feed would be the sixth, so it is dropped; "abcd\n" is 4+1
// and fits; "abcd\n\n" is kept whole.
TEST_F(ComposerTest, LineFeedsDoNotCountExceptATrailingOneOnce) {
  struct Row {
    const char* name;
    std::uint64_t limit;
    std::string typed;
    std::string kept;
  };
  const std::vector<Row> rows = {
      {"line feeds inside are free", 5, "ab\ncd\ne", "ab\ncd\ne"},
      {"a sixth character is not", 5, "ab\ncd\nef", "ab\ncd\ne"},
      {"a trailing line feed counts as one", 5, "abcde\n", "abcde"},
      {"after four it fits", 5, "abcd\n", "abcd\n"},
      {"and only once", 5, "abcd\n\n", "abcd\n\n"},
      {"UTF-16 units: a CJK character is one", 3, "题目题目", "题目题"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    composer_->setMaxInputTextCount(row.limit);
    // Each row starts from an empty bar under its own limit.
    composer_->resetProposeContent();
    type(row.typed);
    EXPECT_EQ(composer_->proposeText(), row.kept);
    // A refusal leaves an alert. It is dismissed here so the next row starts without a key alert.
    if (auto alert = keyAlert()) {
      alert->dismissWithButtonIndex(0);
      settle();
    }
  }
}

// Growth is deferred: right after ten lines are typed the container keeps its height. Only after
// kResizeDelay is it three text lines rounded plus 32. For example, a 17.9-pt line gives
// round(53.7) + 32 = 86.
TEST_F(ComposerTest, ATenLineTextGrowsTheBarToThreeLinesAfterATenthOfASecond) {
  const CGFloat before = composer_->proposeContainerView()->frame().size.height;
  const CGFloat bottom = CGRectGetMaxY(composer_->view()->frame());
  type("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
  EXPECT_EQ(composer_->proposeContainerView()->frame().size.height, before);
  settle(BaseProposeViewController::kResizeDelay);
  const CGFloat line = composer_->proposeTextView()->font().lineHeight();
  EXPECT_DOUBLE_EQ(composer_->proposeContainerView()->frame().size.height, std::round(3 * line) + 32);
  // It grows upward.
  EXPECT_DOUBLE_EQ(CGRectGetMaxY(composer_->view()->frame()), bottom);
}

// Text is handed over as typed, with no trimming. Blank text with a picture goes out as "". Blank
// text alone and an empty bar each raise their own alert, and nothing is sent.
TEST_F(ComposerTest, SendHandsOverWhatThereIsOrSaysWhatIsMissing) {
  struct Row {
    const char* name;
    std::string typed;
    bool withPicture;
    bool sent;
    std::string text;
    std::string alert;
  };
  const std::vector<Row> rows = {
      {"text", " 2x = 6 \n", false, true, " 2x = 6 \n", ""},
      {"a picture alone", "", true, true, "", ""},
      {"spaces with a picture", "  \n ", true, true, "", ""},
      {"spaces only", "  \n ", false, false, "", "你又调皮了,不要只输入空格和换行哟~"},
      {"nothing", "", false, false, "", "请输入文字或图片。"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clearing `sent` and the bar per row makes the size check of 1 refer to this row alone.
    host_->sent.clear();
    composer_->resetProposeContent();
    if (!row.typed.empty()) type(row.typed);
    auto photo = row.withPicture ? picture() : nullptr;
    if (photo) composer_->setProposeImage(photo);
    send();
    settle();
    if (row.sent) {
      ASSERT_EQ(host_->sent.size(), 1U);
      EXPECT_EQ(host_->sent[0]->text, row.text);
      EXPECT_EQ(host_->sent[0]->photo, photo);
      EXPECT_FALSE(keyAlert());
    } else {
      EXPECT_TRUE(host_->sent.empty());
      EXPECT_EQ(alertTitle(), row.alert);
      // Dismissing the refusal alert lets later rows expect that no alert is key.
      if (keyAlert()) keyAlert()->dismissWithButtonIndex(0);
      settle();
    }
  }
}

// The observer counts one notification per typed character. It is removed before the placeholder
// changes, so only keystrokes are counted.
TEST_F(ComposerTest, EveryKeystrokeIsAnnouncedAndANewPlaceholderDropsTheText) {
  int changes = 0;
  auto token = NotificationCenter::defaultCenter()->addObserver(BaseProposeViewController::kTextChangeNotification,
                                                                nullptr, [&](const Notification&) { ++changes; });
  type("abc");
  EXPECT_EQ(changes, 3);
  NotificationCenter::defaultCenter()->removeObserver(token);
  composer_->setProposeTextViewPlaceHolder("补充问题");
  // After a new placeholder, the text view shows the placeholder while proposeText reports no text
  // at all.
  EXPECT_EQ(composer_->proposeText(), std::nullopt);
  EXPECT_EQ(composer_->proposeTextView()->text(), "补充问题");
}

// The picker is seeded with the fixture file, and the crop screen's guide tip event is saved as
// already recorded before that screen opens.
TEST_F(ComposerTest, APictureFromTheAlbumIsAttachedAndDeleteInTheViewerTakesItOff) {
  UIImagePickerController::resetForTesting();
  UIImagePickerController::setImageFile(testing::fixturePath("quality/page-sharp.png"));
  TipsEventManager::sharedManager()->saveTipsEvent(KXImageCropController::kGuideTipsEvent);
  // The first camera tap, with no picture attached, creates the photo manager, focuses the bar and
  // shows an action sheet. Its button 1 leads to the picker, then the crop screen, whose confirm
  // attaches the picture within up to 10 s of run-loop time.
  ASSERT_TRUE(UIEventSimulator::tapView(composer_->cameraButton()));
  auto manager = composer_->photoManager();
  ASSERT_TRUE(manager);
  EXPECT_TRUE(composer_->isFocus());
  ASSERT_TRUE(manager->actionSheet()->isVisible());
  manager->actionSheet()->tapButtonAtIndex(1);
  settle();
  ASSERT_TRUE(manager->imagePickerController()->pick());
  settle();
  auto crop = std::dynamic_pointer_cast<KXImageCropController>(manager->imagePickerController()->topViewController());
  ASSERT_TRUE(crop);
  ASSERT_TRUE(UIEventSimulator::tapView(crop->buttonConfirm()));
  RunLoop::main().runUntil([&] { return composer_->proposeImage() != nullptr; }, 10);
  settle();
  const auto attached = composer_->proposeImage();
  ASSERT_TRUE(attached);
  // Once attached, the bar loses focus, the camera button shows the attached image and the hint
  // image view appears.
  EXPECT_FALSE(composer_->isFocus());
  EXPECT_EQ(composer_->cameraButton()->imageForState(UIControlStateNormal), attached->image());
  EXPECT_FALSE(composer_->hintProposePhotoImageView()->isHidden());

  // The camera button now opens the viewer; its delete takes the picture off.
  const int foldsBefore = host_->folds;
  // With a picture attached, the camera tap opens an ImagePreView among the screen view's
  // subviews. Its delete removes the picture, restores the button, hides the hint and folds the
  // bar at least once.
  ASSERT_TRUE(UIEventSimulator::tapView(composer_->cameraButton()));
  settle();
  ASSERT_TRUE(ImagePreView::alreadyShow());
  std::shared_ptr<ImagePreView> viewer;
  for (const auto& v : screen_->view()->subviews()) {
    if (auto found = std::dynamic_pointer_cast<ImagePreView>(v)) viewer = found;
  }
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->imagePreViewStyle(), 1);
  viewer->touchDelete(*viewer->buttonDelete);
  settle();
  EXPECT_FALSE(composer_->proposeImage());
  EXPECT_NE(composer_->cameraButton()->imageForState(UIControlStateNormal), attached->image());
  EXPECT_TRUE(composer_->hintProposePhotoImageView()->isHidden());
  EXPECT_GT(host_->folds, foldsBefore);
}

// No fixture: the bar is embedded before any window exists, and the screen view gets the
// background recognizer, which stays disabled while the bar rests.
TEST(ComposerKeyboard, TheBarRisesWithTheKeyboardAndATapOnTheHostFoldsIt) {
  installManualClock(1.7e9);
  registerKit();
  auto host = std::make_shared<Host>();
  auto screen = std::make_shared<BaseViewController>();
  auto composer = BaseProposeViewController::initWithNibName(BaseProposeViewController::kNibNoAudio);
  composer->setDelegate(host);
  composer->setMaxInputTextCount(100);
  // Embedded while the host builds its screen, as hosts do.
  screen->addChildViewController(composer);
  const CGRect area = screen->view()->bounds();
  composer->view()->setFrame(CGRectMake(0, area.size.height - 50, area.size.width, 50));
  screen->view()->addSubview(composer->view());
  composer->didMoveToParentViewController(screen);
  composer->addBackgroundRecognizer(screen->view());
  auto window = UIWindow::create();
  window->setRootViewController(screen);
  window->makeKeyAndVisible();
  RunLoop::main().advance(0.5);
  const CGFloat restingTop = composer->view()->frame().origin.y;
  EXPECT_FALSE(composer->backgroundRecognizer()->isEnabled());

  // Typing focuses the bar. It rises by the unfold offset of 216, and the background recognizer
  // turns on.
  UIEventSimulator::typeText(composer->proposeTextView(), "x");
  RunLoop::main().advance(0.5);
  EXPECT_TRUE(composer->isFocus());
  EXPECT_DOUBLE_EQ(composer->viewUnfoldOffset(), 216);
  EXPECT_DOUBLE_EQ(composer->view()->frame().origin.y, restingTop - 216);
  EXPECT_TRUE(composer->backgroundRecognizer()->isEnabled());

  // A tap at (160, 100) on the host view, above the raised bar, folds it back. Offset, recognizer
  // and focus reset, and the typed text is kept.
  UIEventSimulator::tapAtPoint(screen->view(), CGPointMake(160, 100));
  RunLoop::main().advance(0.5);
  EXPECT_DOUBLE_EQ(composer->view()->frame().origin.y, restingTop);
  EXPECT_DOUBLE_EQ(composer->viewUnfoldOffset(), 0);
  EXPECT_FALSE(composer->backgroundRecognizer()->isEnabled());
  EXPECT_FALSE(composer->isFocus());
  EXPECT_GE(host->folds, 1);
  EXPECT_EQ(composer->proposeText(), "x");
  UIEventSimulator::resetForTesting();
  // The composer goes with its window, and its folding ends with the test.
  window.reset();
  composer.reset();
  screen.reset();
  testing::settleMainQueue();
}

// Only the audio nib has an audio button. Tapping it creates no photo manager and does not focus
// the bar.
TEST_F(ComposerTest, TheVoiceButtonOfTheAudioBarOnlyRefuses) {
  auto voice = BaseProposeViewController::initWithNibName(BaseProposeViewController::kNibAudio);
  screen_->addChildViewController(voice);
  screen_->view()->addSubview(voice->view());
  ASSERT_TRUE(voice->audioButton());
  EXPECT_FALSE(composer_->audioButton());
  ASSERT_TRUE(UIEventSimulator::tapView(voice->audioButton()));
  EXPECT_FALSE(voice->photoManager());
  EXPECT_FALSE(voice->isFocus());
}

}  // namespace
}  // namespace kelvo
