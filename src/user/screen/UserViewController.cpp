/*
 * Runs the user tab's home screen, whose views are built in code by buildUserHome: a scrolling
 * profile page, two title bars cross-faded by scroll offset, a bind-phone banner, and a login
 * cover for logged-out users. Profile data comes from the user center, through a weakly held
 * observer and a forced refresh started by pulling the page down. The banner shifts the title
 * bars, pager and refresh views down and restores their saved frames on removal. Menu items,
 * header targets and buttons push screens created by name onto the tab bar's navigation controller
 * when there is one.
 */
#include "user/screen/UserViewController.h"

#include <algorithm>
#include <any>
#include <cstdio>
#include <utility>

#include "account/config/NumericalManager.h"
#include "account/manager/KXVersionManager.h"
#include "account/manager/TipsEventManager.h"
#include "account/model/Contacts.h"
#include "account/model/User.h"
#include "account/model/UserStatus.h"
#include "account/session/UserCenter.h"
#include "account/user/UploadUserAvatarService.h"
#include "analytics/KXUMSAgent.h"
#include "capture/model/PhotoSource.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/style/LabelRefresh.h"
#include "kit/control/KXScrollView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIPinchGestureRecognizer.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITabBar.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TabSwitchNotification.h"
#include "shell/base/ViewControllerInfo.h"
#include "shell/base/login/LoginNavigationController.h"
#include "user/lists/UserListRows.h"
#include "user/screen/LevelDetailViewController.h"
#include "user/view/KXRefreshLoadingView.h"
#include "user/view/UpdatingView.h"
#include "user/view/VistorUserInfoAdapter.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

// The status bar is 20 points tall, and the title bars sit 44 points high beneath it.
constexpr CGFloat kStatusBarHeight = 20;
constexpr CGFloat kHomeTitleBarHeight = 44;
// The banner lies over the status bar as the title bars do: its controls
// fill the bar's height below the status bar, so that a toast placed over
// the status bar (the home's toasts are, at y 37.5) never lies on its text.
constexpr CGFloat kBannerHeight = kStatusBarHeight + kHomeTitleBarHeight;
// The updating spinner is a 24-point square, first placed just above the top edge.
constexpr CGFloat kUpdatingSide = 24;
constexpr CGFloat kRefreshHeight = 60;
// The name label's y. Both badges are placed from it, 1 and 3 points lower, so the 14-point star
// sits centred in the 18-point cover.
constexpr CGFloat kNameY = 96;
// The title cross-fade: fully the first bar up to this offset, fully the
// second bar this far past it.
constexpr CGFloat kFadeStart = 80;
// For example, offset 123 gives t = (123 − 80) / 86 = 0.5, so each bar shows at alpha 0.5.
constexpr CGFloat kFadeLength = 86;
constexpr std::int32_t kNavigationPopType = 4;

UIColor homeGreen() { return UIColor::colorWithRed(43 / 255.0, 138 / 255.0, 87 / 255.0, 1); }

// Every title-bar button uses this 15-point white title.
std::shared_ptr<UIButton> titleButton(CGRect frame, const char* title) {
  auto button = UIButton::create(frame);
  button->setTitle(title, UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  return button;
}

// Created hidden; only updateSettingRedPoint shows it.
std::shared_ptr<UIImageView> redDot(CGRect frame) {
  auto dot = UIImageView::createWithImage(UIImage::imageNamed("image_setting_new_mark"));
  dot->setFrame(frame);
  dot->setHidden(true);
  return dot;
}

// The clear title bar lies over the header's top, the avatar's top among
// it: only its buttons take touches, the rest goes to the page beneath.
class SeeThroughBar : public UIView {
 public:
  // Touches that land on the bar's own background return null and pass to the page beneath; its
  // buttons still receive theirs.
  std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override {
    auto hit = UIView::hitTest(point, event);
    return hit.get() == this ? nullptr : hit;
  }
};

// A title bar with the feedback and settings buttons; `opaque` is the one
// that shows once the header has scrolled away.
std::shared_ptr<UIView> buildTitleBar(const std::shared_ptr<UserViewController>& screen, bool opaque, CGFloat width,
                                      std::shared_ptr<UIImageView>& dot) {
  const CGRect frame = CGRectMake(0, kStatusBarHeight, width, kHomeTitleBarHeight);
  // Only the clear bar uses SeeThroughBar, because it lies over the header's top.
  std::shared_ptr<UIView> bar = opaque ? UIView::create(frame) : UIView::make<SeeThroughBar>(frame);
  bar->setBackgroundColor(opaque ? homeGreen() : UIColor::clearColor());
  auto feedback = titleButton(CGRectMake(6, 0, 50, kHomeTitleBarHeight), "反馈");
  addScreenAction(*feedback, screen, &UserViewController::onButtonFeedback, UIControlEventTouchUpInside);
  bar->addSubview(feedback);
  auto setting = titleButton(CGRectMake(width - 56, 0, 50, kHomeTitleBarHeight), "设置");
  addScreenAction(*setting, screen, &UserViewController::onButtonSetting, UIControlEventTouchUpInside);
  bar->addSubview(setting);
  // The out parameter lets the caller keep each bar's dot in its own red-dot field.
  dot = redDot(CGRectMake(width - 14, 10, 8, 8));
  bar->addSubview(dot);
#if KELVO_DEBUG_TOOLS
  if (!opaque) {
    auto test = titleButton(CGRectMake(width - 100, 0, 40, kHomeTitleBarHeight), "test");
    addScreenAction(*test, screen, &UserViewController::onButtonTest, UIControlEventTouchUpInside);
    bar->addSubview(test);
  }
#endif
  // Only the clear bar's buttons are kept as outlets.
  if (!opaque) {
    screen->navTitleFeedback = feedback;
    screen->navTitleSetting = setting;
  }
  return bar;
}

NibObjects buildUserHome(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat width = bounds.size.width;
  auto view = UIView::create(bounds);
  view->setBackgroundColor(UIColor::colorWithRed(236 / 255.0, 239 / 255.0, 241 / 255.0, 1));
  auto screen = std::dynamic_pointer_cast<UserViewController>(owner);
  // Any owner that is not this screen gets a plain background view with nothing else.
  if (!screen) return {view};

  auto statusBar = UIView::create(CGRectMake(0, 0, width, kStatusBarHeight));
  statusBar->setBackgroundColor(homeGreen());
  view->addSubview(statusBar);
  // The page ends above the tab bar. Its tag lets the scroll callbacks tell it apart from other
  // scroll views that call in.
  auto page = KXScrollView::create(
      CGRectMake(0, kStatusBarHeight, width, bounds.size.height - kStatusBarHeight - UITabBar::kHeight));
  page->setTag(UserViewController::kPageTag);
  page->setAlwaysBounceVertical(true);
  page->setShowsVerticalScrollIndicator(false);
  page->setDelegate(screen);
  view->addSubview(page);
  screen->contentScrollerView = page;

  screen->userHeaderView = UserBaseInfoView::create();
  page->addSubview(screen->userHeaderView);
  const auto& avatar = screen->userHeaderView->imageViewAvatar;
  avatar->setUserInteractionEnabled(true);
  auto preview = UITapGestureRecognizer::create();
  addScreenAction(*preview, screen, &UserViewController::showPreView);
  avatar->addGestureRecognizer(preview);
  auto pinch = UIPinchGestureRecognizer::create();
  addScreenAction(*pinch, screen, &UserViewController::handlePinch);
  avatar->addGestureRecognizer(pinch);
  // Starts zero wide; setUserTitle sizes and centres it once a user is known.
  screen->userName = UILabel::create(CGRectMake(0, kNameY, 0, 20));
  screen->userName->setFont(UIFont::boldSystemFontOfSize(16));
  screen->userName->setTextColor(UIColor::whiteColor());
  page->addSubview(screen->userName);
  screen->starImageViewCover = UIImageView::create(CGRectMake(0, kNameY + 1, 18, 18));
  screen->starImageViewCover->setHidden(true);
  page->addSubview(screen->starImageViewCover);
  screen->starImageView = UIImageView::create(CGRectMake(0, kNameY + 3, 14, 14));
  screen->starImageView->setHidden(true);
  page->addSubview(screen->starImageView);
  screen->userOperationOptionsView = UserOperationOptionsView::create();
  CGRect menu = screen->userOperationOptionsView->frame();
  // The menu sits 10 points below the header.
  menu.origin.y = screen->userHeaderView->frame().size.height + 10;
  screen->userOperationOptionsView->setFrame(menu);
  page->addSubview(screen->userOperationOptionsView);

  screen->navTitleView = buildTitleBar(screen, false, width, screen->settingRedPointNormal);
  view->addSubview(screen->navTitleView);
  screen->unavTitleView = buildTitleBar(screen, true, width, screen->settingRedPointUnnormal);
  // Hidden at first; changeNavTitleViewStatusWithOffset fades it in as the page scrolls.
  screen->unavTitleView->setAlpha(0);
  screen->navUserName = UILabel::create(CGRectMake(60, 0, width - 120, kHomeTitleBarHeight));
  screen->navUserName->setTextAlignment(NSTextAlignment::Center);
  screen->navUserName->setFont(UIFont::boldSystemFontOfSize(17));
  screen->navUserName->setTextColor(UIColor::whiteColor());
  screen->unavTitleView->addSubview(screen->navUserName);
  view->addSubview(screen->unavTitleView);

  auto banner = UIView::create(CGRectMake(0, 0, width, kBannerHeight));
  banner->setBackgroundColor(UIColor::colorWithRed(1, 0.96, 0.84, 1));
  auto bind = UIButton::create(CGRectMake(0, kStatusBarHeight, width - 44, kHomeTitleBarHeight));
  bind->setTitle("绑定手机，账号更安全  去绑定 >", UIControlStateNormal);
  bind->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  bind->setTitleColor(UIColor::colorWithRed(0.75, 0.45, 0.1, 1), UIControlStateNormal);
  addScreenAction(*bind, screen, &UserViewController::onButtonBindingPhoneTips, UIControlEventTouchUpInside);
  banner->addSubview(bind);
  auto close = UIButton::create(CGRectMake(width - 44, kStatusBarHeight, 44, kHomeTitleBarHeight));
  close->setTitle("×", UIControlStateNormal);
  close->setTitleColor(UIColor::colorWithWhite(0.5, 1), UIControlStateNormal);
  addScreenAction(*close, screen, &UserViewController::onRemoveBindingPhoneTips, UIControlEventTouchUpInside);
  banner->addSubview(close);
  // Built but not added to the view; addBindingPhoneTips adds it and removeBindingPhoneTips takes
  // it away.
  screen->viewBindingPhoneTips = banner;

  // The login cover is added in viewDidLoad, and viewWillAppear shows or hides it by login state.
  auto login = UIView::create(bounds);
  login->setBackgroundColor(view->backgroundColor());
  auto loginStatus = UIView::create(CGRectMake(0, 0, width, kStatusBarHeight));
  loginStatus->setBackgroundColor(homeGreen());
  login->addSubview(loginStatus);
  screen->vistorTableView = UITableView::create(
      CGRectMake(0, kStatusBarHeight, width, bounds.size.height - kStatusBarHeight - UITabBar::kHeight),
      UITableViewStyle::Grouped);
  screen->vistorTableView->setBackgroundColor(UIColor::clearColor());
  screen->vistorTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  login->addSubview(screen->vistorTableView);
  auto loginSetting = titleButton(CGRectMake(width - 56, kStatusBarHeight, 50, kHomeTitleBarHeight), "设置");
  addScreenAction(*loginSetting, screen, &UserViewController::onButtonSetting, UIControlEventTouchUpInside);
  login->addSubview(loginSetting);
  screen->settingRedPointUnlogin = redDot(CGRectMake(width - 14, kStatusBarHeight + 10, 8, 8));
  login->addSubview(screen->settingRedPointUnlogin);
  screen->loginView = login;

  screen->resetPasswordToast = UIView::create(CGRectMake(0, 64, width, 30));
  screen->resetPasswordToast->setHidden(true);
  view->addSubview(screen->resetPasswordToast);

  screen->setView(view);
  return {view};
}

void toastAtTop(const std::string& text) {
  // Centred across the screen at y kToastY.
  KXToast::makeToastAtCenterPosition(
      text, CGPointMake(UIScreen::mainScreen()->bounds().size.width / 2, UserViewController::kToastY), 0);
}

// The same id is passed as both arguments of logEvent.
void logHomeEvent(const char* eventId) { KXUMSAgent::getInstance()->logEvent(eventId, eventId); }

// A user without a contacts record counts as unbound.
bool hasBoundPhone(const User& user) { return user.contactsMsg && !user.contactsMsg->phone.empty(); }

void moveFrame(const std::shared_ptr<UIView>& view, CGFloat dy) {
  CGRect frame = view->frame();
  frame.origin.y += dy;
  view->setFrame(frame);
}

}  // namespace

UserViewController::UserViewController(std::string nibName) : BaseViewController(std::move(nibName)) {
  // The avatar files belong to the account that picked them: they go when
  // it logs out, whether or not this tab was ever opened.
  NotificationCenter::defaultCenter()->addObserver(this, UserCenter::kUserDidLogoutNotification, nullptr,
                                                   [](const Notification&) { UserBaseInfoView::removeAvatarFiles(); });
}

UserViewController::~UserViewController() {
  // Both removals use this pointer, the key every registration here uses, so none of the lambdas
  // below can run after destruction.
  UserCenter::myUserCenter()->removeMyUserObserver(static_cast<const void*>(this));
  NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this));
}

void UserViewController::registerClass() {
  // The builder, the screen-table entry and the action names all go under kName.
  UINib::registerBuilder(kName, buildUserHome);
  ScreenTable::define<UserViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("onButtonBindingPhoneTips:", &UserViewController::onButtonBindingPhoneTips),
                    screenAction("onButtonFeedback:", &UserViewController::onButtonFeedback),
                    screenAction("handlePinch:", &UserViewController::handlePinch),
                    screenAction("onButtonSetting:", &UserViewController::onButtonSetting),
                    screenAction("onButtonTest:", &UserViewController::onButtonTest),
                    screenAction("onRemoveBindingPhoneTips:", &UserViewController::onRemoveBindingPhoneTips),
                    screenAction("showPreView:", &UserViewController::showPreView));
  // The menu and header views are built inside this screen, so their action names are registered
  // here too.
  UserOperationOptionsView::registerActions();
  nameScreenActions("UserBaseInfoView", screenAction("onTapUserHead:", &UserBaseInfoView::onTapUserHead),
                    screenAction("onTapUserLevel:", &UserBaseInfoView::onTapUserLevel),
                    screenAction("onButtonStore:", &UserBaseInfoView::onButtonStore),
                    screenAction("onButtonPibbetRules:", &UserBaseInfoView::onButtonPibbetRules));
}

void UserViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto center = NotificationCenter::defaultCenter();
  // These lambdas capture a raw this; the destructor's removal keeps them from outliving the
  // screen.
  center->addObserver(this, kUpdateUserMsgNotification, nullptr, [this](const Notification&) {
    if (UserCenter::myUserCenter()->isLoggedIn()) updateUserInfo();
  });
  // The notification name is the tab-switch prefix, an underscore, then kName; it scrolls the page
  // back to the top.
  center->addObserver(this, std::string(kTabSwitchNotificationPrefix) + "_" + kName, nullptr,
                      [this](const Notification&) { contentScrollerView->setContentOffset(CGPointZero, true); });
  center->addObserver(this, kInvitationSuccessNotification, nullptr,
                      [this](const Notification&) { verificateInvitationCodeSuccess(); });

  auto self = sharedFromThisAs<UserViewController>();
  vistorInfoAdapter = std::make_shared<VistorUserInfoAdapter>();
  vistorTableView->setDelegate(vistorInfoAdapter);
  vistorTableView->setDataSource(vistorInfoAdapter);
  loginView->setHidden(true);
  // Added last, so it lies over everything built by the interface.
  view()->addSubview(loginView);

  auto page = view()->viewWithTag(kPageTag);
  // Placed just above the page and below the title bars, which were added after the page, so the
  // title bars and banner cover it.
  updateView = UpdatingView::create(CGRectMake(280, -kUpdatingSide, kUpdatingSide, kUpdatingSide));
  updateView->setOriginalFrame(updateView->frame());
  updateView->setMaxOffset(kUpdatingMaxOffset);
  updateView->setHidden(true);
  view()->insertSubviewAbove(updateView, page);

  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  refreshUpdateView = KXRefreshLoadingView::create(CGRectMake(0, 0, width, kRefreshHeight));
  const CGFloat height = refreshUpdateView->frame().size.height;
  // Starts one height above the top. The values here (phase-one frame at y 30, maximum offset 130,
  // phase-one offset 80 for a 60-point height) are the ones removeBindingPhoneTips restores.
  refreshUpdateView->setFrame(CGRectMake(0, -height, width, height));
  refreshUpdateView->setOriginalFrame(refreshUpdateView->frame());
  refreshUpdateView->setPhaseOneFrame(CGRectMake(0, 30, width, height));
  refreshUpdateView->setMaxOffsetY(height + 70);
  refreshUpdateView->setPhaseOneOffsetY(height + 20);
  refreshUpdateView->changeStateTo(KXRefreshLoadingView::kStatePull);
  view()->insertSubviewAbove(refreshUpdateView, page);

  userOperationOptionsView->setDelegate(self);
  userHeaderView->setDelegate(self);
  initializeUserCenterObserver();
  // Cleared last so a pull refresh can start once setup is done.
  isLoading_ = false;
}

void UserViewController::initializeUserCenterObserver() {
  std::weak_ptr<UserViewController> weak = sharedFromThisAs<UserViewController>();
  // Holds the screen weakly, so the user center's copy of the observer cannot keep the screen
  // alive. The member keeps the function alive.
  userObserver_ = std::make_shared<const std::function<void(const std::shared_ptr<User>&)>>(
      [weak](const std::shared_ptr<User>& user) {
        if (auto me = weak.lock()) me->userObserved(user);
      });
  UserCenter::myUserCenter()->addMyUserObserver(sharedFromThisAs<UserViewController>(), userObserver_);
}

void UserViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  loginView->setFrame(UIScreen::mainScreen()->bounds());
  showTips();
  showNewVersionRemindIfNeed();
  if (UserCenter::myUserCenter()->isLoggedIn()) {
    loginView->setHidden(true);
    // The alert only comes up while logged in, and showBindTips adds further conditions.
    showBindTips();
    updateScrollViewContentSize();
  } else {
    loginView->setHidden(false);
    view()->bringSubviewToFront(loginView);
    // The toast is released for good; later appearances find it null and skip this.
    if (resetPasswordToast) {
      resetPasswordToast->removeFromSuperview();
      resetPasswordToast.reset();
    }
  }
}

void UserViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Returns while the login cover is showing, so no navigation info is recorded and no user is
  // read.
  if (!loginView->isHidden()) return;
  auto navigation = tabNavigationController();
  userHeaderView->setViewController(navigation);
  if (auto shell = std::dynamic_pointer_cast<BaseNavigationViewController>(navigation)) {
    shell->setViewcontrollerScrollPreventTrigger(true);
    auto info = std::make_shared<ViewControllerInfo>();
    info->current_pop_type = kNavigationPopType;
    shell->setViewcontrollerScrollPreventTrigger(false);
    // Records pop type 4 for the current screen on the shell navigation controller, when the
    // controller is one.
    shell->addCurrentViewControllerInfo(info);
  }
  updateUserInfo();
}

void UserViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  // Stops any pull-refresh animation left running when the tab is left.
  updateView->finishedAnimate(true);
  refreshUpdateView->changeStateTo(KXRefreshLoadingView::kStatePull);
}

// ---- Profile data ----

void UserViewController::updateUserInfo() {
  // Shows the cached user at once, then asks the user center to update.
  currentUser_ = UserCenter::myUserCenter()->myUser();
  setUserInfo(currentUser_);
  UserCenter::myUserCenter()->setNeedUpdate();
}

void UserViewController::stopUpdating() {
  // Only a running update is stopped and its refresh view moved to finishing.
  if (!updateView->is_updating()) return;
  updateView->finishedAnimate(false);
  refreshUpdateView->changeStateTo(KXRefreshLoadingView::kStateFinishing);
}

void UserViewController::userObserved(const std::shared_ptr<User>& user) {
  isLoading_ = false;
  if (user) {
    currentUser_ = user;
    setUserInfo(user);
    stopUpdating();
    // Clears the first-entry flag once a user arrives, so showBindTips may show the alert on a
    // later appearance.
    if (user->status) user->status->isFirstEnterUserCenter = false;
    return;
  }
  stopUpdating();
  // A null user means the update failed: the spinner stops and a toast shows.
  toastAtTop(kUpdateFailedToast);
}

void UserViewController::onceUpdateUserInfo() {
  // Set while the forced update runs; scrollViewDidEndDragging refuses to start another pull
  // refresh until it is cleared.
  isLoading_ = true;
  currentUser_ = UserCenter::myUserCenter()->myUser();
  setUserInfo(currentUser_);
  std::weak_ptr<UserViewController> weak = sharedFromThisAs<UserViewController>();
  UserCenter::myUserCenter()->onceUpdateStrongNeed([weak](const std::shared_ptr<User>& user, bool success) {
    auto me = weak.lock();
    // Success returns without changes here; only the failure path below updates the screen.
    if (!me || success) return;
    me->isLoading_ = false;
    if (user) {
      me->currentUser_ = user;
      me->setUserInfo(user);
      me->stopUpdating();
      if (user->status) user->status->isFirstEnterUserCenter = false;
    }
    toastAtTop(kRefreshFailedToast);
  });
}

void UserViewController::setUserInfo(const std::shared_ptr<User>& user) {
  // A null user changes nothing on screen.
  if (!user) return;
  showTips();
  setUserTitle(*user);
  userHeaderView->setUserInfo(user);
  userOperationOptionsView->setUserInfo(user);
  updateScrollViewContentSize();
}

void UserViewController::setUserTitle(const User& user) {
  LabelRefresh::setUserNameLabelWithMaxWidth(*userName, user.username(), kNameMaxWidth);
  userName->setText(user.username());
  CGRect name = userName->frame();
  // Centres the sized label. On a 375-wide screen with a 120-wide name: x = 127.5, the cover badge
  // at 251.5 and the star 2 points further at 253.5.
  name.origin.x = (UIScreen::mainScreen()->bounds().size.width - name.size.width) / 2;
  userName->setFrame(name);
  navUserName->setText(user.username());
  // The badge sits just after the name.
  for (const auto& badge : {starImageViewCover, starImageView}) {
    CGRect frame = badge->frame();
    frame.origin.x = name.origin.x + name.size.width + 4 + (badge == starImageView ? 2 : 0);
    badge->setFrame(frame);
  }
  // Non-masters hide both badges.
  if (!user.isMaster) {
    starImageView->setHidden(true);
    starImageViewCover->setHidden(true);
    return;
  }
  starImageView->setHidden(false);
  starImageViewCover->setHidden(false);
  switch (user.masterType) {
    case 0:
      starImageView->setHidden(true);
      starImageViewCover->setHidden(true);
      break;
    case 1:
      starImageView->setImage(UIImage::imageNamed("image_master_1_mini.png"));
      break;
    case 2:
      starImageView->setImage(UIImage::imageNamed("image_master_2_mini.png"));
      break;
    case 3:
    // Types 3 and 4 share one picture. Unknown types leave the badges visible with whatever image
    // they last had.
    case 4:
      starImageView->setImage(UIImage::imageNamed("image_master_3_mini.png"));
      break;
    default:
      break;
  }
}

void UserViewController::updateScrollViewContentSize() {
  // The content height is the header plus the menu plus 60 points, so the menu can scroll fully
  // into view.
  contentScrollerView->setContentSize(CGSizeMake(contentScrollerView->frame().size.width,
                                                 userHeaderView->frame().size.height +
                                                     userOperationOptionsView->frame().size.height + 60));
}

// ---- Scrolling ----

void UserViewController::feedScroll(UIScrollView& scrollView) {
  // Feeds the spinner and the refresh view the same offset, so both follow the pull.
  updateView->startScrollAnimateWithOffset(scrollView.contentOffset().y);
  refreshUpdateView->scrollWithScrollview(scrollView);
}

void UserViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  // Runs for any scroll view that calls in; the rest only for the page.
  userHeaderView->changeBackground(scrollView);
  if (scrollView.tag() != kPageTag) return;
  const CGFloat y = scrollView.contentOffset().y;
  if (!updateView->is_updating()) {
    feedScroll(scrollView);
  } else if (y > 0) {
    updateView->finishedAnimate(true);
    refreshUpdateView->changeStateTo(KXRefreshLoadingView::kStatePull);
  }
  changeNavTitleViewStatusWithOffset(y);
}

void UserViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
  userHeaderView->changeBackground(scrollView);
}

void UserViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
  if (scrollView.tag() != kPageTag) return;
  if (!updateView->is_updating()) feedScroll(scrollView);
  const CGFloat y = scrollView.contentOffset().y;
  // A refresh starts only when the pull goes past the phase-one offset (80 by default, 60 with the
  // banner), no update is running, and the refresh view is in its release state.
  if (y < -refreshUpdateView->phaseOneOffsetY() && !isLoading_ &&
      refreshUpdateView->currentSate() == KXRefreshLoadingView::kStateRelease) {
    updateView->loadingAnimate();
    updateView->setIs_updating(true);
    refreshUpdateView->changeStateTo(KXRefreshLoadingView::kStateRefreshing);
    std::weak_ptr<UserViewController> weak = sharedFromThisAs<UserViewController>();
    // Waits kUpdateStartDelay before the request, and skips it if the screen is gone by then.
    dispatchMainAfter(kUpdateStartDelay, [weak] {
      if (auto me = weak.lock()) me->onceUpdateUserInfo();
    });
  }
}

void UserViewController::changeNavTitleViewStatusWithOffset(CGFloat y) {
  const CGFloat t = (y - kFadeStart) / kFadeLength;
  // Clamps the fade to 0 to 1, so above 80 the clear bar shows fully and past 166 the green bar
  // does.
  const CGFloat alpha = t <= 0 ? 1 : (t <= 1 ? 1 - t : 0);
  navTitleView->setAlpha(alpha);
  unavTitleView->setAlpha(1 - alpha);
}

// ---- Bind-phone banner and alert, new-version dots ----

bool UserViewController::isBindingPhoneTipsShown() const { return viewBindingPhoneTips->superview() != nullptr; }

void UserViewController::showTips() {
  auto user = UserCenter::myUserCenter()->myUser();
  // The banner goes once the user closed it, when no user is logged in, or when a phone is already
  // bound.
  if (TipsEventManager::sharedManager()->existsTipsEvent(kTipBindBannerClosed) || !user || hasBoundPhone(*user)) {
    removeBindingPhoneTips();
  } else {
    addBindingPhoneTips();
  }
}

void UserViewController::addBindingPhoneTips() {
  // Adding twice would shift the frames twice and overwrite the saved originals.
  if (isBindingPhoneTipsShown()) return;
  const CGFloat h = viewBindingPhoneTips->frame().size.height;
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  viewBindingPhoneTips->setFrame(CGRectMake(0, 0, width, h));
  view()->addSubview(viewBindingPhoneTips);

  // Each original frame is saved before it moves, so removeBindingPhoneTips can put it back.
  originUpdateViewFrame_ = updateView->frame();
  // The banner is 64 tall and already covers the 20-point status bar. The bars therefore move h −
  // 20 = 44, while the spinner moves the full h.
  updateView->setMaxOffset(updateView->maxOffset() + h - 20);
  moveFrame(updateView, h);
  updateView->setOriginalFrame(updateView->frame());

  originRefreshViewFrame_ = refreshUpdateView->frame();
  const CGFloat refreshHeight = refreshUpdateView->frame().size.height;
  refreshUpdateView->setMaxOffsetY(refreshUpdateView->maxOffsetY() + h - 20);
  // With the banner, the refresh starts at a 60-point pull instead of 80.
  refreshUpdateView->setPhaseOneOffsetY(refreshHeight);
  moveFrame(refreshUpdateView, h);
  refreshUpdateView->setOriginalFrame(refreshUpdateView->frame());
  refreshUpdateView->setPhaseOneFrame(CGRectMake(0, h + 10, width, refreshHeight));

  originNavTitleViewFrame_ = navTitleView->frame();
  CGRect bars = originNavTitleViewFrame_;
  bars.origin.y += h - 20;
  navTitleView->setFrame(bars);
  unavTitleView->setFrame(bars);

  originContentScrollViewFrame_ = contentScrollerView->frame();
  CGRect page = originContentScrollViewFrame_;
  page.origin.y += h - 20;
  // The page shrinks by the full banner height, so its bottom edge moves up 20 and stays clear of
  // the tab bar.
  page.size.height -= h;
  contentScrollerView->setFrame(page);
  updateScrollViewContentSize();
}

void UserViewController::removeBindingPhoneTips() {
  // Restores only after an add, the only path that fills the saved frames.
  if (!isBindingPhoneTipsShown()) return;
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  // These restore the same values viewDidLoad set.
  updateView->setMaxOffset(kUpdatingMaxOffset);
  updateView->setFrame(originUpdateViewFrame_);
  updateView->setOriginalFrame(originUpdateViewFrame_);

  const CGFloat refreshHeight = refreshUpdateView->frame().size.height;
  refreshUpdateView->setMaxOffsetY(refreshHeight + 70);
  refreshUpdateView->setPhaseOneOffsetY(refreshHeight + 20);
  refreshUpdateView->setFrame(originRefreshViewFrame_);
  refreshUpdateView->setOriginalFrame(originRefreshViewFrame_);
  refreshUpdateView->setPhaseOneFrame(CGRectMake(0, 30, width, refreshHeight));

  navTitleView->setFrame(originNavTitleViewFrame_);
  unavTitleView->setFrame(originNavTitleViewFrame_);
  contentScrollerView->setFrame(originContentScrollViewFrame_);
  viewBindingPhoneTips->removeFromSuperview();
  updateScrollViewContentSize();
}

void UserViewController::showBindTips() {
  auto user = UserCenter::myUserCenter()->myUser();
  if (!user || hasBoundPhone(*user)) return;
  // Skipped on a user's first entry into the user center; userObserved clears that flag.
  if (user->status && user->status->isFirstEnterUserCenter) return;
  auto tips = TipsEventManager::sharedManager();
  // Both buttons save the answered event, so the alert shows at most once.
  if (tips->existsTipsEvent(kTipBindAlertAnswered)) return;
  std::weak_ptr<UserViewController> weak = sharedFromThisAs<UserViewController>();
  KXAlertView::initWithTitle(kBindAlertTitle, "", "下次再说", "去绑定", [weak](std::int64_t index) {
    TipsEventManager::sharedManager()->saveTipsEvent(kTipBindAlertAnswered);
    // Index 1, the second button, opens the phone binding screen.
    if (auto me = weak.lock(); me && index == 1) me->pushScreenNamed("BindingPhoneViewController");
  })->show();
}

void UserViewController::showNewVersionRemindIfNeed() {
  // The dot shows while an update exists that the user has not yet been marked as seeing.
  updateSettingRedPoint(KXVersionManager::sharedManager()->hasVersionUpdate() &&
                        !TipsEventManager::sharedManager()->existsTipsEvent(kTipNewVersionSeen));
}

void UserViewController::updateSettingRedPoint(bool show) {
  // The clear bar, the green bar and the login cover each have their own dot, so all three are set
  // together.
  for (const auto& dot : {settingRedPointNormal, settingRedPointUnnormal, settingRedPointUnlogin}) {
    dot->setHidden(!show);
  }
}

// ---- Invitation reward ----

void UserViewController::verificateInvitationCodeSuccess() {
  // Stops listening, so later success notifications leave this screen alone and the box shows
  // once.
  NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this), kInvitationSuccessNotification,
                                                      nullptr);
  if (currentUser_) {
    // Marks the user as invited locally, so isNeedShowInvitationCode turns false and the menu is
    // redrawn.
    currentUser_->isInvited = true;
    setUserInfo(currentUser_);
  }
  showInvititaionCodeSuceessBox();
}

void UserViewController::showInvititaionCodeSuceessBox() {
  char message[160];
  // The reward message is cut to 159 characters by the 160-byte buffer.
  std::snprintf(message, sizeof message, kRewardMessage,
                NumericalManager::sharedManager()->getNumericalValueWithType(UserOperationOptionsView::kInvitedRewardKind));
  std::weak_ptr<UserViewController> weak = sharedFromThisAs<UserViewController>();
  // The box's cancel button is the one that invites: it opens the friend
  // inviting screen, and "取消" is its okay button.
  KXAlertView::initWithTitle("", message, "邀请同学", "取消", [weak](std::int64_t index) {
    // Index 0 is the first button.
    if (auto me = weak.lock(); me && index == 0) {
      if (auto navigation = me->navigationController()) {
        navigation->pushViewController(ScreenTable::create("AddressBookViewController"), true);
      }
    }
  })->show();
}

// ---- Menu and header ----

bool UserViewController::isNeedShowInvitationCode() { return currentUser_ && !currentUser_->isInvited; }

void UserViewController::userOperationOptionsViewDidSelectedOperationType(UserOperationOptionsView&,
                                                                          std::int64_t operation) {
  struct Entry {
    std::int64_t type;
    const char* screen;
    const char* eventId;
  };
  static constexpr Entry kMenu[] = {
      {UserOperationOptionsView::kMaster, "MasterRoadViewController", "1107"},
      {UserOperationOptionsView::kQuestions, "UserQuestionsViewController", "1105"},
      {UserOperationOptionsView::kAnswers, "UserAnswersViewController", "1106"},
      {UserOperationOptionsView::kItems, "MyItemsViewController", "1125"},
      {UserOperationOptionsView::kRelations, "MyRelationViewController", "1124"},
      {UserOperationOptionsView::kTasks, "DailyTasksViewController", "1119"},
      {UserOperationOptionsView::kCollections, "UserCollectionsViewController", "1117"},
      {UserOperationOptionsView::kCommunity, "UserCommunityViewController", "1118"},
      {UserOperationOptionsView::kVerificationCode, "VerificaitonCodeViewController", "1122"},
  };
  // Operations missing from the table do nothing.
  const auto* entry = std::find_if(std::begin(kMenu), std::end(kMenu),
                                   [operation](const Entry& e) { return e.type == operation; });
  if (entry == std::end(kMenu)) return;
  // My items logs once its screen exists; the others before.
  if (operation != UserOperationOptionsView::kItems) logHomeEvent(entry->eventId);
  // A name the table cannot create gives null, and push ignores null.
  auto screen = ScreenTable::create(entry->screen);
  if (operation == UserOperationOptionsView::kItems) logHomeEvent(entry->eventId);
  push(screen);
}

void UserViewController::userBaseInfoView(UserBaseInfoView&, std::int64_t target) {
  switch (target) {
    case UserBaseInfoView::kTargetLevel: {
      logHomeEvent("1103");
      auto level = std::make_shared<LevelDetailViewController>();
      // The level screen gets the current user handed to it directly.
      level->setCurrentUser(currentUser_);
      push(level);
      break;
    }
    case UserBaseInfoView::kTargetStore:
      // The store's header entry always opens tab 0.
      goToStoreWithTabType(0);
      break;
    case UserBaseInfoView::kTargetPibbetRules:
      logHomeEvent("1121");
      push(ScreenTable::create("WapBrowserViewController", "initWithTargetURL:title:",
                               {ServerConfig::shared()->siteURL() + "/jst/pibbetIntro", std::string()}));
      break;
    default:
      break;
  }
}

void UserViewController::goToStoreWithTabType(std::int64_t tab) {
  logHomeEvent("1116");
  MyWebCacheManager::shareManager()->gotoShopControllerWithType(tabNavigationController(), tab);
}

void UserViewController::userBaseInfoViewUploadImage(UserBaseInfoView&, const std::shared_ptr<UIImage>& image) {
  std::weak_ptr<UserViewController> weak = sharedFromThisAs<UserViewController>();
  UploadUserAvatarService::getInstance()->startUploadUserAvatar(
      image, currentUser_, sharedFromThisAs<UserViewController>(),
      [weak, image](const std::shared_ptr<ServiceResultObject>& result, const std::shared_ptr<User>&) {
        auto me = weak.lock();
        if (!me) return;
        // A null result shows an empty toast.
        toastAtTop(result ? result->detail.value_or("") : std::string());
        const bool success = result && result->success();
        if (success) logHomeEvent("1102");
        // The header is refreshed with the picked image and the success flag on both outcomes.
        me->userHeaderView->refreshHead(image, success);
      });
}

void UserViewController::loginNavigationControllerWillDismiss(LoginNavigationController&) {
  // Reloads the profile only if the login actually succeeded.
  if (UserCenter::myUserCenter()->isLoggedIn()) updateUserInfo();
}

// ---- Buttons ----

void UserViewController::onButtonSetting(UIControl&) {
  logHomeEvent("1104");
  // Opened by name, the settings home makes a fresh model and takes my
  // user itself.
  pushScreenNamed("SettingViewController");
  // Hides all three dots on tap; this method saves no tips event.
  updateSettingRedPoint(false);
}

void UserViewController::onButtonFeedback(UIControl&) { pushScreenNamed("FeedbackViewController"); }

void UserViewController::onButtonLogin(UIControl&) {
  auto login = LoginNavigationController::initAccordingToLoginRecord();
  login->setLoginNavigationDelegate(sharedFromThisAs<UserViewController>());
  // Presented from the tab bar's navigation controller; nothing happens without one.
  if (auto navigation = tabNavigationController()) navigation->presentViewController(login, true, nullptr);
}

void UserViewController::onButtonBindingPhoneTips(UIControl&) { pushScreenNamed("BindingPhoneViewController"); }

void UserViewController::onRemoveBindingPhoneTips(UIControl&) {
  // Saving the event keeps showTips from adding the banner on later appearances.
  TipsEventManager::sharedManager()->saveTipsEvent(kTipBindBannerClosed);
  removeBindingPhoneTips();
}

void UserViewController::handlePinch(UIGestureRecognizer& recognizer) {
  auto& pinch = static_cast<UIPinchGestureRecognizer&>(recognizer);
  if (auto pinched = pinch.view()) {
    // Each step multiplies in the change since the last step; two 1.1 steps give 1.21.
    pinched->setTransform(CGAffineTransformScale(pinched->transform(), pinch.scale(), pinch.scale()));
  }
  // Resetting to 1 makes the next scale relative to this step.
  pinch.setScale(1);
}

void UserViewController::onButtonTest(UIControl&) {
  auto photo = std::make_shared<PhotoSource>();
  photo->setImage(UIImage::imageNamed(kTestPicture));
  // Opens the question screen with a fixed test picture.
  push(ScreenTable::create("QuestionViewController", "initWithQuestionImage:", {std::any(photo)}));
}

void UserViewController::showPreView(UIGestureRecognizer& recognizer) {
  // The preview is owned by the tab bar controller when there is one, else by this screen.
  std::shared_ptr<UIViewController> owner = tabBarController();
  if (!owner) owner = selfController();
  user_list_rows::showPicturePreview(recognizer, owner);
}

std::shared_ptr<UINavigationController> UserViewController::tabNavigationController() const {
  // Prefers the navigation controller around the tab bar, so pushed screens cover the tabs, then
  // this screen's own.
  if (auto tabs = tabBarController()) {
    if (auto navigation = tabs->navigationController()) return navigation;
  }
  return navigationController();
}

void UserViewController::push(const std::shared_ptr<UIViewController>& screen) {
  // Does nothing when either the navigation controller or the screen is missing.
  if (auto navigation = tabNavigationController(); navigation && screen) navigation->pushViewController(screen, true);
}

void UserViewController::pushScreenNamed(const std::string& name) { push(ScreenTable::create(name)); }

}  // namespace kelvo
