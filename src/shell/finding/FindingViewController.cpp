/*
 * Builds the discover page in code, a title over eight tappable rows in groups, and answers each
 * tap by logging events and opening the matching screen. buildInterface fills the outlets,
 * including red dots on five rows, the activity-name label with its right-edge constraint, and the
 * recommend row. viewDidLoad subscribes to the daily-mark and activity notifications, which
 * refresh the dots and the activity row. viewWillAppear decides whether the recommend row shows
 * and requests activities, and viewDidAppear refreshes both. Screens are pushed on the tab bar
 * controller's navigation controller when there is one, otherwise on the screen's own.
 */
#include "shell/finding/FindingViewController.h"

#include <utility>

#include "account/activity/ActivityBean.h"
#include "account/activity/ActivityManager.h"
#include "account/app/AppManager.h"
#include "account/config/SwitchConfig.h"
#include "account/config/UnifyConfig.h"
#include "account/config/UnifyConfigManager.h"
#include "account/manager/DailyMarkManager.h"
#include "account/manager/TipsEventManager.h"
#include "account/manager/UserDefaultHandler.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITabBarController.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationController.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

// One name serves both the interface builder registration and the screen table entry.
constexpr const char* kName = "FindingViewController";
constexpr CGFloat kRowHeight = 44;
constexpr CGFloat kGroupGap = 12;
constexpr CGFloat kMarkSide = 8;
constexpr CGFloat kActivityNameWidth = 150;

// The small red dot of news.
std::shared_ptr<UIImage> redMarkImage() {
  // The dot is 8 points square at scale 2, so the bitmap is 16 pixels square; it is not opaque, so
  // the corners stay transparent.
  UIGraphicsBeginImageContextWithOptions(CGSizeMake(kMarkSide, kMarkSide), false, 2);
  const auto context = UIGraphicsGetCurrentContext();
  context->setFillColor({0.95, 0.3, 0.24, 1});
  context->fillEllipseInRect(CGRectMake(0, 0, kMarkSide, kMarkSide));
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image;
}

// view is where dots and extra labels are inserted; button is where the tap action is wired.
struct Row {
  std::shared_ptr<UIView> view;
  std::shared_ptr<UIButton> button;
};

// One entry: a white row with its title, a grey hairline below and a
// transparent button over the whole row.
Row addRow(const std::shared_ptr<UIView>& container, CGFloat y, const std::string& title) {
  const CGFloat width = container->bounds().size.width;
  auto row = UIView::create(CGRectMake(0, y, width, kRowHeight));
  row->setBackgroundColor(UIColor::whiteColor());
  auto label = UILabel::create(CGRectMake(15, 0, 120, kRowHeight));
  label->setFont(UIFont::systemFontOfSize(16));
  label->setTextColor(UIColor::colorWithWhite(0.2, 1));
  label->setText(title);
  row->addSubview(label);
  // The 0.5-point hairline sits on the row's bottom edge, indented 15 points like the title.
  auto line = UIView::create(CGRectMake(15, kRowHeight - 0.5, width - 15, 0.5));
  line->setBackgroundColor(UIColor::colorWithWhite(0.85, 1));
  row->addSubview(line);
  // The button is added last, so it lies above the label and hairline and takes every touch in the
  // row.
  auto button = UIButton::create(row->bounds());
  row->addSubview(button);
  container->addSubview(row);
  return {row, button};
}

std::shared_ptr<UIImageView> addMark(const Row& row, const std::shared_ptr<UIImage>& image, CGFloat x) {
  // The dot is vertically centred: (44 − 8) / 2 = 18.
  auto mark = UIImageView::create(CGRectMake(x, (kRowHeight - kMarkSide) / 2, kMarkSide, kMarkSide));
  mark->setImage(image);
  // Index 0 puts the dot beneath the button, so a tap on the dot still reaches the row's action.
  row.view->insertSubview(mark, 0);
  return mark;
}

NibObjects buildInterface(const std::shared_ptr<KVCObject>& ownerObject) {
  // This cast is null when the owner is some other class; the outlets below are then skipped.
  auto screen = std::dynamic_pointer_cast<FindingViewController>(ownerObject);
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat width = bounds.size.width;
  auto view = UIView::create(bounds);
  view->setBackgroundColor(UIColor::colorWithRed(0.94, 0.94, 0.95, 1));

  auto title = UILabel::create(CGRectMake(0, 20, width, 44));
  title->setTextAlignment(NSTextAlignment::Center);
  title->setFont(UIFont::boldSystemFontOfSize(18));
  title->setText("发现");
  view->addSubview(title);
  auto titleTop =
      NSLayoutConstraint::constraintWithItem(title, NSLayoutAttribute::Top, NSLayoutRelation::Equal, view,
                                             NSLayoutAttribute::Top, 1, 20);
  view->addConstraint(titleTop);

  // The container starts at 64, which is the title's top of 20 plus its height of 44.
  auto container = UIView::create(CGRectMake(0, 64, width, bounds.size.height - 64));
  view->addSubview(container);

  const auto mark = redMarkImage();
  // For example, a 320-wide screen puts the dots at x 300, so they end at 308.
  const CGFloat markX = width - 20;
  CGFloat y = kGroupGap;
  // next captures y by reference and moves it down 44 per row, plus 12 after a row that ends a
  // group. Community sits at 12, store at 68, ranking at 112, practice at 168, daily at 212,
  // invite at 268, recommend at 312 and activity at 368.
  const auto next = [&](const std::string& text, bool groupEnds) {
    Row row = addRow(container, y, text);
    y += kRowHeight + (groupEnds ? kGroupGap : 0);
    return row;
  };
  const Row community = next("社区", true);
  const Row store = next("商城", false);
  const Row ranking = next("排行榜", true);
  const Row practice = next("每日一练", false);
  const Row daily = next("每日精选", true);
  const Row invite = next("邀请好友", false);
  const Row recommend = next("精品推荐", true);
  const Row activity = next("活动", true);

  // The label's x is irrelevant, because the constraint below places its right edge. It is
  // inserted at 0 so the row's button stays on top.
  auto activityName = UILabel::create(CGRectMake(0, 0, kActivityNameWidth, kRowHeight));
  activityName->setFont(UIFont::systemFontOfSize(14));
  activityName->setTextColor(UIColor::colorWithWhite(0.55, 1));
  activityName->setTextAlignment(NSTextAlignment::Right);
  activity.view->insertSubview(activityName, 0);
  // The row's right edge equals the label's right edge plus the constant, so the constant is the
  // gap between the label and the row's right side.
  auto labelRight =
      NSLayoutConstraint::constraintWithItem(activity.view, NSLayoutAttribute::Right, NSLayoutRelation::Equal,
                                             activityName, NSLayoutAttribute::Right, 1,
                                             FindingViewController::kActivityNameSpacing);
  activity.view->addConstraint(labelRight);

  if (screen) {
    using S = FindingViewController;
    addScreenAction(*community.button, screen, &S::onButtonCommunity, UIControlEventTouchUpInside);
    addScreenAction(*store.button, screen, &S::onButtonStore, UIControlEventTouchUpInside);
    addScreenAction(*ranking.button, screen, &S::onButtonRanking, UIControlEventTouchUpInside);
    addScreenAction(*practice.button, screen, &S::onButtonPractice, UIControlEventTouchUpInside);
    addScreenAction(*daily.button, screen, &S::onButtonDaily, UIControlEventTouchUpInside);
    addScreenAction(*invite.button, screen, &S::onButtonInvite, UIControlEventTouchUpInside);
    addScreenAction(*recommend.button, screen, &S::onButtonRecommend, UIControlEventTouchUpInside);
    addScreenAction(*activity.button, screen, &S::onButtonActivity, UIControlEventTouchUpInside);
    screen->imageStoreRedMark = addMark(store, mark, markX);
    screen->imageNewIQ = addMark(practice, mark, markX);
    screen->imageNewDaily = addMark(daily, mark, markX);
    screen->imageNewInvite = addMark(invite, mark, markX);
    screen->imageNew = addMark(activity, mark, markX);
    screen->labelNewestActivityName = activityName;
    screen->viewRecommend = recommend.view;
    screen->constraintTitleTop = titleTop;
    screen->constraintLabelRight = labelRight;
    screen->buttonLastButton = activity.button;
    screen->viewContainer = container;
  }
  // Any screen that loads this file gets its view, the outlets only a real
  // discover page.
  if (auto owner = std::dynamic_pointer_cast<UIViewController>(ownerObject)) owner->setView(view);
  return {view};
}

}  // namespace

FindingViewController::FindingViewController() : BaseViewController(kName) {}

// This removes every observer registered with this screen as the token in initNotification.
FindingViewController::~FindingViewController() { NotificationCenter::defaultCenter()->removeObserver(this); }

// Registers the builder, the screen table entry and the action names; it must happen once, before
// the page is created by name.
void FindingViewController::registerClass() {
  UINib::registerBuilder(kName, buildInterface);
  ScreenTable::define<FindingViewController, BaseViewController>(kName);
  nameScreenActions("FindingViewController",
                    screenAction("onButtonCommunity:", &FindingViewController::onButtonCommunity),
                    screenAction("onButtonStore:", &FindingViewController::onButtonStore),
                    screenAction("onButtonRanking:", &FindingViewController::onButtonRanking),
                    screenAction("onButtonPractice:", &FindingViewController::onButtonPractice),
                    screenAction("onButtonDaily:", &FindingViewController::onButtonDaily),
                    screenAction("onButtonInvite:", &FindingViewController::onButtonInvite),
                    screenAction("onButtonRecommend:", &FindingViewController::onButtonRecommend),
                    screenAction("onButtonActivity:", &FindingViewController::onButtonActivity));
}

void FindingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  initNotification();
  // Once the invite tip has been saved, which happens on the first invite tap, the invite dot
  // stays hidden.
  if (TipsEventManager::sharedManager()->existsTipsEvent(kInviteTip)) imageNewInvite->setHidden(true);
}

void FindingViewController::initNotification() {
  auto center = NotificationCenter::defaultCenter();
  std::weak_ptr<FindingViewController> weak = sharedFromThisAs<FindingViewController>();
  // Both observers hold the screen weakly, so a subscription does not keep the page alive.
  center->addObserver(this, DailyMarkManager::kUpdateMarkNotification, nullptr, [weak](const Notification&) {
    if (auto self = weak.lock()) self->updateRedMark();
  });
  center->addObserver(this, ActivityManager::kDidGetActivityNotification, nullptr, [weak](const Notification&) {
    if (auto self = weak.lock()) self->updateActivityState();
  });
}

void FindingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  const auto switches = UnifyConfigManager::sharedManager()->getConfigWithName<SwitchConfig>(KXSwitchConfig);
  // The recommend row shows only when verification has passed and the switch config exists with
  // hasAppRecommend set; a missing config hides the row.
  handleAppRecommendState(AppManager::sharedManager()->isVerifyPassed() && switches && switches->hasAppRecommend);
  ActivityManager::sharedManager()->tryGetActivities();
}

void FindingViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  updateActivityState();
  updateRedMark();
}

void FindingViewController::handleAppRecommendState(bool show) {
  if (viewRecommend) viewRecommend->setHidden(!show);
}

void FindingViewController::updateRedMark() {
  const auto marks = DailyMarkManager::sharedManager();
  // The store dot shows until the store tip has been saved.
  imageStoreRedMark->setHidden(TipsEventManager::sharedManager()->existsTipsEvent(kStoreTip));
  // The daily and practice dots show while their mark state is true.
  imageNewDaily->setHidden(!marks->getMarkStateWithType(kDailyMark));
  imageNewIQ->setHidden(!marks->getMarkStateWithType(kPracticeMark));
}

void FindingViewController::updateActivityState() {
  const auto activities = ActivityManager::sharedManager();
  // With no activity, the dot still shows on a first login.
  if (!activities->isActivityExisted()) {
    // The name keeps whatever it showed.
    setActivityState(false, imageNew);
    return;
  }
  const bool isNew = activities->isActivityNew();
  setActivityState(isNew, imageNew);
  resetNewestActivityNameLabelFrame(isNew);
  if (const auto& bean = activities->activityBean()) labelNewestActivityName->setText(bean->activityName.value_or(""));
}

void FindingViewController::setActivityState(bool isNew, const std::shared_ptr<UIImageView>& newTip) {
  // Example: an activity that is not new, during a first login, still shows the dot.
  if (newTip) newTip->setHidden(!(isNew || UserDefaultHandler::isFirstLogin()));
}

void FindingViewController::resetNewestActivityNameLabelFrame(bool isNew) {
  // This uses the same condition as setActivityState, so the label moves left exactly when the dot
  // is visible.
  constraintLabelRight->setConstant(isNew || UserDefaultHandler::isFirstLogin() ? kActivityNameSpacingWithMark
                                                                                 : kActivityNameSpacing);
  // Lays out at once so the new constant takes effect now rather than on the next pass.
  view()->layoutIfNeeded();
}

std::shared_ptr<UINavigationController> FindingViewController::tabNavigationController() const {
  // Inside a tab bar, pushing on the tab bar controller's navigation controller lets the new
  // screen cover the tabs.
  if (auto tabs = tabBarController()) return tabs->navigationController();
  return navigationController();
}

void FindingViewController::push(const std::shared_ptr<UIViewController>& screen) {
  // Nothing happens when there is no navigation controller or when the screen passed in is null.
  if (auto navigation = tabNavigationController(); navigation && screen) navigation->pushViewController(screen, true);
}

void FindingViewController::pushScreenNamed(const std::string& name) { push(ScreenTable::create(name)); }

// The first id is logged at once. When a second id is given and the user is logged out, it is
// logged after kDelayedEventSeconds on the main queue, using its own string copy.
void FindingViewController::logEvent(const char* eventId, const char* loggedOutEventId) {
  KXUMSAgent::getInstance()->logEvent(eventId, eventId);
  if (loggedOutEventId && !UserCenter::myUserCenter()->isLoggedIn()) {
    const std::string later = loggedOutEventId;
    dispatchMainAfter(kDelayedEventSeconds, [later] { KXUMSAgent::getInstance()->logEvent(later, later); });
  }
}

void FindingViewController::onButtonCommunity(UIControl&) {
  logEvent("3009", "4904");
  pushScreenNamed("CommunityViewController");
}

void FindingViewController::onButtonStore(UIControl&) {
  logEvent("3002", "4911");
  // The mark stays until the next update: the store opens over this page.
  TipsEventManager::sharedManager()->saveTipsEvent(kStoreTip);
  MyWebCacheManager::shareManager()->gotoShopController(tabNavigationController());
}

void FindingViewController::onButtonRanking(UIControl&) {
  logEvent("3003");
  pushScreenNamed("RankingViewController");
}

void FindingViewController::onButtonPractice(UIControl&) {
  // Logged-out users also get a real-time event before the usual one.
  if (!UserCenter::myUserCenter()->isLoggedIn()) KXUMSAgent::getInstance()->logRealTimeEvent("4902", "4902");
  logEvent("3004");
  // The dot is hidden at once and its mark state is stored, rather than waiting for the next
  // updateRedMark.
  imageNewIQ->setHidden(true);
  DailyMarkManager::sharedManager()->setMarkStateWithType(kPracticeMark);
  MyWebCacheManager::shareManager()->gotoPracticeController(tabNavigationController());
}

void FindingViewController::onButtonInvite(UIControl&) {
  // The tip is saved before the login branch, so the dot stays hidden even if the login is
  // dismissed.
  TipsEventManager::sharedManager()->saveTipsEvent(kInviteTip);
  imageNewInvite->setHidden(true);
  if (!UserCenter::myUserCenter()->isLoggedIn()) {
    // Logged-out users get the login sheet instead of the address book; either way event 3005 is
    // logged afterwards.
    presentLoginNavigation();
  } else {
    pushScreenNamed("AddressBookViewController");
  }
  logEvent("3005");
}

void FindingViewController::onButtonRecommend(UIControl&) { pushScreenNamed("RecommandViewController"); }

void FindingViewController::onButtonDaily(UIControl&) {
  if (!UserCenter::myUserCenter()->isLoggedIn()) KXUMSAgent::getInstance()->logRealTimeEvent("4903", "4903");
  imageNewDaily->setHidden(true);
  DailyMarkManager::sharedManager()->setMarkStateWithType(kDailyMark);
  pushScreenNamed("DailyHomeViewController");
  logEvent("3008");
}

void FindingViewController::onButtonActivity(UIControl&) {
  // Tapping the row while its dot shows ends the first-login state, so that rule no longer forces
  // the dots on.
  if (!imageNew->isHidden() && UserDefaultHandler::isFirstLogin()) UserDefaultHandler::setIsFirstLogin(false);
  const auto activities = ActivityManager::sharedManager();
  // With no activity, the tap only requests activities again: no event is logged and no screen
  // opens.
  if (!activities->isActivityExisted()) {
    activities->tryGetActivities();
    return;
  }
  logEvent("3007", "4910");
  // The activity id is saved, then the dot is hidden and the label moves back to the spacing
  // without the dot.
  activities->saveActivityId();
  setActivityState(false, imageNew);
  resetNewestActivityNameLabelFrame(false);
  const auto& bean = activities->activityBean();
  // A missing URL becomes an empty string, and a missing title is passed as an empty Argument.
  push(ScreenTable::create("ActivityViewController", "initWithActivityUrl:title:",
                           {bean->activityUrl.value_or(""), bean->activityTitle ? ScreenTable::Argument(*bean->activityTitle)
                                                                 : ScreenTable::Argument()}));
}

void FindingViewController::presentLoginNavigation() {
  auto login = LoginNavigationController::initAccordingToLoginRecord();
  // This screen becomes the login delegate, and its dismiss callback does nothing.
  login->setLoginNavigationDelegate(sharedFromThisAs<FindingViewController>());
  if (auto navigation = tabNavigationController()) navigation->presentViewController(login, true);
}

void FindingViewController::loginNavigationControllerWillDismiss(LoginNavigationController&) {}

}  // namespace kelvo
