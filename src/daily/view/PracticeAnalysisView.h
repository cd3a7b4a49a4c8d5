// The analysis part of the practice question card: a header button over the
// analysis rendered as a small rich page, rolled up (the page one point
// high) or rolled down (the page at its measured height). The button shows
// exactly when the analysis has visible text; the user cannot press it (it
// is disabled): the card triggers its action in code. A spinner runs while
// the page loads. From the interface file "PracticeAnalysisView"; held by
// the card, which is its delegate (held weakly). Main thread.
#pragma once

#include <memory>
#include <string>

#include "kit/text/MarkupPage.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIWebViewDelegate.h"

namespace kelvo {

class PracticeAnalysisView;
class SystemTalking;
class UIActivityIndicatorView;
class UIButton;
class UIControl;
class UIWebView;

class PracticeAnalysisViewDelegate {
 public:
  virtual ~PracticeAnalysisViewDelegate() = default;
  // The page was measured (and rolled up).
  virtual void practiceAnalysisViewContentDidLoadFinished(PracticeAnalysisView& view) = 0;
  // The button asks to roll up (true) or down (false); the delegate rolls
  // the panel and resizes itself.
  virtual void practiceAnalysisViewContentStateWillChange(PracticeAnalysisView& view, bool shouldRollUp) = 0;
};

class PracticeAnalysisView : public UIView, public UIWebViewDelegate {
 public:
  static constexpr const char* kName = "PracticeAnalysisView";

  static void registerNib();
  ~PracticeAnalysisView() override;

  // Whether `markup` shows any text once every tag and every "&nbsp;" is
  // taken out.
  static bool hasVisibleText(const std::string& markup);

  void awakeFromNib();
  // Loads a new analysis; null is an empty one.
  void setAnalysis(const std::shared_ptr<SystemTalking>& analysis);
  // Collapses the page; answers how much the panel shrank (0 when it was
  // already rolled up).
  CGFloat rollUp();
  // Expands the page; answers how much the panel grew (0 when it was
  // already rolled down).
  CGFloat rollDown();
  void buttonPress(UIControl& sender);
  void startAss();
  void stopAss();

  CGFloat analysisContentHeight() const { return analysisContentHeight_; }
  bool isRollUp() const { return isRollUp_; }
  bool isLoadingFinished() const { return isLoadingFinished_; }
  const std::shared_ptr<UIActivityIndicatorView>& assView() const { return assView_; }
  std::shared_ptr<PracticeAnalysisViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<PracticeAnalysisViewDelegate>& delegate) { delegate_ = delegate; }

  // Only the page's own load and its laid-out signal; the signal measures.
  bool webView(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType navigationType) override;

  // Outlets.
  std::shared_ptr<UIWebView> webViewAnalysis;
  std::shared_ptr<UIButton> button;

 private:
  void measured();
  void growBy(CGFloat delta);

  std::shared_ptr<UIActivityIndicatorView> assView_;
  CGFloat analysisContentHeight_ = 1;
  bool isRollUp_ = false;
  bool isLoadingFinished_ = false;
  MarkupPageGuard page_;
  std::weak_ptr<PracticeAnalysisViewDelegate> delegate_;
};

}  // namespace kelvo
