/*
 * Shows the agreement page in a web view under a navigation bar, with a hidden grey failure view
 * laid over the same area. The code-built interface hands the views to the controller, makes it
 * the web view's delegate, binds a tap on the failure view to handleTap and binds the bar's back
 * action to pushBackView. viewDidLoad starts the first load. A failed load shows the failure view,
 * and a tap on it hides the view and loads again. Swiping back is off while the screen is shown.
 */
#include "settings/screen/agreement/UserAgreementViewController.h"

#include <utility>

#include "platform/net/ServerConfig.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIWebView.h"
#include "settings/screen/form/LoginForm.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/KXNaviView.h"
#include "web/WebViewManager.h"

namespace kelvo {

struct UserAgreementInterfaceBuilder {
  static NibObjects build(const std::shared_ptr<KVCObject>& owner) {
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    const CGFloat width = bounds.size.width;
    auto view = UIView::create(bounds);
    view->setBackgroundColor(UIColor::whiteColor());
    // The page starts 64 points down, below the navigation bar, and fills the rest of the screen
    // height.
    const CGRect pageFrame = CGRectMake(0, 64, width, bounds.size.height - 64);
    auto web = UIWebView::create(pageFrame);
    view->addSubview(web);
    auto failed = UIView::create(pageFrame);
    failed->setBackgroundColor(UIColor::colorWithWhite(0.96, 1));
    auto hint = LoginForm::makeLabel(CGRectMake(20, 120, width - 40, 30), UserAgreementViewController::kLoadFailed, 15);
    hint->setTextAlignment(NSTextAlignment::Center);
    hint->setTextColor(LoginForm::hintGrey());
    failed->addSubview(hint);
    failed->setHidden(true);
    view->addSubview(failed);
    auto navi = LoginForm::makeNavi(UserAgreementViewController::kTitle);
    // Added last, so the bar lies above both the web view and the failure view.
    if (navi) view->addSubview(navi);

    auto screen = std::dynamic_pointer_cast<UserAgreementViewController>(owner);
    // An owner of another type gets the bare view, with no outlets, delegate or actions wired.
    if (!screen) return {view};
    screen->setView(view);
    screen->webView_ = web;
    screen->loadFaildView_ = failed;
    screen->naviView_ = navi;
    web->setDelegate(std::static_pointer_cast<UIWebViewDelegate>(screen));
    // The back handler holds the screen weakly. The bar belongs to the screen's view, so a strong
    // capture would keep the screen alive through its own view.
    std::weak_ptr<UserAgreementViewController> weak = screen;
    auto retry = UITapGestureRecognizer::create();
    addScreenAction(*retry, screen, &UserAgreementViewController::handleTap);
    failed->addGestureRecognizer(retry);
    if (navi) {
      navi->setHander([weak](std::int64_t, UIControl&) {
        if (auto self = weak.lock()) self->pushBackView();
      });
    }
    return {view};
  }
};

UserAgreementViewController::UserAgreementViewController() : BaseViewController(kName) {}

UserAgreementViewController::~UserAgreementViewController() {
  // Stops a page load still running when the screen is destroyed.
  if (webView_) webView_->stopLoading();
}

void UserAgreementViewController::registerClass() {
  UINib::registerBuilder(kName, &UserAgreementInterfaceBuilder::build);
  ScreenTable::define<UserAgreementViewController, BaseViewController>(kName);
  nameScreenActions(kName, screenAction("handleTap:", &UserAgreementViewController::handleTap));
}

void UserAgreementViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  loadAgreement();
}

void UserAgreementViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Turned off only while this screen is visible; viewDidDisappear turns it back on for the
  // screens below.
  setSwipingReturnEnabled(false);
}

void UserAgreementViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  setSwipingReturnEnabled(true);
}

void UserAgreementViewController::loadAgreement() {
  // Hidden first: a load that fails at once shows it again. Through the web
  // view manager, so the page is asked for with the client's identity like
  // every other page.
  loadFaildView_->setHidden(true);
  webView_->loadRequest(
      WebViewManager::getCustomURLRequestWithURLString(ServerConfig::shared()->siteAddress(kAgreementPath)));
}

void UserAgreementViewController::handleTap(UIGestureRecognizer&) { loadAgreement(); }

// Any load error shows the failure view; it stays up until a tap starts the next load.
void UserAgreementViewController::webView(UIWebView&, const Error&) { loadFaildView_->setHidden(false); }

}  // namespace kelvo
