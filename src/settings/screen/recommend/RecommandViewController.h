// The recommended-apps page: the site's recommended-apps page in its own web
// view under a title bar with back and refresh, with a loading bar and a
// reload view for a failed load. It remembers the last real page address so
// that a reload returns there and hands every navigation to the page URL
// handler (which honours page commands only from trusted pages). Made from
// its interface file "RecommandViewController" and pushed by the settings
// home and the discover page; one per visit. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/UIWebViewDelegate.h"
#include "shell/base/BaseViewController.h"
#include "web/screen/ReloadableWebPage.h"

namespace kelvo {

class KXProgressView;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UILabel;
class UIWebView;

class RecommandViewController : public BaseViewController, public UIWebViewDelegate {
 public:
  static constexpr const char* kName = "RecommandViewController";
  static constexpr const char* kTitle = "精品推荐";
  static constexpr const char* kRefreshTitle = "刷新";
  // The product's segment of the page's path comes from the bundle setting
  // kSegmentInfoKey; kDefaultSegment when it is missing or not a plain
  // path segment.
  static constexpr const char* kSegmentInfoKey = "KelvoRecommendAppsSegment";
  static constexpr const char* kDefaultSegment = "kelvo";

  RecommandViewController();
  ~RecommandViewController() override;
  // Registers the screen and its interface file.
  static void registerClass();

  // The site's recommended-apps page:
  // "<site>/activity/wap/recommend_apps/<segment>/index.jsp".
  static std::string pageAddress();

  // The address a reload loads; nullopt after going back inside the page.
  const std::optional<std::string>& currentUrl() const { return page_.currentUrl(); }
  double decelerationRate() const { return page_.decelerationRate(); }

  void viewDidLoad() override;

  void onButtonBack(UIControl& sender);
  void onButtonRefresh(UIControl& sender);
  void onViewReload(UIGestureRecognizer& sender);
  // Stops the load in progress, then loads the remembered page (or reloads
  // the page on screen when none is remembered).
  void reloadWebContent();
  void initButtonBack();
  // Applied to the web view's scroll view.
  void setScrollEnabled(bool enabled);
  void setDecelerationRate(double rate);

  using UIWebViewDelegate::webView;
  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;
  void webViewDidStartLoad(UIWebView& webView) override;
  void webViewDidFinishLoad(UIWebView& webView) override;
  void webView(UIWebView& webView, const Error& error) override;

  // Outlets.
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UIWebView> recommandWebView;
  std::shared_ptr<UIView> reloadView;
  std::shared_ptr<UIButton> buttonBack, buttonRefresh;
  std::shared_ptr<KXProgressView> progressView;

 private:
  ReloadableWebPage page_;
};

}  // namespace kelvo
