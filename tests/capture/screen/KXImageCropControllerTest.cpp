/*
 * Drives KXImageCropController through a real window on the main run loop with a manual clock
 * installed. It checks button, crop-view and tip layout, how the status bar is restored after
 * confirm or cancel, delegate calls and the analytics event, landscape turns, the initial photo
 * rotation, the once-per-installation guide and the drawn dimming. The fixture's show() builds
 * each screen with the same photo and the shared Recorder as delegate, then lets 0.3 s pass so
 * appearance work is done before assertions. TearDown clears simulated events and alerts before it
 * lets the window go.
 */
#include "capture/screen/KXImageCropController.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "account/manager/TipsEventManager.h"
#include "analytics/KXUMSAgent.h"
#include "capture/crop/KXImageCropView.h"
#include "capture/screen/CaptureScreensRegistration.h"
#include "capture/screen/KXImageCropUserGuideController.h"
#include "capture/video/FullScreenMoviePlayer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "support/SettleEventStore.h"
#include "support/CloseAlerts.h"

namespace kelvo {
namespace {

std::shared_ptr<UIImage> photo() {
  UIGraphicsBeginImageContextWithOptions({400, 300}, true, 1);
  UIGraphicsGetCurrentContext()->setFillColor({0.9, 0.9, 0.8, 1});
  UIGraphicsGetCurrentContext()->fillRect(CGRectMake(0, 0, 400, 300));
  UIGraphicsGetCurrentContext()->setFillColor({0.1, 0.1, 0.1, 1});
  UIGraphicsGetCurrentContext()->fillRect(CGRectMake(60, 120, 280, 12));
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image;
}

// Records what the screen tells it.
class Recorder : public KXImageCropControllerDelegate {
 public:
  // The image and the rect go into parallel vectors, so index i of each belongs to the same result
  // call.
  void imageCropController(KXImageCropController&, const std::shared_ptr<UIImage>& image, CGRect rect) override {
    calls.push_back("cropped");
    images.push_back(image);
    rects.push_back(rect);
  }
  void imageCropControllerDidCancel(KXImageCropController&) override { calls.push_back("cancel"); }
  void imageCropControllerWillCropImage(KXImageCropController&) override {
    calls.push_back("will crop");
    // The status bar is sampled at "will crop", so a test can check it was already restored before
    // the delegate hears of the cut.
    statusBarHiddenWhenTold = UIApplication::sharedApplication()->isStatusBarHidden();
  }
  void imageCropControllerDidCropImage(KXImageCropController&) override { calls.push_back("did crop"); }

  std::vector<std::string> calls;
  std::vector<std::shared_ptr<UIImage>> images;
  std::vector<CGRect> rects;
  bool statusBarHiddenWhenTold = false;
};

// Knows only the screen's plain "finished" call.
class FinishOnly : public KXImageCropControllerDelegate {
 public:
  // Overrides only the plain "finished" call, so it shows what reaches a delegate that lacks the
  // result callback.
  void imageCropControllerDidCropImage(KXImageCropController&) override { ++finished; }
  int finished = 0;
};

class CropScreenTest : public ::testing::Test {
 protected:
  // The clock is installed before any screen exists, so every later advance and runUntil uses it.
  void SetUp() override {
    installManualClock();
    registerCaptureScreens();
  }
  // The screen goes with its window, and its saves and animations end with
  // the test.
  void TearDown() override {
    UIEventSimulator::resetForTesting();
    testing::closeOpenAlerts();
    // The window is the only thing holding the screen here. Resetting it after alerts and
    // simulated events are cleared leaves nothing pointing at a released screen.
    window_.reset();
    testing::settleEventStore();
  }

  // A screen for `forQuestion`, shown in a window of its own.
  std::shared_ptr<KXImageCropController> show(bool forQuestion = false,
                                              std::function<void(KXImageCropController&)> setUp = nullptr) {
    auto screen = KXImageCropController::create();
    screen->setImage(photo());
    screen->setDelegate(recorder_);
    screen->setForQuestionOrAnswer(forQuestion);
    // The callback runs after the image, delegate and question flag are set but before the screen
    // enters a window. Setters that must precede loading, such as the tip text, orientation and
    // status-bar choice, therefore take effect at load.
    if (setUp) setUp(*screen);
    window_ = UIWindow::create();
    window_->setRootViewController(screen);
    window_->makeKeyAndVisible();
    RunLoop::main().advance(0.3);
    return screen;
  }

  // Runs the loop until the delegate has heard a result (the cut runs on a
  // global queue), then a little more for any second one.
  void settleCrop(const std::function<bool()>& done) {
    // Gives the asynchronous cut up to 10 seconds to report.
    RunLoop::main().runUntil(done, 10);
    // The predicate is never true, so this just runs the loop for 0.2 s. A late second delegate
    // call would show up in the recorded calls.
    RunLoop::main().runUntil([] { return false; }, 0.2);
  }

  // show() hands over whatever recorder_ holds at that moment, so a test that swaps it must do so
  // before calling show().
  std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
  std::shared_ptr<UIWindow> window_;
};

TEST_F(CropScreenTest, LaysOutTheButtonsAndTheCropViewOverTheScreen) {
  auto screen = show();
  const CGSize size = UIScreen::mainScreen()->bounds().size;
  // Both buttons are 44 × 44 and sit 10 pt above the bottom (height − 54 + 44). Confirm ends 40 pt
  // from the right edge (width − 84 + 44) and cancel starts 40 pt from the left. The crop view
  // leaves the bottom 20 pt free.
  EXPECT_EQ(screen->buttonConfirm()->frame(), CGRectMake(size.width - 84, size.height - 54, 44, 44));
  EXPECT_EQ(screen->buttonCancel()->frame(), CGRectMake(40, size.height - 54, 44, 44));
  EXPECT_EQ(screen->cropView()->frame(), CGRectMake(0, 0, size.width, size.height - 20));
  EXPECT_EQ(screen->cropView()->image(), screen->image());
}

TEST_F(CropScreenTest, TheTipBoxAppearsOnlyWithAText) {
  struct Row {
    const char* name;
    std::string text;
    bool shown;
  };
  const Row rows[] = {{"no text", "", false}, {"a text", "请只框选一道题", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto screen = show(false, [&](KXImageCropController& s) { s.setEditTipsText(row.text); });
    EXPECT_EQ(!screen->viewHint()->isHidden(), row.shown);
    // With an empty text the label is never created, not just hidden.
    EXPECT_EQ(screen->labelHint() != nullptr, row.shown);
    EXPECT_FALSE(screen->viewHint()->isUserInteractionEnabled());
    if (row.shown) {
      EXPECT_EQ(screen->labelHint()->text(), row.text);
      // The box that holds the label is placed at (60, 255), 200 × 45.
      EXPECT_EQ(screen->labelHint()->superview()->frame(), CGRectMake(60, 255, 200, 45));
    }
  }
}

TEST_F(CropScreenTest, TheStatusBarIsAsTheScreenFoundItAfterConfirmOrCancel) {
  struct Row {
    const char* name;
    bool hiddenBefore;
    bool confirm;
  };
  const Row rows[] = {
      {"shown, confirm", false, true},
      {"shown, cancel", false, false},
      {"hidden, confirm", true, true},
      {"hidden, cancel", true, false},
  };
  auto application = UIApplication::sharedApplication();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh recorder per row keeps statusBarHiddenWhenTold from carrying over between rows.
    recorder_ = std::make_shared<Recorder>();
    application->setStatusBarHidden(row.hiddenBefore, UIStatusBarAnimation::None);
    auto screen = show();
    // Whatever the state before, the screen hides the status bar while it is shown.
    EXPECT_TRUE(application->isStatusBarHidden());
    UIEventSimulator::tapView(row.confirm ? screen->buttonConfirm() : screen->buttonCancel());
    // No run-loop turn is needed: the state is restored as part of the tap.
    EXPECT_EQ(application->isStatusBarHidden(), row.hiddenBefore);
    if (row.confirm) {
      EXPECT_EQ(recorder_->statusBarHiddenWhenTold, row.hiddenBefore);
    }
  }
}

TEST_F(CropScreenTest, AStateSetByThePhotoManagerWinsOverTheOneFound) {
  auto application = UIApplication::sharedApplication();
  application->setStatusBarHidden(false, UIStatusBarAnimation::None);
  // The flag is set before load, and it leaves the bar hidden after cancel even though the screen
  // found it shown.
  auto screen = show(false, [](KXImageCropController& s) { s.setNeedHidingStatusBar(true); });
  UIEventSimulator::tapView(screen->buttonCancel());
  EXPECT_TRUE(application->isStatusBarHidden());
}

TEST_F(CropScreenTest, CancelIsLoggedAndTold) {
  auto screen = show();
  UIEventSimulator::tapView(screen->buttonCancel());
  EXPECT_EQ(recorder_->calls, std::vector<std::string>{"cancel"});
  const auto& events = KXUMSAgent::getInstance()->events();
  ASSERT_FALSE(events.empty());
  // Cancel logs one event whose id and label are both "5304".
  EXPECT_EQ(events.back().eventId, "5304");
  EXPECT_EQ(events.back().label, "5304");
}

TEST_F(CropScreenTest, ADoubleConfirmGivesOneResult) {
  auto screen = show();
  UIEventSimulator::tapView(screen->buttonConfirm());
  UIEventSimulator::tapView(screen->buttonConfirm());
  // Only the first confirm counts, and a cancel tapped after it is neither reported nor logged as
  // a call. "did crop" is also absent because Recorder has the result callback.
  UIEventSimulator::tapView(screen->buttonCancel());
  settleCrop([&] { return !recorder_->images.empty(); });
  EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"will crop", "cropped"}));
  ASSERT_EQ(recorder_->images.size(), 1U);
  ASSERT_TRUE(recorder_->images[0]);
  // The rect handed to the delegate is the crop view's rectangle in points, not in photo pixels.
  EXPECT_EQ(recorder_->rects[0], screen->cropView()->cropRect());
  // 400 × 300 fitted 320 wide: 1.25 photo pixels per point (the cut grows
  // to whole pixels).
  EXPECT_NEAR(static_cast<double>(recorder_->images[0]->CGImage()->width()), recorder_->rects[0].size.width * 1.25,
              2.0);
}

TEST_F(CropScreenTest, ADelegateWithoutTheResultCallIsToldTheCropFinished) {
  auto finishOnly = std::make_shared<FinishOnly>();
  auto screen = show();
  // The delegate is replaced after the screen is shown, and the cut still reaches the new one
  // exactly once.
  screen->setDelegate(finishOnly);
  UIEventSimulator::tapView(screen->buttonConfirm());
  settleCrop([&] { return finishOnly->finished > 0; });
  EXPECT_EQ(finishOnly->finished, 1);
}

TEST_F(CropScreenTest, LandscapeCaptureTurnsTheButtonsAndTipButNotThePhoto) {
  struct Row {
    const char* name;
    int orientation;
    double angle;
  };
  // The orientation values are passed as raw ints. Each one is paired with the turn that the
  // buttons and tip should get.
  const Row rows[] = {{"landscape left", 3, std::numbers::pi / 2},
                      {"landscape right", 4, -std::numbers::pi / 2},
                      {"portrait", 1, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto screen = show(false, [&](KXImageCropController& s) {
      s.setOrientationWhenSnap(row.orientation);
      s.setEditTipsText("tip");
    });
    const CGAffineTransform turn = CGAffineTransformMakeRotation(row.angle);
    EXPECT_EQ(screen->buttonConfirm()->transform(), turn);
    EXPECT_EQ(screen->buttonCancel()->transform(), turn);
    EXPECT_EQ(screen->viewHint()->transform(), turn);
    // Only the controls turn; the crop view and the photo inside it stay unrotated.
    EXPECT_EQ(screen->cropView()->transform(), CGAffineTransformIdentity);
    EXPECT_EQ(screen->cropView()->imageRotation(), 0);
  }
}

TEST_F(CropScreenTest, TurnsThePhotoByTheInitialRotationOnceOnScreen) {
  // The screen is not shown through show(), so the test can drive the appearance steps by hand.
  auto screen = KXImageCropController::create();
  screen->setImage(photo());
  screen->setInitialRotation(0.2);
  screen->loadViewIfNeeded();
  screen->beginAppearanceTransition(true, false);
  // Mid-transition the rotation has not been applied yet.
  EXPECT_EQ(screen->cropView()->imageRotation(), 0);
  screen->endAppearanceTransition();
  RunLoop::main().advance(0.3);
  // The rotation is applied only after the transition ends and 0.3 s pass.
  EXPECT_NEAR(screen->cropView()->imageRotation(), 0.2, 1e-6);
}

TEST_F(CropScreenTest, FirstScreenForAQuestionShowsTheGuideWhichPlaysAndLeaves) {
  auto tips = TipsEventManager::sharedManager();
  // A fresh installation: the guide was never shown.
  tips->resetTipsEvent(KXImageCropController::kGuideTipsEvent);
  // Not for a question: no guide, and the event stays unmarked.
  auto plain = show(false);
  EXPECT_FALSE(plain->userGuide());
  // A plain screen leaves the guide event unmarked, so a later question screen can still show the
  // guide.
  EXPECT_FALSE(tips->existsTipsEvent(KXImageCropController::kGuideTipsEvent));

  auto screen = show(true);
  auto guide = screen->userGuide();
  ASSERT_TRUE(guide);
  // The event is marked as soon as the guide appears, not when the guide finishes.
  EXPECT_TRUE(tips->existsTipsEvent(KXImageCropController::kGuideTipsEvent));
  EXPECT_EQ(guide->view()->superview(), screen->view());
  // The guide is the last, topmost subview and covers the screen's whole bounds.
  EXPECT_EQ(screen->view()->subviews().back(), guide->view());
  const CGRect frame = guide->view()->frame();
  const CGRect bounds = screen->view()->bounds();
  EXPECT_NEAR(frame.origin.x, 0, 1e-9);
  EXPECT_NEAR(frame.origin.y, 0, 1e-9);
  EXPECT_NEAR(frame.size.width, bounds.size.width, 1e-9);
  EXPECT_NEAR(frame.size.height, bounds.size.height, 1e-9);

  // Tapping the guide starts its movie player in a separate, visible window.
  ASSERT_TRUE(UIEventSimulator::tapView(guide->view()));
  ASSERT_TRUE(guide->moviePlayer());
  auto movieWindow = guide->moviePlayer()->window();
  ASSERT_TRUE(movieWindow);
  EXPECT_FALSE(movieWindow->isHidden());
  // The 5-second movie after its fade-in: the guide is gone.
  RunLoop::main().advance(FullScreenMoviePlayer::kFadeDuration + 5);
  // Once the fade-in plus the 5-second movie have passed, the guide is detached from the screen
  // and dropped.
  EXPECT_FALSE(screen->userGuide());
  EXPECT_FALSE(guide->view()->superview());
  RunLoop::main().advance(FullScreenMoviePlayer::kFadeDuration);
  // One more fade period later the movie window is hidden.
  EXPECT_TRUE(movieWindow->isHidden());

  // Shown once per installation.
  EXPECT_FALSE(show(true)->userGuide());
}

TEST_F(CropScreenTest, DrawsThePhotoBrightInsideTheRectangleAndDimmedAround) {
  auto screen = show(false, [](KXImageCropController& s) { s.setEditTipsText("请只框选一道题目"); });
  const CGRect bounds = screen->view()->bounds();
  UIGraphicsBeginImageContextWithOptions(bounds.size, true, 1);
  // The screen's view hierarchy is rendered into an opaque bitmap at scale 1, so points map to
  // pixels.
  ASSERT_TRUE(screen->view()->drawViewHierarchyInRect(bounds, true));
  auto picture = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  ASSERT_TRUE(picture);
  const auto& bitmap = picture->CGImage();
  const CGRect c = screen->cropView()->cropRect();
  // Inside the rectangle (off its grid lines) the light photo shows as it
  // is; beside it, under the surround, it is dimmed to near black.
  const CGPixel inside = bitmap->pixelAt(static_cast<std::size_t>(c.origin.x + c.size.width / 6),
                                         static_cast<std::size_t>(c.origin.y + c.size.height / 6));
  // 20 pt above the rectangle, at the same x: this is under the surround, outside the crop area.
  const CGPixel outside = bitmap->pixelAt(static_cast<std::size_t>(c.origin.x + c.size.width / 6),
                                          static_cast<std::size_t>(c.origin.y - 20));
  EXPECT_GT(inside.r, 200);
  EXPECT_LT(outside.r, 60);
  // The lower bound separates dimming from an opaque black cover.
  EXPECT_GT(outside.r, 10);  // the photo still shows through the surround
}

}  // namespace
}  // namespace kelvo
