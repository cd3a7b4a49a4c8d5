// The search result screen on the bundled search page: the title bar shows
// the searched text, the page lists results in pages (load more when the
// page is scrolled exactly to its bottom) and an ask bar slides in when the
// pupil scrolls back up and out when the results are scrolled fast. Its
// opener sets stringToSearch before the view loads. Built from its interface
// file "SearchViewController"; pushed. Main thread.
#pragma once

#include <memory>
#include <string>

#include "photosearch/search/LocalSearchPageViewController.h"
#include "platform/uikit/Geometry.h"
#include "platform/uikit/UIScrollView.h"

namespace kelvo {

class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UIView;

class SearchViewController : public LocalSearchPageViewController, public UIScrollViewDelegate {
 public:
  static constexpr const char* kName = "SearchViewController";
  static constexpr const char* kResultEventId = "1404";
  static constexpr double kAskBarSeconds = 0.3;
  // Points scrolled back towards the top in one step that show the ask bar.
  static constexpr CGFloat kShowAskBarStep = 20;
  // The speed threshold of a first sample.
  static constexpr double kFirstSampleSpeed = 25;
  // The results glide as far as a list does, not as a web view's short way.
  static constexpr CGFloat kDecelerationRate = 2.0;

  SearchViewController();
  // Empties the page and the shared URL cache and stops running searches.
  ~SearchViewController() override;
  static void registerClass();

  const std::string& stringToSearch() const { return stringToSearch_; }
  void setStringToSearch(std::string text) { stringToSearch_ = std::move(text); }
  // Searches stringToSearch again.
  void reSearch();
  // Nothing for no text, "" or " "; otherwise shows the page and searches.
  void search(const std::optional<std::string>& text);

  // Actions of the interface file.
  void clickedButtonSearch(UIControl& sender);
  void cancelBtnUIAction(UIControl& sender);
  void toMakeQuestion(UIControl& sender);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void webViewDidFinishLoad(UIWebView& webView) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;

  const std::shared_ptr<UIWebView>& pageWebView() const override { return searchResultWebView_; }
  const std::shared_ptr<UIView>& viewMakingQuestion() const { return viewMakingQuestion_; }
  const std::shared_ptr<UILabel>& labelStringToSearch() const { return labelStringToSearch_; }
  const std::shared_ptr<UIButton>& cancelOrSearchBtn() const { return cancelOrSearchBtn_; }

  struct Outlets {
    std::shared_ptr<UIWebView> searchResultWebView;
    std::shared_ptr<UIView> viewMakingQuestion;
    std::shared_ptr<UILabel> labelStringToSearch;
    std::shared_ptr<UIImageView> imageViewTextBackground;
    std::shared_ptr<UIImageView> searchIconImageView;
    std::shared_ptr<UIView> viewTitle;
    std::shared_ptr<UIButton> cancelOrSearchBtn;
  };
  void setOutlets(Outlets outlets);

 protected:
  LocalSearchPage::Parameters searchParameters(const std::string& text) const override;
  void willOpenResult(std::int64_t position) override;
  void showPageError(const std::string& message) override;

 private:
  std::string stringToSearch_;
  std::shared_ptr<UIWebView> searchResultWebView_;
  std::shared_ptr<UIView> viewMakingQuestion_;
  std::shared_ptr<UILabel> labelStringToSearch_;
  std::shared_ptr<UIImageView> imageViewTextBackground_;
  std::shared_ptr<UIImageView> searchIconImageView_;
  std::shared_ptr<UIView> viewTitle_;
  std::shared_ptr<UIButton> cancelOrSearchBtn_;
  CGPoint scrollViewLastScrollerPosition_{};
  // Seconds since 1970; 0 before the first sample.
  double lastTime_ = 0;
};

}  // namespace kelvo
