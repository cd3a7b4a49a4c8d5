// The client's hybrid page controller: the runtime's page controller plus a
// loading bar, a reload view shown when a load fails, the page events
// "resume"/"pause", the client identity as user agent, a forwarding web-view
// delegate, and the native navigation the view switcher plug-in runs for a
// page (with the opened screen's result handed back at the next
// appearance). The bridge answers only pages whose top document is trusted
// (TrustedWebOrigins). One per page, held by its embedding screen or as a
// screen itself; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/hybrid/CDVViewController.h"
#include "platform/foundation/Value.h"

namespace kelvo {

class BaseNavigationViewController;
class KXProgressView;
class KXSwitchTargetDelegate;
class UINavigationController;
class UIView;

class KXHybridViewController : public CDVViewController {
 public:
  // The reload view's texts.
  static constexpr const char* kReloadTitle = "网络又调皮了，请检查网络设置";
  static constexpr const char* kReloadHint = "请轻触屏幕，重新加载";
  static constexpr double kReloadTimeoutSeconds = 20;
  static constexpr double kWholePushDelaySeconds = 0.1;

  // The app shell's navigation, set by the shell when it registers: the main
  // navigation controller, the root tab bar's tab screen of a class and its
  // page id (-1: none), and the return to the tab bar on a page.
  struct Navigation {
    std::function<std::shared_ptr<UINavigationController>()> mainNavigationController;
    std::function<std::shared_ptr<UIViewController>(const std::string& className)> tabViewController;
    std::function<std::int64_t(const std::string& className)> pageIdOfTab;
    std::function<void(std::int64_t pageId, bool animated)> backRootViewWithPage;
    // Whether the root tab bar has been built.
    std::function<bool()> hasRootTabBar;
  };
  static void setNavigation(Navigation navigation);
  // What the shell set; empty functions before it registers.
  static const Navigation& shellNavigation();

  explicit KXHybridViewController(std::string nibName = {});
  ~KXHybridViewController() override;

  bool progressBarEnabled() const { return progressBarEnabled_; }
  void setProgressBarEnabled(bool enabled);
  bool running() const { return running_; }
  bool firstViewDidAppear() const { return firstViewDidAppear_; }
  const std::shared_ptr<KXProgressView>& loadingView() const { return loadingView_; }
  const std::shared_ptr<UIView>& reloadView() const { return reloadView_; }
  const std::shared_ptr<UIViewController>& target() const { return target_; }

  std::shared_ptr<KXSwitchTargetDelegate> switchOnResult() const { return switchOnResult_.lock(); }
  void setSwitchOnResult(const std::shared_ptr<KXSwitchTargetDelegate>& receiver) { switchOnResult_ = receiver; }
  std::shared_ptr<UIWebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIWebViewDelegate>& delegate) { delegate_ = delegate; }

  void startProgressBar();
  void endProgressBar();

  std::string userAgent() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  using CDVViewController::webView;
  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;
  void webViewDidStartLoad(UIWebView& webView) override;
  void webViewDidFinishLoad(UIWebView& webView) override;
  void webView(UIWebView& webView, const Error& error) override;

  // The switcher's navigation operations, by switch type 0-6; each answers
  // whether the screen was opened (or selected) and then keeps it as target.
  bool pushViewController(const std::string& className, const Value& arguments);
  bool backTabViewController(const std::string& className, const Value& arguments);
  bool presentViewController(const std::string& className, const Value& arguments);
  using CDVViewController::presentViewController;
  bool wholePushViewController(const std::string& className, const Value& arguments);
  bool pushViewControllerFadeIn(const std::string& className, const Value& arguments, bool whole);
  bool presentNormalViewController(const std::string& className, const Value& arguments);
  // Pops the parent screen's navigation controller; whether a screen went.
  bool popViewController(bool animated);

 protected:
  // Loads the start page again (20 s time-out); subclasses reload their own.
  virtual void reloadWebview();
  bool isBridgeAllowed(const std::string& topURL) override;
  void configureWebView(UIWebView& webView) override;

 private:
  std::shared_ptr<UIViewController> makeScreen(const std::string& className, bool fromNib, const Value& arguments);
  std::shared_ptr<UINavigationController> chosenNavigationController(const UIViewController& screen);
  // The navigation controller of the screen the page belongs to.
  std::shared_ptr<UINavigationController> parentNavigationController();
  // The parent screen, else this controller.
  UIViewController& presenter();
  void buildReloadView();

  bool progressBarEnabled_ = false;
  bool running_ = false;
  bool firstViewDidAppear_ = false;
  std::weak_ptr<KXSwitchTargetDelegate> switchOnResult_;
  std::weak_ptr<UIWebViewDelegate> delegate_;
  std::shared_ptr<KXProgressView> loadingView_;
  std::shared_ptr<UIView> reloadView_;
  std::shared_ptr<UIViewController> target_;
};

}  // namespace kelvo
