#include "web/hybrid/KXHybridViewController.h"

#include "foundation/app/UserAgentProvider.h"
#include "kit/view/KXProgressView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIWebView.h"
#include "shell/base/BaseNavigationViewController.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenArguments.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TabSwitchNotification.h"
#include "web/hybrid/KXSwitchTargetDelegate.h"
#include "web/hybrid/TrustedWebOrigins.h"

namespace kelvo {
namespace {

constexpr CGFloat kProgressBarHeight = 2;
constexpr CGFloat kReloadLabelHeight = 21;
constexpr CGFloat kReloadTitleRise = 40;

KXHybridViewController::Navigation& navigation() {
  static auto* hooks = new KXHybridViewController::Navigation;
  return *hooks;
}

}  // namespace

void KXHybridViewController::setNavigation(Navigation hooks) { navigation() = std::move(hooks); }

const KXHybridViewController::Navigation& KXHybridViewController::shellNavigation() { return navigation(); }

KXHybridViewController::KXHybridViewController(std::string nibName) : CDVViewController(std::move(nibName)) {}

KXHybridViewController::~KXHybridViewController() = default;

std::string KXHybridViewController::userAgent() { return UserAgentProvider::getUserAgent(); }

bool KXHybridViewController::isBridgeAllowed(const std::string& topURL) { return TrustedWebOrigins::isTrusted(topURL); }

void KXHybridViewController::configureWebView(UIWebView& webView) {
  webView.setCorsAllowList(TrustedWebOrigins::webOrigins());
  // Local pages (bundle, web cache) learn the site's address, read-only.
  const std::string site = Value(TrustedWebOrigins::siteURL()).dump();
  webView.addUserScript("(function(){var p=location.protocol;if(p==='file:'||p==='kxbundle:')"
                        "Object.defineProperty(window,'KxSite',{value:" +
                        site + ",writable:false,configurable:false});})();");
}

void KXHybridViewController::viewDidLoad() {
  CDVViewController::viewDidLoad();
  firstViewDidAppear_ = true;
  const auto& root = view();
  loadingView_ = KXProgressView::create(CGRectMake(0, 0, root->bounds().size.width, kProgressBarHeight));
  loadingView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  root->addSubview(loadingView_);
  setProgressBarEnabled(true);
  buildReloadView();
}

void KXHybridViewController::buildReloadView() {
  const auto& root = view();
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  const CGFloat height = root->bounds().size.height;
  reloadView_ = UIView::create(CGRectMake(0, 0, width, height));
  reloadView_->setBackgroundColor(UIColor::whiteColor());
  reloadView_->setHidden(true);
  const CGFloat centreY = height / 2;
  auto title = UILabel::create(CGRectMake(0, centreY - kReloadTitleRise - kReloadLabelHeight / 2, width, kReloadLabelHeight));
  title->setText(kReloadTitle);
  title->setTextAlignment(NSTextAlignment::Center);
  auto hint = UILabel::create(CGRectMake(0, centreY - kReloadLabelHeight / 2, width, kReloadLabelHeight));
  hint->setText(kReloadHint);
  hint->setTextAlignment(NSTextAlignment::Center);
  reloadView_->addSubview(title);
  reloadView_->addSubview(hint);
  std::weak_ptr<KXHybridViewController> weak = std::static_pointer_cast<KXHybridViewController>(shared_from_this());
  reloadView_->addGestureRecognizer(UITapGestureRecognizer::create(this, [weak](UIGestureRecognizer&) {
    auto self = weak.lock();
    if (!self) return;
    self->reloadView_->setHidden(true);
    self->reloadWebview();
  }));
  root->addSubview(reloadView_);
}

void KXHybridViewController::setProgressBarEnabled(bool enabled) {
  progressBarEnabled_ = enabled;
  if (loadingView_) loadingView_->setHidden(!enabled);
}

void KXHybridViewController::startProgressBar() {
  if (loadingView_ && !loadingView_->isLoading() && progressBarEnabled_) loadingView_->didStartLoad();
}

void KXHybridViewController::endProgressBar() {
  if (loadingView_ && loadingView_->isLoading() && progressBarEnabled_) loadingView_->didFinishLoad();
}

void KXHybridViewController::viewWillAppear(bool animated) {
  CDVViewController::viewWillAppear(animated);
  // The screen last opened for the page hands back its result once.
  auto receiver = switchOnResult_.lock();
  auto target = std::exchange(target_, nullptr);
  switchOnResult_.reset();
  if (receiver && target) {
    auto* arguments = dynamic_cast<ScreenArguments*>(target.get());
    receiver->switchTargetOnResult(arguments ? arguments->outputArguments() : Value());
  }
}

void KXHybridViewController::viewDidAppear(bool animated) {
  CDVViewController::viewDidAppear(animated);
  if (running_ && !firstViewDidAppear_) fireDocumentEvent("resume");
  firstViewDidAppear_ = false;
}

void KXHybridViewController::viewDidDisappear(bool animated) {
  CDVViewController::viewDidDisappear(animated);
  if (running_) fireDocumentEvent("pause");
}

bool KXHybridViewController::webView(UIWebView& webView, const NSURLRequest& request,
                                     UIWebViewNavigationType navigationType) {
  if (auto d = delegate_.lock()) {
    if (!d->webView(webView, request, navigationType)) return false;
  }
  return CDVViewController::webView(webView, request, navigationType);
}

void KXHybridViewController::webViewDidStartLoad(UIWebView& webView) {
  CDVViewController::webViewDidStartLoad(webView);
  startProgressBar();
  if (auto d = delegate_.lock()) d->webViewDidStartLoad(webView);
}

void KXHybridViewController::webViewDidFinishLoad(UIWebView& webView) {
  CDVViewController::webViewDidFinishLoad(webView);
  endProgressBar();
  running_ = true;
  if (auto d = delegate_.lock()) d->webViewDidFinishLoad(webView);
}

void KXHybridViewController::webView(UIWebView& webView, const Error& error) {
  CDVViewController::webView(webView, error);
  if (error.code == -999) return;
  endProgressBar();
  if (reloadView_) {
    reloadView_->setHidden(false);
    reloadView_->superview()->bringSubviewToFront(reloadView_);
  }
  if (auto d = delegate_.lock()) d->webView(webView, error);
}

void KXHybridViewController::reloadWebview() {
  if (!webView()) return;
  webView()->loadRequest(NSURLRequest::requestWithURL(startPageURL(startPage()),
                                                      NSURLRequestCachePolicy::UseProtocolCachePolicy,
                                                      kReloadTimeoutSeconds));
}

std::shared_ptr<UINavigationController> KXHybridViewController::parentNavigationController() {
  // A page pushed as a screen itself has the navigation controller as its
  // parent; an embedded page has the screen that holds it.
  auto parent = parentViewController();
  if (parent && !std::dynamic_pointer_cast<UINavigationController>(parent)) {
    if (auto nav = parent->navigationController()) return nav;
  }
  return navigationController();
}

bool KXHybridViewController::popViewController(bool animated) {
  auto nav = parentNavigationController();
  return nav && nav->popViewControllerAnimated(animated) != nullptr;
}

std::shared_ptr<UIViewController> KXHybridViewController::makeScreen(const std::string& className, bool fromNib,
                                                                     const Value& arguments) {
  if (!ScreenTable::isScreen(className)) return nullptr;
  // No nib name: the interface file registered under the class name.
  auto screen = fromNib ? ScreenTable::create(className, ScreenTable::kInitWithNibName)
                        : ScreenTable::create(className, ScreenTable::kInit);
  if (!screen) return nullptr;
  // The arguments go in before the screen's kind is tested.
  if (auto* holder = dynamic_cast<ScreenArguments*>(screen.get())) holder->setInputArguments(arguments);
  return screen;
}

UIViewController& KXHybridViewController::presenter() {
  auto parent = parentViewController();
  return parent ? *parent : static_cast<UIViewController&>(*this);
}

std::shared_ptr<UINavigationController> KXHybridViewController::chosenNavigationController(
    const UIViewController& screen) {
  if (ScreenTable::isKindOf(screen, "WapTabBarViewController")) return parentNavigationController();
  return navigation().mainNavigationController ? navigation().mainNavigationController() : nullptr;
}

bool KXHybridViewController::pushViewController(const std::string& className, const Value& arguments) {
  auto screen = makeScreen(className, true, arguments);
  if (!screen || !dynamic_cast<BaseViewController*>(screen.get())) return false;
  auto nav = chosenNavigationController(*screen);
  if (!nav) return false;
  nav->pushViewController(screen, true);
  target_ = screen;
  return true;
}

bool KXHybridViewController::backTabViewController(const std::string& className, const Value& arguments) {
  const auto& hooks = navigation();
  auto tab = hooks.tabViewController ? hooks.tabViewController(className) : nullptr;
  const std::int64_t pageId = hooks.pageIdOfTab ? hooks.pageIdOfTab(className) : -1;
  if (!tab || pageId < 0) return false;
  NotificationCenter::defaultCenter()->post(std::string(kTabSwitchNotificationPrefix) + "_" + className);
  if (auto* holder = dynamic_cast<ScreenArguments*>(tab.get())) holder->setInputArguments(arguments);
  if (hooks.backRootViewWithPage) hooks.backRootViewWithPage(pageId, true);
  target_ = tab;
  return true;
}

bool KXHybridViewController::presentViewController(const std::string& className, const Value& arguments) {
  auto screen = makeScreen(className, false, arguments);
  if (!screen || !dynamic_cast<BaseNavigationViewController*>(screen.get())) return false;
  presenter().presentViewController(screen, true);
  target_ = screen;
  return true;
}

bool KXHybridViewController::wholePushViewController(const std::string& className, const Value& arguments) {
  auto screen = makeScreen(className, true, arguments);
  if (!screen || !dynamic_cast<BaseViewController*>(screen.get())) return false;
  auto nav = chosenNavigationController(*screen);
  if (!nav) return false;
  // The parent screen stays alive until the pop: the block holds the
  // navigation controller and the new screen, not the page.
  RunLoop::main().postAfter(kWholePushDelaySeconds, [nav, screen] {
    nav->popViewControllerAnimated(false);
    nav->pushViewController(screen, true);
  });
  target_ = screen;
  return true;
}

bool KXHybridViewController::pushViewControllerFadeIn(const std::string& className, const Value& arguments,
                                                      bool whole) {
  auto screen = makeScreen(className, true, arguments);
  if (!screen || !dynamic_cast<BaseViewController*>(screen.get())) return false;
  auto nav = std::dynamic_pointer_cast<BaseNavigationViewController>(chosenNavigationController(*screen));
  if (!nav) return false;
  nav->pushViewControllerFadeIn(screen, whole);
  target_ = screen;
  return true;
}

bool KXHybridViewController::presentNormalViewController(const std::string& className, const Value& arguments) {
  auto screen = makeScreen(className, true, arguments);
  if (!screen || !dynamic_cast<BaseViewController*>(screen.get())) return false;
  presenter().presentViewController(screen, false);
  target_ = screen;
  return true;
}

}  // namespace kelvo
