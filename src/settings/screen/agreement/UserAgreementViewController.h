// The user agreement as the site host's web page, with a failure view that
// a tap turns into a new attempt. Pushed from the registration forms' notice
// (UserAgreementSetting) or by the older registration form; its interface
// file "UserAgreementViewController" is built in code. Main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIWebViewDelegate.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXNaviView;
class UIGestureRecognizer;
class UIView;
class UIWebView;

class UserAgreementViewController : public BaseViewController, public UIWebViewDelegate {
 public:
  static constexpr const char* kName = "UserAgreementViewController";
  static constexpr const char* kTitle = "用户协议";
  static constexpr const char* kAgreementPath = "jst/KelvoAgreement_wap.html";
  static constexpr const char* kLoadFailed = "加载失败，轻触屏幕重新加载";

  UserAgreementViewController();
  ~UserAgreementViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // A tap on the failure view: hides it at once and loads again.
  void handleTap(UIGestureRecognizer& recognizer);
  // webView:didFailLoadWithError: shows the failure view.
  void webView(UIWebView& webView, const Error& error) override;
  using UIWebViewDelegate::webView;

  const std::shared_ptr<UIWebView>& webView() const { return webView_; }
  const std::shared_ptr<UIView>& loadFaildView() const { return loadFaildView_; }

 private:
  friend struct UserAgreementInterfaceBuilder;
  void loadAgreement();

  std::shared_ptr<UIWebView> webView_;
  std::shared_ptr<UIView> loadFaildView_;
  std::shared_ptr<KXNaviView> naviView_;
};

}  // namespace kelvo
