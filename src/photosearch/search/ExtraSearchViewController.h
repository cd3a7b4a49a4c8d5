// The similar-question page shown before a question without photo is
// posted: the bundled search page searched with the question's text, grade
// and course; the pupil may open a similar question or ask anyway, after
// which the posted question's screen opens over the tab bar. The asking
// screen sets userQuestion before the view loads. Built from its interface
// file "ExtraSearchViewController"; pushed. Main thread.
#pragma once

#include <memory>

#include "photosearch/search/LocalSearchPageViewController.h"
#include "platform/uikit/UIScrollView.h"

namespace kelvo {

class KXLoadingView;
class UIButton;
class UIControl;
class UserQuestion;

class ExtraSearchViewController : public LocalSearchPageViewController, public UIScrollViewDelegate {
 public:
  static constexpr const char* kName = "ExtraSearchViewController";
  static constexpr const char* kTabBarScreen = "MainTabBarController";

  ExtraSearchViewController();
  ~ExtraSearchViewController() override;
  static void registerClass();

  const std::shared_ptr<UserQuestion>& userQuestion() const { return userQuestion_; }
  // Requires: set before the view loads.
  void setUserQuestion(std::shared_ptr<UserQuestion> question) { userQuestion_ = std::move(question); }

  // The ask-anyway action: posts the question.
  void onButtonAsk(UIControl& sender);
  // Opens the posted question's screen, over the tab bar when it is in the
  // stack.
  void toAnswerViewController(const std::shared_ptr<UserQuestion>& question);
  // The question screen's initializer that takes, after the question, the
  // ask-anyway button its own button fires.
  static constexpr const char* kQuestionAskOtherInitializer = "initWithQuestion:askOtherButton:";

  void viewDidLoad() override;
  void webViewDidFinishLoad(UIWebView& webView) override;
  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;

  const std::shared_ptr<UIWebView>& pageWebView() const override { return contentWeb_; }
  const std::shared_ptr<UIButton>& buttonAskOther() const { return buttonAskOther_; }
  const std::shared_ptr<KXLoadingView>& loadingView() const { return loadingView_; }
  void setOutlets(std::shared_ptr<UIWebView> contentWeb, std::shared_ptr<UIButton> buttonAskOther) {
    contentWeb_ = std::move(contentWeb);
    buttonAskOther_ = std::move(buttonAskOther);
  }

 protected:
  LocalSearchPage::Parameters searchParameters(const std::string& text) const override;
  void showPageError(const std::string& message) override;
  // A similar question's screen offers its own ask-anyway button, which
  // fires buttonAskOther (see kQuestionAskOtherInitializer).
  std::shared_ptr<UIViewController> questionScreen(const std::shared_ptr<UserQuestion>& question) override;

 private:
  std::shared_ptr<UserQuestion> userQuestion_;
  std::shared_ptr<UIWebView> contentWeb_;
  std::shared_ptr<UIButton> buttonAskOther_;
  std::shared_ptr<KXLoadingView> loadingView_;
};

}  // namespace kelvo
