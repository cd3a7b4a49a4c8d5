// The daily article as a page of the local web cache (page key "DAILY"):
// the page draws the article and its reactions; the screen around it keeps
// a back button, a share button and the comments entry. The page talks to
// the screen over the data bus while the screen is on screen: the share
// data of the article it shows (Share appears once they are complete) and
// whether the back button leaves the screen or is handed to the page
// ("backButtonCallback()"). A login this screen asked for calls the page's
// "loginSuccessCallback()". Daily links go back with jump-back on, else
// open the link's category; the share command shares. Made from its
// interface file "WebDailyDetailViewController" (initWithDailyId:) and
// pushed; one per visit. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "daily/view/DailyWebView.h"
#include "platform/uikit/UIWebViewDelegate.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/login/LoginNavigationControllerDelegate.h"

namespace kelvo {

class DailyCachedWebView;
class DailyCachedWebViewController;
class KXAnimatedLoadingView;
class NSLayoutConstraint;
struct Notification;
class UIButton;
class UIControl;
class UserShareObject;

class WebDailyDetailViewController : public BaseViewController,
                                     public UIWebViewDelegate,
                                     public DailyWebViewDelegate,
                                     public LoginNavigationControllerDelegate {
 public:
  static constexpr const char* kName = "WebDailyDetailViewController";
  static constexpr const char* kTitle = "每日精选";
  static constexpr const char* kCommentTitle = "评论";
  static constexpr double kLoadTimeoutSeconds = 30;
  static constexpr const char* kBackScript = "backButtonCallback()";
  static constexpr const char* kLoginScript = "loginSuccessCallback()";
  static constexpr const char* kShareDataScript = "dataTransferToWebview()";

  // initWithNibName:bundle:; jump-back off.
  WebDailyDetailViewController();
  // initWithDailyId:; jump-back off.
  explicit WebDailyDetailViewController(std::int64_t dailyID);
  // initWithDailyURL:dailyId:imageUrl:.
  WebDailyDetailViewController(std::string dailyURL, std::int64_t dailyID, std::string imageUrl);
  ~WebDailyDetailViewController() override;
  // Registers the screen and its interface file.
  static void registerClass();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // Shows the loading animation until the local web cache is ready, then
  // loads the article's cached page.
  void loadFirstWebPage();
  // The page's data-bus messages.
  void handleDailyShareData(const Notification& notification);
  void handleDailyGoBackData(const Notification& notification);
  // Reads the four share fields from the page's "dataTransferToWebview()".
  void getShareDataFromJS();
  void backByJS();

  void onButtonBack(UIControl& sender);
  void onButtonShare(UIControl& sender);
  void onButtonComment(UIControl& sender);

  // The share payload of the article the page sent for `shareType`.
  UserShareObject sharePayload(std::int32_t shareType) const;

  // Forwarded by the page container.
  using UIWebViewDelegate::webView;
  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;
  void webViewDidStartLoad(UIWebView&) override {}
  void webViewDidFinishLoad(UIWebView&) override {}
  void webView(UIWebView& webView, const Error& error) override;

  void dailyWebViewDidDragTop(DailyWebView&) override {}
  void dailyWebViewDidDragBottom(DailyWebView&) override {}
  void loginNavigationControllerWillDismiss(LoginNavigationController& controller) override;

  std::int64_t dailyID() const { return dailyID_; }
  void setDailyID(std::int64_t dailyID) { dailyID_ = dailyID; }
  bool jumpBack() const { return jumpBack_; }
  void setJumpBack(bool jumpBack) { jumpBack_ = jumpBack; }
  const std::string& dailyURL() const { return dailyURL_; }
  const std::string& dailyTitle() const { return dailyTitle_; }
  const std::string& dailyImageUrl() const { return dailyImageUrl_; }
  bool shouldBack() const { return shouldBack_; }
  bool firstLoaded() const { return firstLoaded_; }
  std::int64_t cateID() const { return cateID_; }
  const std::string& cateTitle() const { return cateTitle_; }
  // The page's web view (that of the page container).
  const std::shared_ptr<DailyCachedWebView>& webView() const { return webView_; }
  void setWebView(std::shared_ptr<DailyCachedWebView> webView) { webView_ = std::move(webView); }

  // Outlets of the interface file.
  std::shared_ptr<UIButton> buttonBack;
  std::shared_ptr<UIButton> buttonShare;
  std::shared_ptr<UIButton> buttonComment;
  std::shared_ptr<DailyCachedWebViewController> webViewController;
  std::shared_ptr<UIView> contentView;
  std::shared_ptr<NSLayoutConstraint> constraintTop;
  std::shared_ptr<KXAnimatedLoadingView> loadingAss;

 private:
  std::shared_ptr<WebDailyDetailViewController> self();
  // Share only for an article with an id and all three texts.
  void updateShareButton();

  std::string dailyURL_;
  std::int64_t dailyID_ = 0;
  std::string dailyTitle_;
  std::string dailyImageUrl_;
  bool jumpBack_ = false;
  bool shouldBack_ = true;
  std::int64_t cateID_ = 0;
  std::string cateTitle_;
  bool firstLoaded_ = true;
  std::shared_ptr<DailyCachedWebView> webView_;
};

}  // namespace kelvo
