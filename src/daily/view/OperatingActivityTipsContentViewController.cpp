/*
 * Runs the activity tips pop-up from a view built in code and the operating service's tips
 * request. create registers the builder and the screen actions. start shows a loading view and
 * makes the controller the service's tips delegate; success fills the panel from the returned
 * config and fades it in, and failure offers cancel or retry. Close, confirm by a signed-in user
 * and cancel after a failure all end in askToDismiss, which leaves removing the pop-up to the
 * delegate. The service's delegate slot is cleared on success and on destruction.
 */
#include "daily/view/OperatingActivityTipsContentViewController.h"

#include <any>
#include <string>

#include "account/activity/OperatingActivityTipsConfig.h"
#include "account/activity/OperatingService.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITextView.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/login/LoginNavigationController.h"

namespace kelvo {
namespace {

constexpr CGFloat kTipsPanelWidth = 270;
constexpr CGFloat kTipsPanelHeight = 230;
constexpr CGFloat kTipsButtonHeight = 44;
constexpr const char* kActivityScreen = "ActivityViewController";
constexpr const char* kEventConfirmed = "9704";

// Lays out the dimmed full-screen view with a 270 by 230 panel centred on it: on a 320 by 480
// screen the panel starts at 25, 125.
NibObjects buildTipsContent(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto view = UIView::make<OperatingActivityTipsContentView>(bounds);
  view->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
  auto panel = UIView::create(CGRectMake((bounds.size.width - kTipsPanelWidth) / 2,
                                         (bounds.size.height - kTipsPanelHeight) / 2, kTipsPanelWidth, kTipsPanelHeight));
  panel->setBackgroundColor(UIColor::whiteColor());
  panel->layer()->setCornerRadius(8);
  panel->setClipsToBounds(true);
  view->labelTitle = UILabel::create(CGRectMake(12, 16, kTipsPanelWidth - 24, 28));
  view->labelTitle->setTextAlignment(NSTextAlignment::Center);
  view->labelTitle->setFont(UIFont::boldSystemFontOfSize(18));
  panel->addSubview(view->labelTitle);
  // The text fills the gap between the title and the buttons: 230 - 52 - 44 - 8 = 126 points high.
  view->textViewContent = UITextView::create(
      CGRectMake(12, 52, kTipsPanelWidth - 24, kTipsPanelHeight - 52 - kTipsButtonHeight - 8));
  view->textViewContent->setEditable(false);
  panel->addSubview(view->textViewContent);
  // A hairline marks the top of the 44-point button row; the two buttons split its width, close on
  // the left and confirm on the right, whose title and colour come later from the config.
  auto line = UIView::create(CGRectMake(0, kTipsPanelHeight - kTipsButtonHeight, kTipsPanelWidth, 0.5));
  line->setBackgroundColor(UIColor::colorWithWhite(0.85, 1));
  panel->addSubview(line);
  const CGFloat half = kTipsPanelWidth / 2;
  view->buttonClose = UIButton::create(CGRectMake(0, kTipsPanelHeight - kTipsButtonHeight, half, kTipsButtonHeight));
  view->buttonClose->setTitle(OperatingActivityTipsContentViewController::kCloseTitle, UIControlStateNormal);
  view->buttonClose->setTitleColor(UIColor::colorWithWhite(0.4, 1), UIControlStateNormal);
  panel->addSubview(view->buttonClose);
  view->buttonConfirm = UIButton::create(CGRectMake(half, kTipsPanelHeight - kTipsButtonHeight, half, kTipsButtonHeight));
  panel->addSubview(view->buttonConfirm);
  view->addSubview(panel);
  // Only an owner of this controller type gets the view and the button actions; any other owner
  // receives the bare view.
  if (auto controller = std::dynamic_pointer_cast<OperatingActivityTipsContentViewController>(owner)) {
    controller->setView(view);
    addScreenAction(*view->buttonConfirm, controller, &OperatingActivityTipsContentViewController::actionButtonConfirm,
                    UIControlEventTouchUpInside);
    addScreenAction(*view->buttonClose, controller, &OperatingActivityTipsContentViewController::actionButtonClose,
                    UIControlEventTouchUpInside);
  }
  return {std::static_pointer_cast<KVCObject>(view)};
}

}  // namespace

OperatingActivityTipsContentViewController::OperatingActivityTipsContentViewController() : UIViewController(kName) {}

std::shared_ptr<OperatingActivityTipsContentViewController> OperatingActivityTipsContentViewController::create() {
  // Called on every create so the builder is in place before the view is first loaded.
  registerNib();
  return std::make_shared<OperatingActivityTipsContentViewController>();
}

OperatingActivityTipsContentViewController::~OperatingActivityTipsContentViewController() {
  auto service = OperatingService::getInstance();
  // Clears the service's slot only while it still points at this controller, so another delegate
  // that has taken it keeps it.
  if (service->getActivityTipsConfigDelegate.lock().get() == this) service->getActivityTipsConfigDelegate.reset();
  // Also dismisses a loading view that is still showing.
  closeLoading();
}

void OperatingActivityTipsContentViewController::registerNib() {
  // The static initialiser registers the builder once per process however often create runs, while
  // the action names below are passed on every call.
  static const bool registered = [] {
    UINib::registerBuilder(kName, buildTipsContent);
    return true;
  }();
  (void)registered;
  nameScreenActions(
      "OperatingActivityTipsContentViewController",
      screenAction("actionButtonConfirm:", &OperatingActivityTipsContentViewController::actionButtonConfirm),
      screenAction("actionButtonClose:", &OperatingActivityTipsContentViewController::actionButtonClose));
}

OperatingActivityTipsContentView& OperatingActivityTipsContentViewController::contentView() const {
  // The cast depends on the view having been made by buildTipsContent, which creates an
  // OperatingActivityTipsContentView.
  return static_cast<OperatingActivityTipsContentView&>(*const_cast<OperatingActivityTipsContentViewController*>(this)->view());
}

void OperatingActivityTipsContentViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // Invisible until the tips are there.
  view()->setAlpha(0);
}

void OperatingActivityTipsContentViewController::start() {
  // Touching the view loads it first, so viewDidLoad has already made it transparent and the panel
  // exists before any result arrives.
  view();
  // A retry closes any earlier loading view before a new one is shown.
  closeLoading();
  auto loading = KXLoadingView::initWithTitle(kLoadingTitle);
  loading->show();
  // Held weakly, so it is dismissed through this pointer only while it still exists.
  loadingView_ = loading;
  auto service = OperatingService::getInstance();
  // shared_from_this requires the controller to be owned by a shared_ptr before start is called.
  service->getActivityTipsConfigDelegate = std::static_pointer_cast<OperatingActivityTipsContentViewController>(
      shared_from_this());
  service->startGetActivityTipsConfig();
}

void OperatingActivityTipsContentViewController::closeLoading() {
  if (auto loading = loadingView_.lock()) loading->dismiss();
  loadingView_.reset();
}

void OperatingActivityTipsContentViewController::didGetActivityTipsConfigSuccess(
    const std::shared_ptr<OperatingActivityTipsConfig>& config) {
  // Kept for the confirm button, which reads the destination, its title and the toast from it.
  tipsConfig_ = config;
  initializeViewData();
  auto shown = view();
  // Fades from the alpha 0 set in viewDidLoad up to 1 over 0.3 seconds.
  UIView::animateWithDuration(kFadeSeconds, [shown] { shown->setAlpha(1); });
  closeLoading();
  // Frees the service's slot so further results no longer reach this controller.
  OperatingService::getInstance()->getActivityTipsConfigDelegate.reset();
}

void OperatingActivityTipsContentViewController::initializeViewData() {
  // Without a config the panel keeps its empty title and text.
  if (!tipsConfig_) return;
  auto& ui = contentView();
  ui.labelTitle->setTextColor(tipsConfig_->titleColor);
  ui.labelTitle->setText(tipsConfig_->title);
  // The text view takes its font and colour only while editable.
  ui.textViewContent->setEditable(true);
  ui.textViewContent->setFont(UIFont::systemFontOfSize(14));
  ui.textViewContent->setTextColor(tipsConfig_->contentColor);
  ui.textViewContent->setText(tipsConfig_->content);
  ui.textViewContent->setEditable(false);
  ui.buttonConfirm->setTitleColor(tipsConfig_->buttonTitleColor, UIControlStateNormal);
  ui.buttonConfirm->setTitle(tipsConfig_->buttonTitle, UIControlStateNormal);
}

void OperatingActivityTipsContentViewController::didGetActivityTipsConfigFail(
    const std::shared_ptr<ServiceResultObject>&) {
  closeLoading();
  // The alert holds only a weak pointer, so if the controller has been released meanwhile, a
  // button press does nothing.
  std::weak_ptr<OperatingActivityTipsContentViewController> weak =
      std::static_pointer_cast<OperatingActivityTipsContentViewController>(shared_from_this());
  auto alert = KXAlertView::initWithTitle(kFailureTitle, "", kCancelTitle, kRetryTitle, [weak](std::int64_t button) {
    auto me = weak.lock();
    if (!me) return;
    // Index 1 restarts the request together with a new loading view; any other index asks the
    // delegate to dismiss.
    if (button == 1) {
      me->start();
    } else {
      me->askToDismiss();
    }
  });
  alert->show();
}

void OperatingActivityTipsContentViewController::actionButtonConfirm(UIControl&) {
  if (!UserCenter::myUserCenter()->isLoggedIn()) {
    // A signed-out user gets the config's toast (empty without a config) and the login flow, and
    // the pop-up stays open.
    KXToast::makeToast(tipsConfig_ ? tipsConfig_->toastText : std::string(), 0);
    jumpToLogin();
    return;
  }
  // Without a config both the address and the title are empty, and the activity page is still
  // requested with them.
  const std::string url = tipsConfig_ ? tipsConfig_->destinationURL : std::string();
  const std::string title = tipsConfig_ ? tipsConfig_->destinationTitle : std::string();
  auto page = ScreenTable::create(kActivityScreen, "initWithActivityUrl:title:", {url, title});
  // The page is pushed only when the navigation controller is still alive and the screen table
  // made a page; either way the pop-up then asks to be dismissed and the event is logged.
  if (auto navigation = globalNavigationController(); navigation && page) navigation->pushViewController(page, true);
  askToDismiss();
  KXUMSAgent::getInstance()->logEvent(kEventConfirmed, kEventConfirmed);
}

void OperatingActivityTipsContentViewController::actionButtonClose(UIControl&) { askToDismiss(); }

void OperatingActivityTipsContentViewController::askToDismiss() {
  // Dismissal is left entirely to the delegate; with none set, or one already released, the pop-up
  // stays.
  if (auto target = delegate()) target->operatingActivityTipsContentViewControllerShouldDismiss(*this);
}

void OperatingActivityTipsContentViewController::jumpToLogin() {
  auto login = LoginNavigationController::initAccordingToLoginRecord();
  // The controller becomes the login flow's delegate, though its will-dismiss handler does
  // nothing, and presents the flow over itself.
  login->setLoginNavigationDelegate(std::static_pointer_cast<OperatingActivityTipsContentViewController>(shared_from_this()));
  presentViewController(login, true);
}

}  // namespace kelvo
