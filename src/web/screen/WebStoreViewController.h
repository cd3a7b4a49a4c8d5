// The item store: the store page (page key "SHOP") on a tab type, under a
// title bar with a back button and a button to the owned items. This
// screen waits for the local web cache (mascot loading animation) and
// serves the page from it; the tab type can change later, reloading the
// page. Made with initWithStoreTabType: from its interface file
// "WebStoreViewController" and pushed; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/UIWebViewDelegate.h"
#include "shell/base/BaseViewController.h"
#include "web/screen/WebTitleBar.h"

namespace kelvo {

class KXAnimatedLoadingView;
class NSLayoutConstraint;
class StoreCachedWebViewController;
class UIButton;
class UIControl;
class UILabel;
class UIWebView;
struct Notification;

class WebStoreViewController : public BaseViewController, public UIWebViewDelegate {
 public:
  static constexpr const char* kTwoLineTitle = "Kelvo作业";
  static constexpr const char* kSubtitle = "商城";
  static constexpr const char* kTitle = "Kelvo商城";
  static constexpr const char* kMyItemsTitle = "我的道具";
  static constexpr const char* kLoginFirstToast = "登录以后就能体验该功能啦！";
  static constexpr double kToastTop = 101.5;

  explicit WebStoreViewController(std::int64_t type, std::string nibName = "WebStoreViewController");
  ~WebStoreViewController() override;
  // Registers the screen (with its "type"), and its interface file.
  static void registerClass();

  std::int64_t type() const { return type_; }
  // Stores the tab type; once the first page has loaded, loads the store
  // page again on it.
  void setType(std::int64_t type);
  bool firstLoaded() const { return firstLoaded_; }
  // The page table's store address with "?type=N"; empty without one.
  std::string storeAddress() const;

  const std::shared_ptr<StoreCachedWebViewController>& cachedWebViewController() const {
    return cachedWebViewController_;
  }
  std::shared_ptr<UIWebView> webView() const;
  const std::shared_ptr<KXAnimatedLoadingView>& loadingAss() const { return loadingAss_; }
  const std::shared_ptr<UIButton>& buttonBack() const { return buttonBack_; }
  const std::shared_ptr<UIButton>& buttonMyItems() const { return buttonMyItems_; }
  const std::shared_ptr<UILabel>& labelTitle() const { return titleBar_.labelTitle; }
  const std::shared_ptr<UILabel>& labelSubtitle() const { return titleBar_.labelSubtitle; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // Waits for the cache, then loads the store page; the live store loads
  // at once.
  virtual void loadFirstWebPage();
  void loginSucess();
  void onClickButtonBack(UIControl& sender);
  // The owned items, or, logged out, a toast and the login flow.
  void onClickButtonMyItems(UIControl& sender);
  void handleTitleData(const Notification& notification);

  using UIWebViewDelegate::webView;
  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;

 protected:
  // Builds a store interface file for `owner`; `cached`: a cached web view.
  static void buildInterface(WebStoreViewController& owner, bool cached);
  void loadStorePage();

  std::int64_t type_ = 0;
  // True until the first appearance has loaded the page.
  bool firstLoaded_ = true;
  std::shared_ptr<StoreCachedWebViewController> cachedWebViewController_;
  std::shared_ptr<KXAnimatedLoadingView> loadingAss_;
  std::shared_ptr<UIButton> buttonBack_;
  std::shared_ptr<UIButton> buttonMyItems_;
  std::shared_ptr<NSLayoutConstraint> constraintTitleTop_;
  WebTitleBar titleBar_;
};

}  // namespace kelvo
