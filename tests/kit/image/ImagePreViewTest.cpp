// The full-screen picture viewer over a real screen in a window, on the
// manual clock: one viewer at a time, the picture given or downloaded from
// the loopback fixture server, quarter turns, double-tap zoom, the button
// layouts, saving (once per tap, a failure toast), the enhancement's pixel
// values, and the screen's settings given back on close.
#include "kit/image/ImagePreView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "account/config/UnifyConfig.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/app/KXFileManager.h"
#include "foundation/http/HttpCacheManager.h"
#include "kit/KitRegistration.h"
#include "kit/image/ImagePreViewDelegate.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/CircularProgressView.h"
#include "platform/uikit/PhotoAlbum.h"
#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ShellBaseRegistration.h"
#include "support/FixtureServer.h"
#include "support/GoldenPicture.h"
#include "support/SettleMainQueue.h"

namespace kelvo {
namespace {

using testing::Reply;

// Pixels given row by row as RGBA.
std::shared_ptr<UIImage> pictureOf(std::size_t width, std::size_t height, Bytes rgba) {
  return UIImage::imageWithCGImage(CGImage::create(width, height, std::move(rgba)));
}

std::shared_ptr<UIImage> solid(std::size_t width, std::size_t height, std::uint8_t grey = 90) {
  Bytes rgba(width * height * 4, grey);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return pictureOf(width, height, std::move(rgba));
}

// Frames go through centre and bounds, so thirds may differ in the last bit.
void expectFrame(const std::shared_ptr<UIView>& view, CGRect expected) {
  const CGRect frame = view->frame();
  EXPECT_NEAR(frame.origin.x, expected.origin.x, 1e-9);
  EXPECT_NEAR(frame.origin.y, expected.origin.y, 1e-9);
  EXPECT_NEAR(frame.size.width, expected.size.width, 1e-9);
  EXPECT_NEAR(frame.size.height, expected.size.height, 1e-9);
}

struct Recorder : ImagePreViewDelegate {
  struct Closed {
    std::optional<std::string> url;
    int index;
  };
  std::vector<Closed> closed;
  std::vector<std::shared_ptr<UIImage>> rotated;
  int deletes = 0;
  void imagePreView(ImagePreView&, const std::optional<std::string>& url, int index) override {
    closed.push_back({url, index});
  }
  void imagePreView(ImagePreView&, const std::shared_ptr<UIImage>& image) override { rotated.push_back(image); }
  void imagePreViewClickedButtonDelete(ImagePreView&) override { ++deletes; }
};

class ImagePreViewOverAScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    installManualClock();
    registerShellBase();
    registerKit();
    nav = BaseNavigationViewController::create(home);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    nav->pushViewController(screen, false);
    advance(1);
  }
  void TearDown() override {
    PhotoAlbum::shared()->setFailureForTesting(std::nullopt);
    UIEventSimulator::resetForTesting();
    ServerConfig::shared()->setSiteURL(std::nullopt);
    // The tips' fading runs out with the test.
    testing::settleMainQueue();
  }
  static void advance(double seconds) { RunLoop::main().advance(seconds); }
  static bool runUntil(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 20); }

  // A viewer over the screen, shown and slid in.
  std::shared_ptr<ImagePreView> open(const std::optional<std::string>& url, const std::shared_ptr<UIImage>& oldImage,
                                     int index = 0) {
    auto viewer = ImagePreView::imagePreViewWithImageURL(url, screen, oldImage, index);
    EXPECT_NE(viewer, nullptr);
    if (!viewer) return nullptr;
    viewer->setDelegate(recorder);
    viewer->showRealImage();
    advance(ImagePreView::kSlideInSeconds + 0.01);
    return viewer;
  }
  static void tap(const std::shared_ptr<UIView>& view) { ASSERT_TRUE(UIEventSimulator::tapView(view)); }
  // A single tap in the zoom view closes; the fade-out then ends.
  static void closeByTap(const std::shared_ptr<ImagePreView>& viewer) {
    UIEventSimulator::tapView(viewer->zoomScrollView);
    advance(1);
  }

  std::shared_ptr<BaseViewController> home = std::make_shared<BaseViewController>();
  std::shared_ptr<BaseViewController> screen = std::make_shared<BaseViewController>();
  std::shared_ptr<BaseNavigationViewController> nav;
  std::shared_ptr<UIWindow> window = UIWindow::create();
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ImagePreViewOverAScreen, OnlyOneViewerShowsAtATime) {
  auto first = open(std::nullopt, solid(4, 4));
  ASSERT_TRUE(first->superview());
  EXPECT_TRUE(ImagePreView::alreadyShow());

  {
    // A second one is refused; dropping it must not free the place.
    auto second = open(std::nullopt, solid(4, 4));
    EXPECT_EQ(second->superview(), nullptr);
  }
  EXPECT_TRUE(ImagePreView::alreadyShow());
  auto third = open(std::nullopt, solid(4, 4));
  EXPECT_EQ(third->superview(), nullptr);

  closeByTap(first);
  EXPECT_EQ(first->superview(), nullptr);
  EXPECT_EQ(first->viewMask->superview(), nullptr);
  EXPECT_FALSE(ImagePreView::alreadyShow());
  auto fourth = open(std::nullopt, solid(4, 4));
  EXPECT_EQ(fourth->superview(), screen->view());
}

TEST_F(ImagePreViewOverAScreen, APictureWithoutAddressIsTheLoadedPictureOnWhiteAtOnce) {
  // Half transparent red over nothing: shown over white.
  Bytes rgba = {255, 0, 0, 128, 255, 0, 0, 128};
  auto viewer = open("", pictureOf(2, 1, rgba), 3);
  ASSERT_TRUE(viewer->isSuccessDown());
  EXPECT_EQ(viewer->assView->superview(), nullptr);
  EXPECT_TRUE(viewer->originImageView->isHidden());
  const auto shown = viewer->imageView->image();
  ASSERT_EQ(shown, viewer->imageSrc());
  const auto pixel = shown->CGImage()->pixelAt(0, 0);
  EXPECT_EQ(pixel.a, 255);
  EXPECT_NEAR(pixel.r, 255, 1);
  EXPECT_NEAR(pixel.g, 127, 2);

  closeByTap(viewer);
  ASSERT_EQ(recorder->closed.size(), 1u);
  EXPECT_EQ(recorder->closed[0].url, std::nullopt);
  EXPECT_EQ(recorder->closed[0].index, 3);
  ASSERT_EQ(recorder->rotated.size(), 1u);
  EXPECT_EQ(recorder->rotated[0], shown);
}

TEST_F(ImagePreViewOverAScreen, DownloadsTheFullPictureWithProgressThenOffersItsOperations) {
  testing::FixtureServer server;
  ASSERT_TRUE(server.start().ok());
  ServerConfig::shared()->setSiteURL(server.baseUrl());
  const Bytes png = UIImagePNGRepresentation(solid(40, 20));
  Reply reply = Reply::text(std::string(png.begin(), png.end()), "image/png");
  server.route("GET", "/full.png", reply);
  server.route("GET", "/missing.png", Reply::text("gone", "text/plain", 404));
  server.route("GET", "/broken.png", Reply::text("no picture in here", "image/png"));
  // The cache loads its index behind the first request; a download asked
  // for before it is loaded waits on the manual clock, which only moves
  // when the test advances it.
  ASSERT_TRUE(HttpCacheManager::sharedManager()->waitUntilReadyForTesting(20));

  auto viewer = open(server.url("/full.png"), solid(4, 2), 7);
  ASSERT_FALSE(viewer->isSuccessDown());
  EXPECT_FALSE(viewer->originImageView->isHidden());
  ASSERT_TRUE(runUntil([&] { return viewer->isSuccessDown(); }));
  EXPECT_EQ(viewer->imageView->image()->size(), CGSizeMake(40, 20));
  EXPECT_EQ(viewer->assView->superview(), nullptr);
  closeByTap(viewer);
  ASSERT_EQ(recorder->closed.size(), 1u);
  EXPECT_EQ(recorder->closed[0].url, server.url("/full.png"));
  EXPECT_EQ(recorder->closed[0].index, 7);

  // A failed download, or bytes that are no picture, keep the
  // low-resolution picture, with no operations.
  for (const char* path : {"/missing.png", "/broken.png"}) {
    SCOPED_TRACE(path);
    const auto low = solid(4, 2);
    const std::size_t rotated = recorder->rotated.size();
    auto failed = open(server.url(path), low);
    ASSERT_TRUE(runUntil([&] { return failed->imageView->image() == low; }));
    EXPECT_FALSE(failed->isSuccessDown());
    EXPECT_EQ(failed->assView->superview(), nullptr);
    tap(failed->buttonRotateRight);
    advance(1);
    EXPECT_EQ(failed->angle(), 0);
    closeByTap(failed);
    EXPECT_EQ(recorder->closed.size(), 1u);  // no address report without the full picture
    EXPECT_EQ(recorder->rotated.size(), rotated + 1);
  }
}

TEST_F(ImagePreViewOverAScreen, QuarterTurnsGoRoundAndSwapTheContentsProportions) {
  // A wide picture in a tall zoom view: it fills the width.
  auto viewer = open(std::nullopt, solid(200, 100));
  const CGSize area = viewer->zoomScrollView->bounds().size;
  const CGSize flat = viewer->contentView->frame().size;
  EXPECT_DOUBLE_EQ(flat.width, area.width);
  EXPECT_DOUBLE_EQ(flat.height, area.width / 2);

  tap(viewer->buttonRotateRight);
  EXPECT_TRUE(viewer->isRotating());
  tap(viewer->buttonRotateRight);  // ignored while turning
  advance(ImagePreView::kTurnSeconds + 0.05);
  EXPECT_FALSE(viewer->isRotating());
  EXPECT_EQ(viewer->angle(), 90);
  // Standing up, it fills the zoom view's height.
  const CGSize standing = viewer->contentView->frame().size;
  EXPECT_NEAR(standing.width, area.height / 2, 0.01);
  EXPECT_NEAR(standing.height, area.height, 0.01);
  EXPECT_EQ(viewer->getRoatedImage()->size(), CGSizeMake(100, 200));

  for (float expected : {180.0f, 270.0f, 0.0f}) {
    tap(viewer->buttonRotateRight);
    advance(ImagePreView::kTurnSeconds + 0.05);
    EXPECT_EQ(viewer->angle(), expected);
  }
  EXPECT_NEAR(viewer->contentView->frame().size.width, flat.width, 0.01);
  EXPECT_NEAR(viewer->contentView->frame().size.height, flat.height, 0.01);
  tap(viewer->buttonRotateLeft);
  advance(ImagePreView::kTurnSeconds + 0.05);
  EXPECT_EQ(viewer->angle(), 270);
}

TEST_F(ImagePreViewOverAScreen, ADoubleTapZoomsInAndTheNextZoomsBackWithoutClosing) {
  auto viewer = open(std::nullopt, solid(300, 300));
  const auto scroll = viewer->zoomScrollView;
  const CGRect onScreen = scroll->convertRectToView(scroll->bounds(), nullptr);
  const CGPoint point = CGPointMake(onScreen.origin.x + 200, onScreen.origin.y + 220);
  UIEventSimulator::tapAtPoint(window, point, 2);
  advance(1);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), ImagePreView::kDoubleTapZoomScale);
  // Zoomed around the tapped point: it stands in the middle of the view.
  const CGPoint offset = scroll->contentOffset();
  EXPECT_GT(offset.x, 0);
  EXPECT_GT(offset.y, 0);
  UIEventSimulator::tapAtPoint(window, point, 2);
  advance(1);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
  EXPECT_EQ(viewer->superview(), screen->view());
  EXPECT_TRUE(recorder->rotated.empty());
}

TEST_F(ImagePreViewOverAScreen, TheButtonBarTakesTheStylesLayoutWithTheEnhancementSwitchOn) {
  auto viewer = ImagePreView::imagePreViewWithImageURL("", screen, solid(2, 2));
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  struct Row {
    const char* name;
    int style;
    std::vector<std::pair<std::shared_ptr<UIButton>, CGFloat>> shown;  // button, x
    CGFloat width;
  };
  const std::vector<Row> rows = {
      {"viewing",
       0,
       {{viewer->buttonMagic, 0},
        {viewer->buttonRotateLeft, w / 4},
        {viewer->buttonRotateRight, w / 2},
        {viewer->buttonSave, 3 * w / 4}},
       w / 4},
      {"editing",
       1,
       {{viewer->buttonRotateLeft, 0}, {viewer->buttonRotateRight, w / 3}, {viewer->buttonDelete, 2 * w / 3}},
       w / 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    viewer->setImagePreViewStyle(row.style);
    for (const auto& [button, x] : row.shown) {
      EXPECT_FALSE(button->isHidden());
      expectFrame(button, CGRectMake(x, 0, row.width, ImagePreView::kButtonBarHeight));
    }
  }
  EXPECT_TRUE(viewer->buttonMagic->isHidden());
  // The save button stays where it was, under the delete button.
  const auto& bar = viewer->buttonBar->subviews();
  EXPECT_GT(std::find(bar.begin(), bar.end(), viewer->buttonDelete), std::find(bar.begin(), bar.end(), viewer->buttonSave));
}

TEST(ImagePreViewSwitchOff, ViewingShowsThreeButtonsAtThirdsWithTheirBigPictures) {
  UnifyConfig::registerClass();
  ASSERT_TRUE(Files::writeAtomically(KXFileManager::documentsDirectoryPath() + "/UnifyConfig.json",
                                     R"({"result": {"resultCode": {"code": 0},
                                         "value": {"switchConfig": {"isUseMagicStick": false}}}})")
                  .ok());
  registerKit();
  auto viewer = ImagePreView::imagePreViewWithImageURL("", nullptr, solid(2, 2));
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  EXPECT_TRUE(viewer->buttonMagic->isHidden());
  EXPECT_TRUE(viewer->buttonDelete->isHidden());
  expectFrame(viewer->buttonRotateLeft, CGRectMake(0, 0, w / 3, 70));
  expectFrame(viewer->buttonRotateRight, CGRectMake(w / 3, 0, w / 3, 70));
  expectFrame(viewer->buttonSave, CGRectMake(2 * w / 3, 0, w / 3, 70));
  ASSERT_NE(viewer->buttonSave->imageForState(UIControlStateNormal), nullptr);
  EXPECT_EQ(viewer->buttonSave->imageForState(UIControlStateNormal)->name(), "button_save_item_big.png");
}

TEST_F(ImagePreViewOverAScreen, TwoQuickSaveTapsWriteOnceAndTheButtonComesBackAfterTheTips) {
  auto viewer = open(std::nullopt, solid(30, 10));
  tap(viewer->buttonRotateRight);
  advance(ImagePreView::kTurnSeconds + 0.05);
  const std::size_t before = PhotoAlbum::shared()->savedImages().size();
  tap(viewer->buttonSave);
  UIEventSimulator::tapView(viewer->buttonSave);
  advance(0.01);
  ASSERT_EQ(PhotoAlbum::shared()->savedImages().size(), before + 1);
  // Saved as the user turned it.
  EXPECT_EQ(PhotoAlbum::shared()->savedImages().back()->size(), CGSizeMake(10, 30));
  EXPECT_FALSE(viewer->imageViewSavedTips->isHidden());
  EXPECT_FALSE(viewer->buttonSave->isEnabled());
  const auto& events = KXUMSAgent::getInstance()->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].eventId, "4301");
  EXPECT_EQ(events[0].label, "4301");

  advance(ImagePreView::kSavedTipsFadeSeconds * 2 + ImagePreView::kSavedTipsShownSeconds + 0.05);
  EXPECT_TRUE(viewer->imageViewSavedTips->isHidden());
  EXPECT_TRUE(viewer->buttonSave->isEnabled());
  tap(viewer->buttonSave);
  advance(0.01);
  EXPECT_EQ(PhotoAlbum::shared()->savedImages().size(), before + 2);
}

TEST_F(ImagePreViewOverAScreen, AFailedSaveShowsTheToastAndFreesTheButton) {
  PhotoAlbum::shared()->setFailureForTesting("denied");
  const std::size_t before = PhotoAlbum::shared()->savedImages().size();
  auto viewer = open(std::nullopt, solid(10, 10));
  tap(viewer->buttonSave);
  advance(0.05);
  EXPECT_EQ(PhotoAlbum::shared()->savedImages().size(), before);
  EXPECT_NE(UIScreenProbe::findViewWithText(ImagePreView::kSaveFailedText), nullptr);
  EXPECT_TRUE(viewer->buttonSave->isEnabled());
  EXPECT_TRUE(viewer->imageViewSavedTips->isHidden());
  // The long toast: its window still shows after two seconds, not after four.
  const auto toastShowing = [] {
    for (const auto& w : UIApplication::sharedApplication()->windows()) {
      if (w->windowLevel() == UIWindowLevelStatusBar && !w->isHidden()) return true;
    }
    return false;
  };
  advance(2);
  EXPECT_TRUE(toastShowing());
  advance(2);
  EXPECT_FALSE(toastShowing());
}

TEST_F(ImagePreViewOverAScreen, TheEnhancementGivesEachChannelTheContrastAndBrightnessFormula) {
  // (c − 0.5) × 1.4 + 0.5 − 0.1, clamped, per colour channel.
  auto viewer = open(std::nullopt, pictureOf(2, 2, {64, 128, 191, 255,  //
                                                    0, 255, 96, 255,    //
                                                    32, 161, 224, 255,  //
                                                    143, 10, 250, 255}));
  tap(viewer->buttonMagic);
  const auto enhanced = viewer->imageView->image();
  ASSERT_NE(enhanced, nullptr);
  ASSERT_EQ(enhanced, viewer->imageMagiced());
  const Bytes expected = {13, 103, 191, 255,  //
                          0, 255, 58, 255,    //
                          0, 149, 237, 255,   //
                          124, 0, 255, 255};
  const Bytes& actual = enhanced->CGImage()->bytes();
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(actual[i], expected[i], 1);
  }
  // The switch goes back to the picture and on again to the same result.
  tap(viewer->buttonMagic);
  EXPECT_EQ(viewer->imageView->image(), viewer->imageSrc());
  tap(viewer->buttonMagic);
  EXPECT_EQ(viewer->imageView->image(), enhanced);
}

TEST_F(ImagePreViewOverAScreen, TheScreensSwipeBackAndTheIdleTimerComeBackAsTheyWere) {
  struct Row {
    const char* name;
    bool swipeBack;
    bool idleTimerDisabled;
  };
  const Row rows[] = {{"both as by default", true, false}, {"both already changed", false, true}};
  const auto application = UIApplication::sharedApplication();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    screen->setSwipingReturnEnabled(row.swipeBack);
    application->setIdleTimerDisabled(row.idleTimerDisabled);
    auto viewer = open(std::nullopt, solid(8, 8));
    EXPECT_FALSE(screen->isSwipingReturnEnabled());
    EXPECT_TRUE(application->isIdleTimerDisabled());
    closeByTap(viewer);
    EXPECT_EQ(screen->isSwipingReturnEnabled(), row.swipeBack);
    EXPECT_EQ(application->isIdleTimerDisabled(), row.idleTimerDisabled);
  }
}

TEST_F(ImagePreViewOverAScreen, TheLoadedViewerDrawsAsTheStoredPicture) {
  // A landscape picture of three bands: fitted to the width and centred
  // on black above the bar of four buttons.
  constexpr std::size_t kW = 90, kH = 60;
  Bytes rgba(kW * kH * 4);
  for (std::size_t y = 0; y < kH; ++y) {
    for (std::size_t x = 0; x < kW; ++x) {
      std::uint8_t* p = &rgba[(y * kW + x) * 4];
      const std::size_t band = x * 3 / kW;
      p[0] = band == 0 ? 220 : 40;
      p[1] = band == 1 ? 180 : 60;
      p[2] = band == 2 ? 230 : 90;
      p[3] = 255;
    }
  }
  auto viewer = open(std::nullopt, pictureOf(kW, kH, std::move(rgba)));
  ASSERT_TRUE(viewer->isSuccessDown());
  EXPECT_TRUE(testing::matchesGoldenPicture(testing::renderView(viewer), "image-preview"));
}

TEST_F(ImagePreViewOverAScreen, DeleteTellsTheDelegateAndCloses) {
  auto viewer = ImagePreView::imagePreViewWithImageURL("", screen, solid(6, 6));
  viewer->setDelegate(recorder);
  viewer->setImagePreViewStyle(1);
  viewer->showRealImage();
  advance(1);
  tap(viewer->buttonDelete);
  advance(1);
  EXPECT_EQ(recorder->deletes, 1);
  EXPECT_EQ(recorder->rotated.size(), 1u);
  EXPECT_EQ(viewer->superview(), nullptr);
}

}  // namespace
}  // namespace kelvo
