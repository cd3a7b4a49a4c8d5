/*
 * Builds the analysis panel in code under the interface name and runs its load cycle. setAnalysis
 * shows or hides the header and loads the markup through page_. When the page signals it is laid
 * out, measured stores the height, rolls the page up and tells the delegate. The panel's own
 * height is kept in step by growBy: it changes by the header's height when the header shows or
 * hides, and by the page's height when the page rolls. rollUp and rollDown are the only methods
 * that resize the page.
 */
#include "daily/view/PracticeAnalysisView.h"

#include <regex>

#include "foundation/style/ColorStyle.h"
#include "kit/text/MarkupPage.h"
#include "kit/view/ViewFrame.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWebView.h"
#include "qa/model/SystemTalking.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

constexpr CGFloat kPanelWidth = 280;
constexpr CGFloat kHeaderHeight = 30;
constexpr CGFloat kPageTop = 35;

// The interface file: the header button across the top, the page under it.
NibObjects buildPracticeAnalysis(const std::shared_ptr<KVCObject>&) {
  // 41 points high: the page's top at 35, the page's one point, and 5 below it.
  auto view = UIView::make<PracticeAnalysisView>(CGRectMake(0, 0, kPanelWidth, kPageTop + 1 + 5));
  view->setBackgroundColor(UIColor::clearColor());
  view->setClipsToBounds(true);
  view->button = UIButton::create(CGRectMake(0, 0, kPanelWidth, kHeaderHeight));
  view->button->setTitle(std::string("答案解析"), UIControlStateNormal);
  view->button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  view->button->setTitleColor(UIColor::whiteColor(), UIControlStateDisabled);
  view->button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  view->button->setBackgroundColor(ColorStyle::readableGreenColor());
  view->addSubview(view->button);
  // The page sits 35 from the top, under the 30-point header, inset 8 on each side: 280 - 16 = 264
  // wide.
  view->webViewAnalysis = UIWebView::create(CGRectMake(8, kPageTop, kPanelWidth - 16, 1));
  view->addSubview(view->webViewAnalysis);
  addScreenAction(*view->button, view, &PracticeAnalysisView::buttonPress, UIControlEventTouchUpInside);
  view->awakeFromNib();
  return {view};
}

}  // namespace

void PracticeAnalysisView::registerNib() {
  UINib::registerBuilder(kName, buildPracticeAnalysis);
  // Makes buttonPress reachable under its selector name as well as by the direct action above.
  nameScreenActions("PracticeAnalysisView", screenAction("buttonPress:", &PracticeAnalysisView::buttonPress));
}

PracticeAnalysisView::~PracticeAnalysisView() {
  // Detaching stops the web view from calling back into a panel that is being destroyed.
  if (webViewAnalysis) webViewAnalysis->setDelegate(nullptr);
}

bool PracticeAnalysisView::hasVisibleText(const std::string& markup) {
  // Each tag on its own: one pattern spanning from the first "<" to the last
  // ">" would take "<p>答案是A</p>" for empty and hide a real analysis.
  static const std::regex kTag("<[^>]*>");
  static const std::regex kSpace("&nbsp;");
  const std::string untagged = std::regex_replace(markup, kTag, "");
  // For example, "<p>&nbsp;</p>" leaves "" and gives false, while a plain space left after the
  // tags come out still counts as text.
  return !std::regex_replace(untagged, kSpace, "").empty();
}

void PracticeAnalysisView::awakeFromNib() {
  MarkupPage::prepareView(*webViewAnalysis, sharedFromThisAs<PracticeAnalysisView>());
  button->layer()->setCornerRadius(3);
  button->setEnabled(false);
  isLoadingFinished_ = false;
}

// Only the height changes and the origin stays, so a negative delta shrinks the panel upward from
// its bottom.
void PracticeAnalysisView::growBy(CGFloat delta) { ViewFrame::setHeight(*this, frame().size.height + delta); }

void PracticeAnalysisView::setAnalysis(const std::shared_ptr<SystemTalking>& analysis) {
  // A null analysis or a null text takes the empty branch.
  const std::string text = analysis && analysis->text ? *analysis->text : std::string();
  // Reset to 1 so that a roll-down before the new page is measured opens the page to only one
  // point.
  analysisContentHeight_ = 1;
  startAss();
  if (hasVisibleText(text)) {
    // The size changes only when the header's visibility changes, so repeated calls don't add or
    // remove the 30 points twice.
    if (button->isHidden()) {
      growBy(button->frame().size.height);
      button->setHidden(false);
    }
    isLoadingFinished_ = false;
    page_.load(*webViewAnalysis, MarkupPage::pageWithMarkup(text));
  } else {
    if (!button->isHidden()) {
      button->setHidden(true);
      growBy(-button->frame().size.height);
    }
    page_.load(*webViewAnalysis, MarkupPage::emptyPage());
  }
}

// For example, a page 120 high is set to 1, the panel shrinks by 120, and 120 is returned for the
// caller to resize itself.
CGFloat PracticeAnalysisView::rollUp() {
  if (isRollUp_) return 0;
  isRollUp_ = true;
  const CGFloat was = webViewAnalysis->frame().size.height;
  ViewFrame::setHeight(*webViewAnalysis, 1);
  growBy(-was);
  return was;
}

CGFloat PracticeAnalysisView::rollDown() {
  if (!isRollUp_) return 0;
  isRollUp_ = false;
  // The page opens to its last measured height, which is 1 until a load has been measured.
  ViewFrame::setHeight(*webViewAnalysis, analysisContentHeight_);
  growBy(analysisContentHeight_);
  return analysisContentHeight_;
}

void PracticeAnalysisView::buttonPress(UIControl&) {
  // With a delegate, the button only asks, and the delegate does the rolling. Without one, the
  // panel toggles itself. !isRollUp_ is true when the page is open, so the request is to roll up.
  if (auto d = delegate_.lock()) {
    d->practiceAnalysisViewContentStateWillChange(*this, !isRollUp_);
  } else if (isRollUp_) {
    rollDown();
  } else {
    rollUp();
  }
}

void PracticeAnalysisView::startAss() {
  // The spinner is made once, on first use, and reused for later loads.
  if (!assView_) {
    assView_ = UIActivityIndicatorView::create(UIActivityIndicatorViewStyle::Gray);
    assView_->setHidesWhenStopped(true);
    CGRect r = assView_->frame();
    // The origin is placed 20 left of the centre and 10 below the header's top: in a 280-wide
    // panel, that is (120, 10).
    r.origin = CGPointMake(frame().size.width / 2 - 20, button->frame().origin.y + 10);
    assView_->setFrame(r);
    addSubview(assView_);
  }
  assView_->startAnimating();
}

void PracticeAnalysisView::stopAss() {
  if (assView_) assView_->stopAnimating();
}

bool PracticeAnalysisView::webView(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType) {
  // Only the page's own load navigates. The laid-out signal is turned into a measurement and
  // cancelled, and anything else is refused.
  switch (page_.decide(request)) {
    case MarkupPageGuard::Decision::kLoadOwnPage:
      return true;
    case MarkupPageGuard::Decision::kLaidOut:
      measured();
      return false;
    case MarkupPageGuard::Decision::kRefuse:
      return false;
  }
  return false;
}

void PracticeAnalysisView::measured() {
  // Measured first, so that rollDown later opens the page to its full content.
  analysisContentHeight_ = MarkupPage::measure(*webViewAnalysis);
  // A fresh analysis starts collapsed; the card opens it when it shows.
  rollUp();
  // Set before the delegate call, so the delegate already sees the load as finished.
  isLoadingFinished_ = true;
  auto self = UIView::self();
  if (auto d = delegate_.lock()) d->practiceAnalysisViewContentDidLoadFinished(*this);
  stopAss();
}

}  // namespace kelvo
