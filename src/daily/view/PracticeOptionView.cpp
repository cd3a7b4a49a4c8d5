/*
 * Builds one answer option in code under the interface name and runs its load and result cycle.
 * setAnswer sets the letter and mark image, collapses the page and loads the answer markup through
 * page_. When the page signals it is laid out, resizeAndCallback measures it, computes height_ and
 * tells the delegate, which lays the options out. Taps on the option or on its choice button both
 * end in choiseButtonPressed. showResult later reveals the mark and recolours the chosen option's
 * background.
 */
#include "daily/view/PracticeOptionView.h"

#include <algorithm>
#include <string>

#include "kit/text/MarkupPage.h"
#include "kit/view/ViewFrame.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWebView.h"
#include "qa/model/SystemTalking.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

constexpr CGFloat kOptionWidth = 280;
constexpr CGFloat kPageLeft = 64;
constexpr CGFloat kPageTop = 10;

// The image is stretchable with 10-point fixed edges, so one picture fits any option height. A
// missing image gives null.
std::shared_ptr<UIImage> optionPicture(const char* name) {
  auto image = UIImage::imageNamed(name);
  return image ? image->resizableImageWithCapInsets(UIEdgeInsetsMake(10, 10, 10, 10)) : nullptr;
}

// The interface file: the background button across the whole option, the
// letter and the choice button at its left, the page beside them and the
// mark at the right; the page takes no touches, so taps reach the buttons.
NibObjects buildPracticeOption(const std::shared_ptr<KVCObject>&) {
  auto view = UIView::make<PracticeOptionView>(CGRectMake(0, 0, kOptionWidth, PracticeOptionView::kMinimumHeight));
  view->setBackgroundColor(UIColor::clearColor());
  view->buttonOption = UIButton::create(CGRectMake(0, 0, kOptionWidth, PracticeOptionView::kMinimumHeight));
  // The background button follows the option's height when the option is resized, so the whole
  // option stays tappable.
  view->buttonOption->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
  view->addSubview(view->buttonOption);
  view->labelOptionName = UILabel::create(CGRectMake(10, 11, 18, 20));
  view->labelOptionName->setFont(UIFont::boldSystemFontOfSize(15));
  view->labelOptionName->setTextColor(UIColor::darkGrayColor());
  view->addSubview(view->labelOptionName);
  view->buttonChoice = UIButton::create(CGRectMake(30, 11, 20, 20));
  view->addSubview(view->buttonChoice);
  // The page starts at 64, right of the letter and the choice button, and is 280 - 64 - 36 = 180
  // wide, leaving room for the mark.
  view->webViewAnswer = UIWebView::create(CGRectMake(kPageLeft, kPageTop, kOptionWidth - kPageLeft - 36, 1));
  view->addSubview(view->webViewAnswer);
  view->labelLoading = UILabel::create(CGRectMake(kPageLeft, 11, 120, 20));
  view->labelLoading->setText(std::string("加载中……"));
  view->labelLoading->setFont(UIFont::systemFontOfSize(13));
  view->labelLoading->setTextColor(UIColor::grayColor());
  view->addSubview(view->labelLoading);
  view->imageViewIsCorrect = UIImageView::create(CGRectMake(kOptionWidth - 30, 11, 20, 20));
  view->addSubview(view->imageViewIsCorrect);
  addScreenAction(*view->buttonChoice, view, &PracticeOptionView::choiseButtonPressed, UIControlEventTouchUpInside);
  addScreenAction(*view->buttonOption, view, &PracticeOptionView::optionPressed, UIControlEventTouchUpInside);
  view->awakeFromNib();
  return {view};
}

}  // namespace

void PracticeOptionView::registerNib() {
  UINib::registerBuilder(kName, buildPracticeOption);
  nameScreenActions("PracticeOptionView",
                    screenAction("choiseButtonPressed:", &PracticeOptionView::choiseButtonPressed),
                    screenAction("optionPressed:", &PracticeOptionView::optionPressed));
}

PracticeOptionView::~PracticeOptionView() {
  if (webViewAnswer) webViewAnswer->setDelegate(nullptr);
}

void PracticeOptionView::awakeFromNib() {
  // The mark stays hidden until showResult.
  imageViewIsCorrect->setHidden(true);
  number_ = 0;
  setChosen(false);
  MarkupPage::prepareView(*webViewAnswer, sharedFromThisAs<PracticeOptionView>());
  webViewAnswer->setUserInteractionEnabled(false);
  // The highlighted background is set once here. The normal one is set on each setAnswer and
  // changed again by showResult.
  buttonOption->setBackgroundImage(optionPicture("button_practice_option_normal_down"), UIControlStateHighlighted);
  isLoadingFinished_ = false;
}

void PracticeOptionView::setAnswer(const std::shared_ptr<SystemTalking>& answer, std::int64_t number, bool isCorrect) {
  isCorrect_ = isCorrect;
  number_ = number;
  buttonOption->setBackgroundImage(optionPicture("button_practice_option_normal"), UIControlStateNormal);
  imageViewIsCorrect->setImage(UIImage::imageNamed(isCorrect ? "image_practice_correct" : "image_practice_wrong"));
  // The letter is the character 64 + number: 1 gives 'A', 2 gives 'B'.
  labelOptionName->setText(std::string(1, static_cast<char>(number + 64)));
  // The page is collapsed and the loading label shown until resizeAndCallback, which undoes both.
  ViewFrame::setHeight(*webViewAnswer, 1);
  labelLoading->setHidden(false);
  isLoadingFinished_ = false;
  // A null answer or null text loads an empty page.
  const std::string text = answer && answer->text ? *answer->text : std::string();
  page_.load(*webViewAnswer, MarkupPage::pageWithMarkup(text));
}

void PracticeOptionView::choiseButtonPressed(UIControl&) {
  // This class only ever sets chosen to true here. It is cleared only in awakeFromNib.
  setChosen(true);
  auto self = UIView::self();
  if (auto d = delegate_.lock()) d->practiceOptionViewDidBeChosen(*this);
}

// Forwarding the tap makes the choice button's action, and so choiseButtonPressed, the single path
// for choosing.
void PracticeOptionView::optionPressed(UIControl&) { buttonChoice->sendActionsForControlEvents(UIControlEventTouchUpInside); }

void PracticeOptionView::setChosen(bool chosen) {
  isChosen_ = chosen;
  buttonChoice->setImage(UIImage::imageNamed(chosen ? "button_practice_choice_down" : "button_practice_choice"),
                         UIControlStateNormal);
}

void PracticeOptionView::showResult() {
  imageViewIsCorrect->setHidden(false);
  // Every option shows its mark, but only the chosen one changes background: green-styled if
  // correct, wrong-styled otherwise.
  if (!isChosen_) return;
  buttonOption->setBackgroundImage(
      optionPicture(isCorrect_ ? "button_practice_option_correct" : "button_practice_option_wrong"),
      UIControlStateNormal);
}

bool PracticeOptionView::webView(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType) {
  // The page's own load may navigate. The laid-out signal is cancelled after it triggers the
  // resize, and anything else is refused.
  switch (page_.decide(request)) {
    case MarkupPageGuard::Decision::kLoadOwnPage:
      return true;
    case MarkupPageGuard::Decision::kLaidOut:
      resizeAndCallback();
      return false;
    case MarkupPageGuard::Decision::kRefuse:
      return false;
  }
  return false;
}

void PracticeOptionView::resizeAndCallback() {
  isLoadingFinished_ = true;
  const CGFloat measured = MarkupPage::measure(*webViewAnswer);
  // A short answer whose measured height plus kPageMargin falls below kMinimumHeight still gets
  // kMinimumHeight. Only height_ is set; the option's own frame is left for the delegate to
  // change.
  height_ = std::max(measured + kPageMargin, kMinimumHeight);
  labelLoading->setHidden(true);
  ViewFrame::setHeight(*webViewAnswer, measured);
  auto self = UIView::self();
  // The delegate is called last, after height_ and the page's height are both final.
  if (auto d = delegate_.lock()) d->practiceOptionViewDidLoadFinished(*this);
}

}  // namespace kelvo
