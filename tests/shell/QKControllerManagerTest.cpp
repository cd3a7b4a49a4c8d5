// The main window at launch: the first screen over the tab bar (feature
// pages once per feature version, else the launch advert, else none), the
// way back to a tab, and the page-forward registry loaded from the bundle.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ShellFixture.h"
#include "account/activity/OperatingFullScreenAdConfigKeys.h"
#include "account/operating/KXOperatingResourceManager.h"
#include "daily/screen/OperatingFullScreenAdViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/CGImage.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIPageControl.h"
#include "platform/uikit/UIScreenProbe.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/main/FeatureViewController.h"
#include "shell/main/QKControllerManager.h"
#include "shell/tabbar/MainTabBarController.h"

namespace kelvo {
namespace {

using namespace kelvo::testing;

constexpr double kNow = 1.8e9;

// The build number of the bundle, which names the feature pictures.
std::string buildNumber() {
  auto info = PropertyList::readFile(Sandbox::bundleRoot() + "/Info.plist");
  return info ? (*info)["CFBundleVersion"].get<std::string>() : std::string();
}

std::string featurePicture(int index) { return "image_feature_" + buildNumber() + "_" + std::to_string(index); }

class Launch : public ::testing::Test {
 protected:
  // Builds the window with `pages` feature pictures in the bundle and the
  // feature version `stored` recorded before (none: a fresh install).
  void launch(int pages, std::optional<std::int64_t> stored, bool advert = false) {
    std::map<std::string, CGSize> pictures;
    for (int i = 0; i < pages; ++i) pictures[featurePicture(i)] = CGSizeMake(32, 56);
    useFixtureBundle({{"MainTabButtonConfig", standardTabList()}}, pictures);
    // The bundle's own feature pictures make way for the test's.
    for (int i = 0;; ++i) {
      const std::string drawn = Sandbox::bundleRoot() + "/" + featurePicture(i) + "@2x.png";
      if (!Files::exists(drawn)) break;
      ASSERT_TRUE(Files::remove(drawn).ok());
    }
    // An earlier test's feature pictures, kept by name, go too.
    UIImage::forgetNamedImagesForTesting();
    registerScreensForTesting();
    if (stored) UserDefaults::standardUserDefaults()->setObject(*stored, QKControllerManager::kFeatureVersionKey);
    if (advert) storeAdvert();
    manager->createMainWindow();
    nav = manager->mainNavigationController();
  }

  // An advert of 4 s, due now, with its picture on the phone.
  static void storeAdvert() {
    namespace Keys = OperatingFullScreenAdConfigKeys;
    KXOperatingResourceManager::setAdConfigReaderForTesting([] { return nullptr; });
    const std::string url = "http://127.0.0.1/ad.png";
    ASSERT_TRUE(Files::createDirectory(KXOperatingResourceManager::folderPath()).ok());
    const Value list = Value{{{Keys::kImageURL, url},
                              {Keys::kDailyTimes, 100},
                              {Keys::kShowTimesPerUser, 100},
                              {Keys::kDuration, 4000},
                              {Keys::kDestinationKey, 7},
                              {Keys::kStartTime, kNow - 60},
                              {Keys::kEndTime, kNow + 86400}}};
    ASSERT_TRUE(PropertyList::writeFile(KXOperatingResourceManager::listFilePath(), list).ok());
    Bytes rgba(4 * 4 * 4, 90);
    ASSERT_TRUE(Files::writeAtomically(KXOperatingResourceManager::imagePathForURL(url),
                                       UIImagePNGRepresentation(UIImage::imageWithCGImage(CGImage::create(4, 4, rgba))))
                    .ok());
  }

  std::string topName() const { return nav->topViewController()->className(); }

  std::shared_ptr<ManualClock> clock = installManualClock(kNow);
  void TearDown() override {
    nav.reset();
    manager.reset();
    endMainWindow();
  }

  std::shared_ptr<QKControllerManager> manager = QKControllerManager::sharedManager();
  std::shared_ptr<BaseNavigationViewController> nav;
};

TEST_F(Launch, AFreshInstallShowsTheFeaturePagesAndTheLastOneFadesToTheTabBar) {
  launch(2, std::nullopt);
  auto feature = std::dynamic_pointer_cast<FeatureViewController>(nav->topViewController());
  ASSERT_NE(feature, nullptr);
  EXPECT_EQ(UIScreenProbe::visibleViewController(), feature);
  // Recorded before the pages show: a launch killed during the tour does not
  // show them again.
  EXPECT_EQ(UserDefaults::standardUserDefaults()->integerForKey(QKControllerManager::kFeatureVersionKey), 420);
  EXPECT_EQ(feature->imagesNum(), 2);
  EXPECT_FALSE(feature->imagesPageControl()->isHidden());
  EXPECT_EQ(feature->imagesPageControl()->numberOfPages(), 2);
  EXPECT_FALSE(feature->isSwipingReturnEnabled());

  // Only the last page answers a tap.
  ASSERT_TRUE(UIScreenProbe::tapView(feature->arrOfImageViews()[0]));
  EXPECT_EQ(nav->topViewController(), feature);
  feature->imagesScrollView()->setContentOffset(CGPointMake(feature->imagesScrollView()->bounds().size.width, 0));
  EXPECT_EQ(feature->imagesPageControl()->currentPage(), 1);
  ASSERT_TRUE(UIScreenProbe::tapView(feature->arrOfImageViews()[1]));

  EXPECT_EQ(topName(), "MainTabBarController");
  EXPECT_FALSE(UIScreenProbe::findViews<UIImageView>(nav->topViewController()->view()).empty());
  RunLoop::main().advance(BaseNavigationViewController::kFadeDuration + 0.01);
  EXPECT_EQ(UIScreenProbe::visibleViewController()->className(), "HomePageViewController");
  // Swipe-back is on again for the screens that follow.
  EXPECT_TRUE(nav->interactivePopGestureRecognizer()->isEnabled());
}

// Each launch reads the bundle once, so each case is a process (a test) of
// its own: the top screen right after launch, then once 5 s have passed.
TEST_F(Launch, ABuildThatRaisesTheFeatureVersionShowsItsPages) {
  launch(1, 419);
  EXPECT_EQ(topName(), "FeatureViewController");
  auto feature = std::dynamic_pointer_cast<FeatureViewController>(nav->topViewController());
  // One page: no dots, and that page ends the tour.
  EXPECT_TRUE(feature->imagesPageControl()->isHidden());
  RunLoop::main().advance(5);
  EXPECT_EQ(topName(), "FeatureViewController");
  ASSERT_TRUE(UIScreenProbe::tapView(feature->arrOfImageViews()[0]));
  EXPECT_EQ(topName(), "MainTabBarController");
}

TEST_F(Launch, TheSameVersionWithoutAnAdvertShowsTheTabBar) {
  launch(2, 420);
  EXPECT_EQ(topName(), "MainTabBarController");
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(Launch, TheSameVersionShowsTheAdvertUntilItsDurationEnds) {
  launch(2, 420, true);
  auto advert = std::dynamic_pointer_cast<OperatingFullScreenAdViewController>(nav->topViewController());
  ASSERT_NE(advert, nullptr);
  EXPECT_EQ(advert->duration(), 4);
  EXPECT_EQ(advert->destinationKey(), 7);
  ASSERT_NE(advert->imageView()->image(), nullptr);
  RunLoop::main().advance(3.9);
  EXPECT_EQ(topName(), "OperatingFullScreenAdViewController");
  RunLoop::main().advance(0.2);
  EXPECT_EQ(topName(), "MainTabBarController");
}

TEST_F(Launch, ABuildWithoutFeaturePicturesRemovesTheFeatureScreen) {
  launch(0, std::nullopt);
  RunLoop::main().advance(1);
  EXPECT_EQ(topName(), "MainTabBarController");
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(Launch, BackToARootTabKeepsOrChangesTheSelectedTab) {
  launch(0, 420);
  auto tabs = manager->rootTabBarController();
  tabs->gotoPage(4);
  struct Row {
    const char* name;
    std::int64_t pageID;
    std::string selected;
  };
  const Row rows[] = {{"the selected tab kept", -1, "UserViewController"}, {"page 3", 3, "FindingViewController"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    manager->backRootViewWithPage(row.pageID, true);
    RunLoop::main().advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(tabs->selectedViewController()->className(), row.selected);
  }
  // The base screen's back-home action goes the same way.
  auto screen = std::make_shared<BaseViewController>();
  nav->pushViewController(screen, false);
  screen->popBackToHomePageView();
  RunLoop::main().advance(1);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(tabs->selectedViewController()->className(), "FindingViewController");
}

}  // namespace
}  // namespace kelvo
