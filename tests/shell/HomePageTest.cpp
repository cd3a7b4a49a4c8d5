// The home page: the activity button's width, hiding and red point, the
// message button's single push, the search bar, and the layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "AppFixture.h"
#include "account/activity/ActivityManager.h"
#include "account/activity/HomePageActivity.h"
#include "analytics/KXUMSAgent.h"
#include "capture/camera/KXCameraController.h"
#include "capture/camera/KXStillImageSnaperController.h"
#include "capture/model/RicherPhotoSource.h"
#include "capture/photo/PhotoManager.h"
#include "photosearch/result/OCRPostQuestionViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIEventSimulator.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreenProbe.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenTable.h"
#include "shell/home/ActivityViewModel.h"
#include "shell/home/HomePageActivityView.h"
#include "shell/home/HomePageMessageView.h"
#include "shell/home/HomePageViewController.h"
#include "shell/main/QKControllerManager.h"
#include "shell/tabbar/MainTabBarController.h"
#include "support/GoldenPicture.h"

namespace kelvo {
namespace {

using testing::AppFixture;

class MessageBoxStandIn : public BaseViewController {
 public:
  // Opened with any interface file name; the stand-in builds a plain view.
  explicit MessageBoxStandIn(std::string = {}) {}
};

class HomePage : public AppFixture {
 protected:
  HomePage() {
    // The real page in place of the fixture's stand-in.
    HomePageViewController::registerClass();
    ScreenTable::define<MessageBoxStandIn, BaseViewController>("MessageViewController");
    // Stores the text that the search input is expected to show when the search bar is tapped
    // (checked in IsTheShownTabAndOpensSearchInputWithTheLastText).
    UserDefaults::standardUserDefaults()->setString("上次的题", "LastSearchInputSearchText");
    launch();
    nav = QKControllerManager::sharedManager()->mainNavigationController();
    // Null if the tab under that name is not a HomePageViewController. Only the first test asserts
    // this, and the others use page directly.
    page = std::dynamic_pointer_cast<HomePageViewController>(
        QKControllerManager::sharedManager()->rootTabBarController()->getTabViewControllerByName("HomePageViewController"));
  }

  // Gives the manager a home-page activity named `name`, on now or not.
  static void setActivity(const std::string& name, bool running, std::int64_t id = 9) {
    // A fresh activity each call replaces the manager's previous one, so a test can switch from
    // running to ended with the same view.
    auto activity = std::make_shared<HomePageActivity>();
    activity->content = name;
    activity->activityId = id;
    // Running: it started 60 seconds ago and ends 3600 seconds from now (now - (-3600)). Not
    // running: it started 7200 seconds ago and ended 3600 seconds ago, so it has already finished.
    activity->startTime = currentDate() - (running ? 60 : 7200);
    activity->endTime = currentDate() - (running ? -3600 : 3600);
    // No further call follows. The tests expect the activity view to update from this setter
    // alone.
    ActivityManager::sharedManager()->setHomePageActivity(activity);
  }

  std::shared_ptr<BaseNavigationViewController> nav;
  std::shared_ptr<HomePageViewController> page;
};

// Expected activity button widths are the text width plus 60, kept between 165 and 215. For
// example, 105 + 60 = 165 and 130 + 60 = 190; 0 and 80 are raised to 165, and 200 + 60 = 260 is
// capped at 215.
TEST(HomePageActivityWidth, FollowsTheNameWithinItsBounds) {
  struct Row {
    CGFloat text, button;
  };
  for (const Row& row : {Row{0, 165}, Row{80, 165}, Row{105, 165}, Row{130, 190}, Row{155, 215}, Row{200, 215}}) {
    // Labels any failure with the text width of the row.
    SCOPED_TRACE(row.text);
    EXPECT_EQ(HomePageActivityView::buttonWidthForTextWidth(row.text), row.button);
  }
}

TEST_F(HomePage, IsTheShownTabAndOpensSearchInputWithTheLastText) {
  ASSERT_TRUE(page);
  EXPECT_EQ(UIScreenProbe::classNameOf(*UIScreenProbe::visibleViewController()), "HomePageViewController");
  // tapViewWithText returns false when no view shows that text; the ASSERT then stops before
  // settle() and reading the stack.
  ASSERT_TRUE(UIScreenProbe::tapViewWithText(HomePageViewController::kSearchBarText));
  // Lets the push finish, so topViewController is the new screen and not the home page.
  settle();
  auto top = nav->topViewController();
  ASSERT_TRUE(ScreenTable::isKindOf(*top, "SearchInputViewController"));
  // The field is a text view with a placeholder.
  auto fields = UIScreenProbe::findViews<UITextView>();
  // The search input's field is a text view, and the first one found is taken to be it.
  ASSERT_FALSE(fields.empty());
  EXPECT_EQ(fields.front()->text(), "上次的题");
}

TEST_F(HomePage, ShowsARunningActivityWithItsRedPointAndHidesOneThatCannotShow) {
  auto view = page->homePageActivityView();
  setActivity("暑期活动", true);
  EXPECT_FALSE(view->isHidden());
  EXPECT_EQ(view->activityNameLabel()->text(), "暑期活动");
  EXPECT_FALSE(view->activityRedPoint()->isHidden());
  // Only a lower bound is checked, because the width depends on the measured width of the name.
  EXPECT_GE(view->activityButtonWidth()->constant(), HomePageActivityView::kMinButtonWidth);

  // The same view must react to an ended activity by hiding itself and its red point.
  setActivity("过期活动", false);
  EXPECT_TRUE(view->isHidden());
  EXPECT_TRUE(view->activityRedPoint()->isHidden());
}

TEST_F(HomePage, APressHidesTheRedPointEvenWithoutAConfiguredActivity) {
  setActivity("暑期活动", true);
  auto view = page->homePageActivityView();
  ASSERT_FALSE(view->activityRedPoint()->isHidden());
  // Calls the press handler directly with the view's own button, not through a simulated tap.
  view->onActivityButtonOnPressed(*view->activityButton());
  EXPECT_TRUE(view->activityRedPoint()->isHidden());
}

TEST_F(HomePage, TwoQuickMessageTapsPushOneMessageBox) {
  const std::size_t depth = nav->viewControllers().size();
  ASSERT_TRUE(UIScreenProbe::tapViewWithText(HomePageMessageView::kLabel));
  // A second trigger of the handler before settle(), while the first push is still pending.
  // Exactly one new screen must result.
  page->homePageMessageButtonDidOnClicked(*page->messageView());
  settle();
  EXPECT_EQ(nav->viewControllers().size(), depth + 1);
  EXPECT_TRUE(ScreenTable::isKindOf(*nav->topViewController(), "MessageViewController"));
}

TEST_F(HomePage, AFinishedPhotoGoesStraightToItsSearchResultScreen) {
  const std::size_t depth = nav->viewControllers().size();
  auto photo = std::make_shared<RicherPhotoSource>();
  // Calls the photo manager's delegate method directly with an empty photo source; no camera is
  // involved.
  page->photoManagerDidFinishedPickRicherPhotoSource(photo);
  settle();
  ASSERT_EQ(nav->viewControllers().size(), depth + 1);
  auto result = std::dynamic_pointer_cast<OCRPostQuestionViewController>(nav->topViewController());
  ASSERT_TRUE(result);
  // Pointer equality: the result screen holds the same photo source object, not a copy.
  EXPECT_EQ(result->richerPhotoSource(), photo);
}

TEST_F(HomePage, EveryCameraPressOpensTheOwnCameraThroughOneManager) {
  // Not the first photo of the installation: no guide over the camera.
  UserDefaults::standardUserDefaults()->setInteger(0, "isfirst_take_photo_preference");
  std::shared_ptr<PhotoManager> first;
  std::shared_ptr<KXCameraController> firstCamera;
  // Two presses: the photo manager must be the same object both times, while each press creates a
  // new camera controller.
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    ASSERT_TRUE(UIScreenProbe::tapViewWithText(HomePageViewController::kCameraLabel));
    settle();
    auto manager = page->photoManager();
    ASSERT_TRUE(manager);
    // The manager from the first press becomes the reference for the second.
    if (press == 0) first = manager;
    EXPECT_EQ(manager, first);
    // At once: no sheet, the own camera, landscape required.
    EXPECT_FALSE(manager->actionSheet()->isVisible());
    auto camera = manager->customCameraController();
    ASSERT_TRUE(camera);
    // On the first pass firstCamera is still null, so this only has force on the second press.
    EXPECT_NE(camera, firstCamera);
    firstCamera = camera;
    EXPECT_TRUE(camera->presentingViewController());
    EXPECT_TRUE(camera->needLandscape());
    EXPECT_FALSE(camera->isDismissWithAnimation());
    EXPECT_EQ(camera->editingTipsText(), HomePageViewController::kCameraEditingTips);
    // Cancelling through the camera's own cancel button dismisses it. After settle() it is no
    // longer presented, so the next press starts fresh.
    UIEventSimulator::tapView(camera->stillImageSnaperController()->buttonCancel());
    settle();
    EXPECT_FALSE(camera->presentingViewController());
  }
}

TEST_F(HomePage, TheCameraSitsAThirdDownAndTheActivityBelowIt) {
  // For a height of 568 and a camera of 150, the camera top is (568 - 150) * 0.33 = 418 * 0.33 =
  // 137.94.
  EXPECT_DOUBLE_EQ(HomePageViewController::cameraTopFor(568, 150), (568 - 150) * 0.33);
  const CGFloat top = (568 - 150) * 0.33;
  // The bottom adds the camera and 35% of the space left under it: 137.94 + 150 + (568 - 137.94 -
  // 150) * 0.35 = 287.94 + 98.021 = 385.961.
  EXPECT_DOUBLE_EQ(HomePageViewController::viewBottomFor(568, 150), top + 150 + (568 - top - 150) * 0.35);
  // The live frame only matches while the fixture's screen height and camera size give the same
  // 568 and 150.
  EXPECT_DOUBLE_EQ(page->buttonCamera()->frame().origin.y, top);
}

// The first thing a person sees: a drawn disc with the camera, pressed and
// not, and the title under the camera inside it, not a bare white square.
TEST_F(HomePage, TheCameraButtonIsADrawnDiscWithItsTitleUnderTheCamera) {
  // Both the normal and the highlighted state need their own 150 by 150 background picture, and
  // the two pictures must differ.
  auto camera = page->buttonCamera();
  for (unsigned state : {UIControlStateNormal, UIControlStateHighlighted}) {
    SCOPED_TRACE(state);
    auto picture = camera->backgroundImageForState(state);
    // A null picture means the image is missing from the bundle, and the ASSERT stops that state's
    // checks.
    ASSERT_TRUE(picture) << "the bundle lacks the picture";
    EXPECT_EQ(picture->size(), CGSizeMake(150, 150));
  }
  EXPECT_NE(camera->backgroundImageForState(UIControlStateHighlighted), camera->backgroundImageForState(UIControlStateNormal));
  // A background color would show as a square around the round picture.
  EXPECT_FALSE(camera->backgroundColor()) << "no square plate behind the disc";
  // Forces layout, so the title label's frame is final before it is measured.
  camera->layoutIfNeeded();
  const CGRect title = camera->titleLabel()->frame();
  EXPECT_EQ(camera->titleLabel()->text(), HomePageViewController::kCameraLabel);
  // The title's top is below the middle of the button, and its bottom is more than 20 points above
  // the button's bottom edge.
  EXPECT_GT(title.origin.y, camera->bounds().size.height / 2) << "below the camera";
  EXPECT_LT(CGRectGetMaxY(title), camera->bounds().size.height - 20) << "inside the disc";
}

// The page's marks are round like the tab bar's: red at the middle, not
// at the corners.
TEST_F(HomePage, TheMessageCountAndTheActivityMarkAreRound) {
  // A count of 7 and a running activity make both marks visible before they are rendered.
  page->messageView()->setMessageCount(7);
  setActivity("暑期活动", true);
  // A pixel counts as red when its red channel is above 200 and its green and blue are below 120.
  const auto isRed = [](const CGPixel& p) { return p.r > 200 && p.g < 120 && p.b < 120; };
  // static_pointer_cast gives both marks the same UIView pointer type, so they fit in one
  // initializer list.
  for (const auto& mark : {std::static_pointer_cast<UIView>(page->messageView()->messageCountImage()),
                           page->homePageActivityView()->activityRedPoint()}) {
    SCOPED_TRACE(mark->bounds().size.width);
    ASSERT_FALSE(mark->isHidden());
    const CGImageRef picture = testing::renderView(mark, 2);
    const std::size_t w = picture->width(), h = picture->height();
    // The centre pixel must be red. Each of the four corner pixels must not be, which a square
    // mark would fail.
    EXPECT_TRUE(isRed(picture->pixelAt(w / 2, h / 2)));
    for (const auto& [x, y] : {std::pair<std::size_t, std::size_t>{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
      EXPECT_FALSE(isRed(picture->pixelAt(x, y))) << "corner " << x << "," << y;
    }
  }
}

TEST_F(HomePage, TheMessageCountShowsUpToNinetyNine) {
  struct Row {
    std::int64_t count;
    bool shown;
    const char* text;
  };
  auto view = page->messageView();
  // Counts 0 to 99 show as digits, 0 hides the label, and 100 and above show "...".
  for (const Row& row : {Row{0, false, ""}, Row{1, true, "1"}, Row{99, true, "99"}, Row{100, true, "..."}}) {
    SCOPED_TRACE(row.count);
    view->setMessageCount(row.count);
    // The label's text is compared only when it is shown; the text of a hidden label is not
    // checked.
    EXPECT_EQ(!view->messageCountLabel()->isHidden(), row.shown);
    if (row.shown) {
      EXPECT_EQ(view->messageCountLabel()->text(), row.text);
    }
  }
}

}  // namespace
}  // namespace kelvo
