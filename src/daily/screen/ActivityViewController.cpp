#include "daily/screen/ActivityViewController.h"

#include <utility>

#include "account/session/UserCenter.h"
#include "kit/view/KXProgressView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIWebView.h"
#include "shell/base/ScreenTable.h"
#include "web/WebViewManager.h"
#include "web/screen/WapBrowserViewController.h"
#include "web/screen/WebScreenInterface.h"

namespace kelvo {
namespace {

constexpr long kCancelledLoad = -999;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The interface file: the web screens' title bar with a refresh button, and
// in the page area the web view with the reload view over it.
NibObjects buildActivityScreen(const std::shared_ptr<KVCObject>& owner) {
  auto screen = std::dynamic_pointer_cast<ActivityViewController>(owner);
  WebScreenInterface ui = WebScreenInterface::withTitleBar(ActivityViewController::kRefreshTitle, false);
  auto web = UIWebView::create(ui.pageArea->bounds());
  web->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  ui.pageArea->addSubview(web);
  auto reload = UIView::create(ui.pageArea->bounds());
  reload->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  reload->setBackgroundColor(UIColor::colorWithWhite(0.94, 1));
  auto hint = UILabel::create(reload->bounds());
  hint->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  hint->setTextAlignment(NSTextAlignment::Center);
  hint->setTextColor(UIColor::darkGrayColor());
  hint->setText(ActivityViewController::kReloadText);
  reload->addSubview(hint);
  reload->setHidden(true);
  ui.pageArea->addSubview(reload);
  if (screen) {
    screen->setView(ui.view);
    screen->labelActivityTitle = ui.labelTitle;
    screen->activityWebView = web;
    screen->reloadView = reload;
    screen->buttonBack = ui.buttonBack;
    screen->buttonRefresh = ui.buttonRight;
    screen->titleConstraintTop = ui.constraintTitleTop;
    ui.buttonBack->addTarget(screen, &ActivityViewController::onButtonBack, UIControlEventTouchUpInside);
    ui.buttonRight->addTarget(screen, &ActivityViewController::onButtonRefresh, UIControlEventTouchUpInside);
    auto tap = UITapGestureRecognizer::create();
    tap->addTarget(screen, &ActivityViewController::onViewReload);
    reload->addGestureRecognizer(tap);
  }
  return {ui.view};
}

}  // namespace

ActivityViewController::ActivityViewController(std::string activityUrl, std::optional<std::string> title)
    : BaseViewController(kName), activityUrl_(std::move(activityUrl)), actTitle_(std::move(title)) {}

ActivityViewController::~ActivityViewController() {
  NotificationCenter::defaultCenter()->removeObserver(this);
  WebViewManager::sharedManager()->clearRequestParams();
  if (activityWebView) activityWebView->setDelegate(nullptr);
}

void ActivityViewController::registerClass() {
  UINib::registerBuilder(kName, buildActivityScreen);
  ScreenTable::define<ActivityViewController, BaseViewController>(kName).initializer(
      "initWithActivityUrl:title:", [](std::string url, std::string title) {
        return std::make_shared<ActivityViewController>(
            std::move(url), title.empty() ? std::nullopt : std::optional<std::string>(std::move(title)));
      });
}

void ActivityViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  activityWebView->loadRequest(WebViewManager::getCustomURLRequestWithURLString(activityUrl_));
  initNotification();
  // The page scrolls only once it has loaded (or failed).
  setScrollEnabled(false);
  setDecelerationRate(kDecelerationRate);
  activityWebView->setDelegate(std::static_pointer_cast<UIWebViewDelegate>(self()));
  progressView = KXProgressView::defaultProgresView();
  view()->addSubview(progressView);
  labelActivityTitle->setText(actTitle_.value_or(kDefaultTitle));
  initializeShowHtml();
}

void ActivityViewController::initNotification() {
  std::weak_ptr<ActivityViewController> weak = self();
  auto center = NotificationCenter::defaultCenter();
  center->addObserver(this, UserCenter::kUserDidLoginNotification, nullptr, [weak](const Notification& n) {
    if (auto me = weak.lock()) me->observeUserLoginSuccess(n);
  });
  center->addObserver(this, WebViewManager::kLoginCancelNotification, nullptr, [weak](const Notification& n) {
    if (auto me = weak.lock()) me->observeUserLoginCancel(n);
  });
}

void ActivityViewController::initializeShowHtml() {
  // The page's own source is a developers' tool, left out of the normal build.
#if defined(KELVO_DEBUG_TOOLS) && KELVO_DEBUG_TOOLS
  auto taps = UITapGestureRecognizer::create();
  taps->setNumberOfTapsRequired(WapBrowserViewController::kShowHtmlTaps);
  taps->addTarget(self(), &ActivityViewController::onShowHtml);
  labelActivityTitle->setUserInteractionEnabled(true);
  labelActivityTitle->addGestureRecognizer(taps);
#endif
}

void ActivityViewController::onShowHtml(UIGestureRecognizer&) {
  activityWebView->evaluateWithoutResult(WapBrowserViewController::kShowHtmlScript);
}

void ActivityViewController::setScrollEnabled(bool enabled) {
  if (activityWebView && activityWebView->scrollView()) activityWebView->scrollView()->setScrollEnabled(enabled);
}

void ActivityViewController::setDecelerationRate(double rate) { decelerationRate_ = rate; }

// ---- Page events ----

bool ActivityViewController::isPageAddress(const std::string& url) {
  return !url.empty() && url != "about:blank" && !startsWith(url, "intent:") && !startsWith(url, "share:") &&
         !startsWith(url, "kx://") && !endsWith(url, ".apk");
}

bool ActivityViewController::webView(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType) {
  if (isPageAddress(request.URL)) currentUrl_ = request.URL;
  return WebViewManager::sharedManager()->handleRequestUrl(request, activityWebView, selfController());
}

void ActivityViewController::webViewDidStartLoad(UIWebView&) { progressView->didStartLoad(); }

void ActivityViewController::webViewDidFinishLoad(UIWebView&) {
  progressView->didFinishLoad();
  setScrollEnabled(true);
}

void ActivityViewController::webView(UIWebView& webView, const Error& error) {
  // The failing address is the request the view was loading.
  const std::string& failing = webView.request().URL;
  if (!currentUrl_ || failing != *currentUrl_ || error.code == kCancelledLoad) return;
  progressView->didFinishLoad();
  setScrollEnabled(true);
  activityWebView->setHidden(true);
  reloadView->setHidden(false);
}

// ---- Actions ----

void ActivityViewController::onButtonRefresh(UIControl&) { reloadWebContent(); }

void ActivityViewController::onViewReload(UIGestureRecognizer&) { reloadWebContent(); }

void ActivityViewController::reloadWebContent() {
  if (!currentUrl_ || currentUrl_->empty()) {
    activityWebView->reload();
  } else {
    activityWebView->loadRequest(WebViewManager::getCustomURLRequestWithURLString(*currentUrl_));
  }
  activityWebView->setHidden(false);
  reloadView->setHidden(true);
}

void ActivityViewController::onButtonBack(UIControl&) {
  if (activityWebView->canGoBack()) {
    activityWebView->goBack();
    currentUrl_.reset();
    return;
  }
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- Login events ----

void ActivityViewController::observeUserLoginSuccess(const Notification&) { fireLoginEvent(0); }

void ActivityViewController::observeUserLoginCancel(const Notification&) { fireLoginEvent(1); }

void ActivityViewController::fireLoginEvent(int state) {
  activityWebView->evaluateWithoutResult(WebViewManager::loginEventScript(state));
}

}  // namespace kelvo
