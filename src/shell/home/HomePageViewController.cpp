/*
 * Runs the home page screen. A registered code-built interface lays out a search bar, a message
 * button, a large camera button and a hidden activity view, then hands them to the page through
 * setOutlets() and setView(). viewDidLoad() makes the page the delegate of both small views,
 * observes the unread-count notification and the view model's two activity keys, and asks for
 * activity info. Each activity change flows through activityInfoChanged() into the activity view.
 * viewWillAppear() places the camera and the activity view by screen height through two constraint
 * constants, and the actions log an event and push other screens by registered name.
 */
#include "shell/home/HomePageViewController.h"

#include "account/activity/ActivityBean.h"
#include "account/activity/ActivityManager.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/util/CommonUtil.h"
#include "messages/count/MessageManager.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITabBarController.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/home/ActivityViewModel.h"
#include "shell/home/HomePageActivityView.h"
#include "shell/home/HomePageMessageView.h"

namespace kelvo {
namespace {

constexpr CGFloat kCameraSize = 150;
constexpr const char* kCameraPicture = "button_homepage_camera";
constexpr const char* kCameraPressedPicture = "button_homepage_camera_highlighted";
constexpr CGFloat kCameraTitleSize = 16;
// The title's centre moves from the disc's centre to below the camera.
constexpr CGFloat kCameraTitleDrop = 70;
constexpr CGFloat kTopBarY = 28;
constexpr CGFloat kActivityHeight = 60;

NibObjects buildInterface(const std::shared_ptr<KVCObject>& owner) {
  // The root is sized to the whole main screen, not to any container the page is placed in later.
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto view = UIView::create(bounds);
  // The screens' readable green: the message button's white title reads on it.
  view->setBackgroundColor(ColorStyle::readableGreenColor());

  auto content = UIView::create(CGRectMake(0, 0, bounds.size.width, bounds.size.height));
  view->addSubview(content);

  HomePageViewController::Outlets outlets;
  // Leaves 60 points at the right: a 12-point margin plus room for the 44-point message view
  // placed at width - 54.
  outlets.searchBar = UIButton::create(CGRectMake(12, kTopBarY, bounds.size.width - 72, 32));
  outlets.searchBar->setBackgroundColor(UIColor::whiteColor());
  outlets.searchBar->setTitle(std::string(HomePageViewController::kSearchBarText), UIControlStateNormal);
  outlets.searchBar->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
  content->addSubview(outlets.searchBar);

  outlets.messageView = HomePageMessageView::loadFromNib();
  // Raised 6 points so the 44-point button is centred on the 32-point bar: both centres come out
  // at y 44 (28 + 16 and 22 + 22).
  outlets.messageView->setFrame(CGRectMake(bounds.size.width - 54, kTopBarY - 6, 44, 44));
  content->addSubview(outlets.messageView);

  // Centred horizontally. Its y of 0 is overridden by constraintButtonTop, whose constant
  // adaptViewPosition() sets.
  outlets.buttonCamera = UIButton::create(CGRectMake((bounds.size.width - kCameraSize) / 2, 0, kCameraSize, kCameraSize));
  // A white disc with the camera in its upper half; the title stands under
  // the camera, inside the disc.
  outlets.buttonCamera->setBackgroundImage(UIImage::imageNamed(kCameraPicture), UIControlStateNormal);
  outlets.buttonCamera->setBackgroundImage(UIImage::imageNamed(kCameraPressedPicture), UIControlStateHighlighted);
  outlets.buttonCamera->setTitle(std::string(HomePageViewController::kCameraLabel), UIControlStateNormal);
  outlets.buttonCamera->titleLabel()->setFont(UIFont::boldSystemFontOfSize(kCameraTitleSize));
  outlets.buttonCamera->setTitleEdgeInsets(UIEdgeInsetsMake(kCameraTitleDrop, 0, 0, 0));
  // The same green reads on the disc's white.
  outlets.buttonCamera->setTitleColor(ColorStyle::readableGreenColor(), UIControlStateNormal);
  outlets.buttonCamera->setTitleColor(ColorStyle::readableGreenPressedColor(), UIControlStateHighlighted);
  content->addSubview(outlets.buttonCamera);

  outlets.homePageActivityView = HomePageActivityView::loadFromNib();
  // Full width and 60 tall. Its top is driven by constraintViewBottom, not this frame, and it
  // stays hidden until update() gets a name.
  outlets.homePageActivityView->setFrame(CGRectMake(0, 0, bounds.size.width, kActivityHeight));
  outlets.homePageActivityView->setHidden(true);
  content->addSubview(outlets.homePageActivityView);

  // All three constraints start with a constant of 0. adaptViewPosition() later sets the camera
  // and activity constants; the top constraint goes to CommonUtil in viewDidLoad().
  outlets.constraintViewTop = NSLayoutConstraint::constraintWithItem(
      content, NSLayoutAttribute::Top, NSLayoutRelation::Equal, view, NSLayoutAttribute::Top, 1, 0);
  view->addConstraint(outlets.constraintViewTop);
  outlets.constraintButtonTop = NSLayoutConstraint::constraintWithItem(
      outlets.buttonCamera, NSLayoutAttribute::Top, NSLayoutRelation::Equal, content, NSLayoutAttribute::Top, 1, 0);
  content->addConstraint(outlets.constraintButtonTop);
  outlets.constraintViewBottom = NSLayoutConstraint::constraintWithItem(outlets.homePageActivityView,
                                                                        NSLayoutAttribute::Top, NSLayoutRelation::Equal,
                                                                        content, NSLayoutAttribute::Top, 1, 0);
  content->addConstraint(outlets.constraintViewBottom);

  // Without a HomePageViewController owner the view is still built and returned, but no actions,
  // outlets or view are wired to a page.
  if (auto page = std::dynamic_pointer_cast<HomePageViewController>(owner)) {
    addScreenAction(*outlets.searchBar, page, &HomePageViewController::searchBarOnPressed, UIControlEventTouchUpInside);
    addScreenAction(*outlets.buttonCamera, page, &HomePageViewController::cameraButtonOnPressed, UIControlEventTouchUpInside);
    page->setOutlets(outlets);
    page->setView(view);
  }
  return {view};
}

// The same id is used as both the event id and its label.
void logEvent(const char* id) { KXUMSAgent::getInstance()->logEvent(id, id); }

}  // namespace

HomePageViewController::HomePageViewController() : BaseViewController(kName) {
  // The view model exists from construction, so viewDidLoad() and the actions use it without a
  // null check.
  viewModel_ = std::make_shared<ActivityViewModel>();
}

HomePageViewController::~HomePageViewController() {
  // A non-zero token means viewDidLoad() registered the count observer.
  if (messageCountObserver_) NotificationCenter::defaultCenter()->removeObserver(messageCountObserver_);
  if (viewModel_ && homePageActivityView_) {
    ClassRegistry::removeObserver(*viewModel_, this, ActivityViewModel::kActivityNameKey, &viewModelContext_);
    ClassRegistry::removeObserver(*viewModel_, this, ActivityViewModel::kIsActivityNewKey, &viewModelContext_);
  }
}

void HomePageViewController::registerClass() {
  // Both small views' builders must be registered before this page's interface is built, because
  // the builder loads both from their interface files.
  ActivityViewModel::registerClass();
  HomePageActivityView::registerClass();
  HomePageMessageView::registerClass();
  UINib::registerBuilder(kName, buildInterface);
  ScreenTable::define<HomePageViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("cameraButtonOnPressed:", &HomePageViewController::cameraButtonOnPressed),
                    screenAction("searchBarOnPressed:", &HomePageViewController::searchBarOnPressed));
}

void HomePageViewController::setOutlets(Outlets outlets) {
  buttonCamera_ = std::move(outlets.buttonCamera);
  searchBar_ = std::move(outlets.searchBar);
  homePageActivityView_ = std::move(outlets.homePageActivityView);
  messageView_ = std::move(outlets.messageView);
  constraintViewTop_ = std::move(outlets.constraintViewTop);
  constraintViewBottom_ = std::move(outlets.constraintViewBottom);
  constraintButtonTop_ = std::move(outlets.constraintButtonTop);
}

void HomePageViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  CommonUtil::adaptTopContraintForIOS6(constraintViewTop_);
  auto self = sharedFromThisAs<HomePageViewController>();
  if (homePageActivityView_) homePageActivityView_->setDelegate(self);
  if (messageView_) messageView_->setDelegate(self);
  // The callbacks hold a weak pointer, so the notification center and view model do not keep the
  // page alive. A callback that arrives after the page is gone does nothing.
  std::weak_ptr<HomePageViewController> weak = self;
  // The message button shows the total unread count, as the tab bar does.
  messageCountObserver_ = NotificationCenter::defaultCenter()->addObserver(
      MessageManager::kUpdateMessageCountNotification, nullptr, [weak](const Notification&) {
        auto page = weak.lock();
        if (page && page->messageView_) {
          page->messageView_->setMessageCount(
              static_cast<std::int64_t>(MessageManager::getInstance()->getTotalMessageCount()));
        }
      });
  // Adds one observer per key, both tagged with viewModelContext_'s address. A change carrying any
  // other context is ignored.
  for (const char* key : {ActivityViewModel::kActivityNameKey, ActivityViewModel::kIsActivityNewKey}) {
    ClassRegistry::addObserver(*viewModel_, this, key, &viewModelContext_, [weak](const KeyValueChange& change) {
      auto page = weak.lock();
      if (page && change.context == &page->viewModelContext_) page->activityInfoChanged();
    });
  }
  // Called after the observers are added, so a value set during this call still reaches
  // activityInfoChanged().
  viewModel_->getActivityInfo();
}

void HomePageViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  ActivityManager::sharedManager()->tryGetActivities();
  adaptViewPosition();
  // Applies the new constraint constants at once, so the first frame shown already has the adapted
  // positions.
  if (auto root = view()) root->layoutIfNeeded();
}

void HomePageViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  viewModel_->updateActivityInfo();
  MessageManager::getInstance()->requestMessageCount();
}

CGFloat HomePageViewController::cameraTopFor(CGFloat screenHeight, CGFloat buttonHeight) {
  // With H 568 and h 150: (568 - 150) × 0.33 = 137.94.
  return (screenHeight - buttonHeight) * 0.33;
}

CGFloat HomePageViewController::viewBottomFor(CGFloat screenHeight, CGFloat buttonHeight) {
  const CGFloat top = cameraTopFor(screenHeight, buttonHeight);
  // Puts the activity view's top 35% of the way down the space below the camera. With H 568 and h
  // 150, the camera ends at 287.94, and 287.94 + (568 - 287.94) × 0.35 ≈ 385.96.
  return top + buttonHeight + (screenHeight - top - buttonHeight) * 0.35;
}

void HomePageViewController::adaptViewPosition() {
  if (!buttonCamera_) return;
  const CGFloat screenHeight = UIScreen::mainScreen()->bounds().size.height;
  // Uses the button's current frame height, which is 150 from the builder unless changed.
  const CGFloat buttonHeight = buttonCamera_->frame().size.height;
  if (constraintButtonTop_) constraintButtonTop_->setConstant(cameraTopFor(screenHeight, buttonHeight));
  if (constraintViewBottom_) constraintViewBottom_->setConstant(viewBottomFor(screenHeight, buttonHeight));
}

void HomePageViewController::activityInfoChanged() {
  // Reads both values fresh, whichever key changed. It then asks the root for layout, because the
  // button's width constraint may have changed.
  if (homePageActivityView_) homePageActivityView_->update(viewModel_->activityName(), viewModel_->isActivityNew());
  if (auto root = view()) root->setNeedsLayout();
}

void HomePageViewController::searchBarOnPressed(UIControl&) {
  logEvent("5002");
  auto navigation = navigationController();
  if (!navigation) return;
  // Returns quietly if the registry has no screen of that name.
  auto search = ScreenTable::create("SearchInputViewController");
  if (!search) return;
  // readLastSearchText, reached by name like the screen.
  ClassRegistry::setValueForKey(*search, "readLastSearchText", Value(true));
  navigation->pushViewController(search, true);
}

void HomePageViewController::cameraButtonOnPressed(UIControl&) {
  logEvent("5001");
  // The manager is made on the first press with the page as both arguments; each later press
  // reuses it with these settings.
  if (!photoManager_) {
    auto self = sharedFromThisAs<HomePageViewController>();
    photoManager_ = PhotoManager::initWithDelegate(self, self);
    photoManager_->setForQuestionOrAnswer(true);
    photoManager_->setForQuestion(true);
    photoManager_->setIsDismissWithAnimation(false);
    photoManager_->setNeedLandscape(true);
    photoManager_->setEditingTipsText(kCameraEditingTips);
  }
  // Straight to the own camera, without the sheet.
  photoManager_->show();
}

void HomePageViewController::photoManagerDidFinishedPickRicherPhotoSource(
    PhotoManager&, const std::shared_ptr<RicherPhotoSource>& photo) {
  photoManagerDidFinishedPickRicherPhotoSource(photo);
}

void HomePageViewController::photoManagerDidFinishedPickRicherPhotoSource(
    const std::shared_ptr<RicherPhotoSource>& photo) {
  auto tabBar = tabBarController();
  // Prefers the tab bar controller's navigation controller, so the pushed result covers the tab
  // bar; otherwise it falls back to the page's own.
  auto navigation = tabBar ? tabBar->navigationController() : navigationController();
  if (!navigation || !photo) return;
  // The photo is the one argument of the named initializer, wrapped in std::any.
  auto result = ScreenTable::create("OCRPostQuestionViewController", "initWithRicherPhotoSource:", {std::any(photo)});
  if (result) navigation->pushViewController(result, false);
}

void HomePageViewController::homePageMessageButtonDidOnClicked(HomePageMessageView&) {
  auto tabBar = tabBarController();
  // Only the tab bar controller's navigation controller is used, so without a tab bar the tap does
  // nothing.
  auto navigation = tabBar ? tabBar->navigationController() : nullptr;
  // A second tap while the message box is being pushed does nothing.
  if (!navigation || navigation->topViewController() != tabBar) return;
  logEvent("5004");
  if (auto box = ScreenTable::create("MessageViewController")) navigation->pushViewController(box, true);
}

void HomePageViewController::onButtonActivityOnPressed(HomePageActivityView&) {
  // This extra event is logged only when no user is logged in, and before the check for an
  // activity.
  if (!UserCenter::myUserCenter()->isLoggedIn()) logEvent("4909");
  // Fires after kActivityEventDelay seconds on the main queue. The lambda captures nothing, so it
  // runs even if the page is gone or no activity exists.
  dispatchMainAfter(kActivityEventDelay, [] { logEvent("5003"); });
  auto bean = viewModel_->getActivityBean();
  if (!bean) return;
  // Saves before the navigation check, so the save happens even when nothing gets pushed.
  viewModel_->saveActivityInfo();
  auto navigation = navigationController();
  if (!navigation) return;
  if (auto page = ScreenTable::create("ActivityViewController", "initWithActivityUrl:title:",
                                      {bean->activityUrl.value_or(""), bean->activityTitle.value_or("")})) {
    navigation->pushViewController(page, true);
  }
}

}  // namespace kelvo
