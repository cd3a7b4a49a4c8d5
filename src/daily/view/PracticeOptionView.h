// One option of a practice question inside the question card: its letter,
// the choice button, the option's markup as a small rich page (laid over
// the background button, taking no touches) and, after the answer is
// committed, a right or wrong mark and background. The view measures its
// page once it has laid out and reports the height it needs.
// From the interface file "PracticeOptionView"; held by the card, which is
// its delegate (held weakly). Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/text/MarkupPage.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWebViewDelegate.h"

namespace kelvo {

class PracticeOptionView;
class SystemTalking;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UIWebView;

class PracticeOptionViewDelegate {
 public:
  virtual ~PracticeOptionViewDelegate() = default;
  // The page was measured: `height` is set.
  virtual void practiceOptionViewDidLoadFinished(PracticeOptionView& view) = 0;
  // The user chose the option (it is already marked chosen).
  virtual void practiceOptionViewDidBeChosen(PracticeOptionView& view) = 0;
};

class PracticeOptionView : public UIView, public UIWebViewDelegate {
 public:
  static constexpr const char* kName = "PracticeOptionView";
  // The least height of an option: one line of text.
  static constexpr CGFloat kMinimumHeight = 42;
  // The room around the page: height = measured page + this.
  static constexpr CGFloat kPageMargin = 20;

  static void registerNib();
  ~PracticeOptionView() override;

  void awakeFromNib();
  // Fills the view with option `number` (1 for A) and starts loading its page.
  void setAnswer(const std::shared_ptr<SystemTalking>& answer, std::int64_t number, bool isCorrect);
  void choiseButtonPressed(UIControl& sender);
  // Acts exactly as a tap on the choice button.
  void optionPressed(UIControl& sender);
  void setChosen(bool chosen);
  // Reveals the mark; a chosen option also shows the right or wrong background.
  void showResult();
  // Measures the laid-out page and reports.
  void resizeAndCallback();

  bool isChosen() const { return isChosen_; }
  bool isCorrect() const { return isCorrect_; }
  std::int64_t number() const { return number_; }
  // The height the view needs; set when its page is measured.
  CGFloat height() const { return height_; }
  bool isLoadingFinished() const { return isLoadingFinished_; }
  std::shared_ptr<PracticeOptionViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<PracticeOptionViewDelegate>& delegate) { delegate_ = delegate; }

  // Only the page's own load and its laid-out signal; the signal measures.
  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;

  // Outlets.
  std::shared_ptr<UIButton> buttonChoice, buttonOption;
  std::shared_ptr<UILabel> labelOptionName, labelLoading;
  std::shared_ptr<UIImageView> imageViewIsCorrect;
  std::shared_ptr<UIWebView> webViewAnswer;

 private:
  bool isChosen_ = false;
  bool isCorrect_ = false;
  std::int64_t number_ = 0;
  CGFloat height_ = 0;
  bool isLoadingFinished_ = false;
  MarkupPageGuard page_;
  std::weak_ptr<PracticeOptionViewDelegate> delegate_;
};

}  // namespace kelvo
