// What the two screens that show the bundled search page share: the page
// loaded from the bundle into their web view, the search started once the
// page has loaded, and the page's "kx://" links (never loaded) opening bank
// questions, user questions and pictures, showing the page's errors and
// ending a load-more. Subclasses say how a search is parameterised, what a
// chosen result records and how an error shows. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "photosearch/search/LocalSearchPage.h"
#include "platform/uikit/UIWebViewDelegate.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class UIWebView;
class UserQuestion;

class LocalSearchPageViewController : public BaseViewController, public UIWebViewDelegate {
 public:
  static constexpr const char* kBankPageScreen = "SubjectDetailViewController";
  static constexpr const char* kBankPageInitializer = "initWithQuestionId:type:";
  static constexpr const char* kQuestionScreen = "AnswerViewController";
  static constexpr const char* kQuestionInitializer = "initWithQuestion:";

  explicit LocalSearchPageViewController(std::string nibName);
  ~LocalSearchPageViewController() override;

  // Builds the parameter object from `text` and runs the page's search.
  void searchFromWeb(const std::string& text);

  bool isLoading() const { return isLoading_; }
  // 0 after an ordinary address, 1 after a "kx://" link.
  int accessProtocol() const { return accessProtocol_; }
  virtual const std::shared_ptr<UIWebView>& pageWebView() const = 0;

  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;

 protected:
  // Reads the bundled page and loads it with the bundle folder as base.
  void loadSearchPage();
  // Runs the page's load-more script unless one is running.
  void loadMoreOnce(const char* script);
  void setIsLoading(bool loading) { isLoading_ = loading; }

  virtual LocalSearchPage::Parameters searchParameters(const std::string& text) const = 0;
  // A result (bank or user question) is about to open; `position` is the
  // page's position item, 0 when the link has none.
  virtual void willOpenResult(std::int64_t position) { (void)position; }
  // The question screen a "forwardUser" link opens for `question`.
  virtual std::shared_ptr<UIViewController> questionScreen(const std::shared_ptr<UserQuestion>& question);
  virtual void showPageError(const std::string& message) = 0;

 private:
  void handleLink(const std::vector<std::string>& items);

  bool isLoading_ = false;
  int accessProtocol_ = 0;
};

}  // namespace kelvo
