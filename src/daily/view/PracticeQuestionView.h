// The practice screen's question card: the participation line, the stem as
// a small rich page, the mascot with its neutral, happy and sad faces, one
// option view per option, the analysis panel and one action button
// ("提交", "下一题" or "重试"). It lets the user choose, checks the choice
// when the user commits, reveals the marks and the analysis, and reports to
// its delegate; it grows and shrinks as its pages are measured and says so
// each time. From the interface file "PracticeQuestionView"; held by the
// practice screen, its delegate (held weakly). Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "daily/view/PracticeAnalysisView.h"
#include "daily/view/PracticeOptionView.h"
#include "kit/text/MarkupPage.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWebViewDelegate.h"

namespace kelvo {

class Practice;
class PracticeQuestionView;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UIWebView;

class PracticeQuestionViewDelegate {
 public:
  virtual ~PracticeQuestionViewDelegate() = default;
  // Every page of the card has been measured.
  virtual void practiceQuestionViewDidLoadFinished(PracticeQuestionView& view) = 0;
  virtual void practiceQuestionViewNeedToNext(PracticeQuestionView& view) = 0;
  virtual void practiceQuestionViewDidAnswerCorrect(PracticeQuestionView& view) = 0;
  virtual void practiceQuestionViewDidAnswerWrong(PracticeQuestionView& view) = 0;
  virtual void practiceQuestionViewWillTryToReload(PracticeQuestionView& view) = 0;
  // The card's height changed.
  virtual void practiceQuestionViewDidResize(PracticeQuestionView& view) = 0;
};

class PracticeQuestionView : public UIView,
                             public UIWebViewDelegate,
                             public PracticeOptionViewDelegate,
                             public PracticeAnalysisViewDelegate {
 public:
  static constexpr const char* kName = "PracticeQuestionView";
  static constexpr const char* kCommitTitle = "提交";
  static constexpr const char* kNextTitle = "下一题";
  static constexpr const char* kRetryTitle = "重试";
  // Options are this far apart before they are measured, each this high.
  static constexpr CGFloat kOptionPitch = 52;
  static constexpr CGFloat kOptionGap = 10;
  static constexpr double kRollSeconds = 0.3;

  // Registers the card and the option and analysis interface files.
  static void registerNib();
  ~PracticeQuestionView() override;

  void awakeFromNib();
  // Shows a question; null is stored and nothing else changes.
  void setPractice(const std::shared_ptr<Practice>& practice);
  const std::shared_ptr<Practice>& practice() const { return practice_; }
  // Shows a failure text (used as it stands) with the retry button.
  void setNoQuestion(const std::string& text);
  void commitButtonPressed(UIControl& sender);
  void nextButtonPressed(UIControl& sender);
  void retryButtonPressed(UIControl& sender);
  // Measures the stem page and moves everything below it.
  void resizeWebViewFrame();
  // Reports the card finished when all its pages are measured.
  void callbackWhenFinished();

  bool isQuestionLoadFinished() const { return isQuestionLoadFinished_; }
  std::int64_t userCount() const { return userCount_; }
  const std::vector<std::shared_ptr<PracticeOptionView>>& optionsViews() const { return optionsViews_; }
  const std::vector<std::shared_ptr<PracticeOptionView>>& lastChosenOptionViews() const {
    return lastChosenOptionViews_;
  }
  std::shared_ptr<PracticeQuestionViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<PracticeQuestionViewDelegate>& delegate) { delegate_ = delegate; }

  // ---- the stem page ----
  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;
  // ---- PracticeOptionViewDelegate ----
  void practiceOptionViewDidLoadFinished(PracticeOptionView& view) override;
  void practiceOptionViewDidBeChosen(PracticeOptionView& view) override;
  // ---- PracticeAnalysisViewDelegate ----
  void practiceAnalysisViewContentDidLoadFinished(PracticeAnalysisView& view) override;
  void practiceAnalysisViewContentStateWillChange(PracticeAnalysisView& view, bool shouldRollUp) override;

  // Outlets.
  std::shared_ptr<UIImageView> imageViewBackground;
  std::shared_ptr<UIWebView> webViewQuestion;
  std::shared_ptr<PracticeAnalysisView> viewAnalysis;
  std::shared_ptr<UILabel> labelAd, labelLoading;
  std::shared_ptr<UIButton> button;
  std::shared_ptr<UIView> contentView, optionContentView, viewKelvito;
  std::shared_ptr<UIView> viewKelvitoNormal, viewKelvitoCorrect, viewKelvitoWrong;

 private:
  using Action = void (PracticeQuestionView::*)(UIControl&);
  // Makes the button's one action `action`, titled `title`.
  void setButton(const char* title, Action action);
  void growBy(CGFloat delta);
  void notifyResize();
  // The question's answer numbers.
  std::vector<std::int64_t> answerNumbers() const;

  std::shared_ptr<Practice> practice_;
  bool isQuestionLoadFinished_ = false;
  std::int64_t userCount_ = 0;
  std::vector<std::shared_ptr<PracticeOptionView>> optionsViews_;
  std::vector<std::shared_ptr<PracticeOptionView>> lastChosenOptionViews_;
  MarkupPageGuard page_;
  std::weak_ptr<PracticeQuestionViewDelegate> delegate_;
};

}  // namespace kelvo
