#include "kit/view/FirstLoadView.h"

#include <utility>

#include "kit/view/FirstLoadViewDelegate.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

constexpr unsigned kFlexibleVerticalMargins =
    UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin;
constexpr CGFloat kSpinnerGap = 7;
constexpr CGFloat kFailureLabelHeight = 50;
constexpr CGFloat kFailureGap = 10;

std::shared_ptr<UILabel> makeFailureLabel(CGFloat width, CGFloat fontSize, int lines, const char* text) {
  auto label = UILabel::create(CGRectMake(0, 0, width, kFailureLabelHeight));
  label->setAutoresizingMask(kFlexibleVerticalMargins);
  label->setTextAlignment(NSTextAlignment::Center);
  label->setNumberOfLines(lines);
  label->setBackgroundColor(UIColor::clearColor());
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setText(text);
  label->setHidden(true);
  return label;
}

}  // namespace

void FirstLoadView::registerActions() {
  nameScreenActions("FirstLoadView", screenAction("tapToReload", &FirstLoadView::tapToReload));
}

std::shared_ptr<FirstLoadView> FirstLoadView::initWithLoadingText(const std::string& loadingText, CGRect frame) {
  auto view = create(frame);
  view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  if (!loadingText.empty()) view->loadingText_ = loadingText;
  view->buildParts();
  return view;
}

void FirstLoadView::buildParts() {
  const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
  const CGFloat height = bounds().size.height;

  activity_ = UIActivityIndicatorView::create(UIActivityIndicatorViewStyle::Gray);
  activity_->setAutoresizingMask(kFlexibleVerticalMargins);
  activity_->setHidden(true);
  addSubview(activity_);

  labelLoading_ = UILabel::create();
  labelLoading_->setAutoresizingMask(kFlexibleVerticalMargins);
  labelLoading_->setTextAlignment(NSTextAlignment::Center);
  labelLoading_->setBackgroundColor(UIColor::clearColor());
  labelLoading_->setText(loadingText_);
  // Placed by the size of the text in 18 points; the label keeps its own
  // default font.
  const CGSize text = sizeWithFont(loadingText_, UIFont::systemFontOfSize(18));
  labelLoading_->setFrame(
      CGRectMake((screenWidth - text.width) / 2, (height - text.height) / 2, text.width, text.height));
  const CGSize spinner = activity_->frame().size;
  activity_->setFrame(CGRectMake(labelLoading_->frame().origin.x - kSpinnerGap - spinner.width,
                                 labelLoading_->frame().origin.y, spinner.width, spinner.height));
  labelLoading_->setHidden(true);
  addSubview(labelLoading_);

  labelError_ = makeFailureLabel(screenWidth, 16, 1, kDefaultFailureText);
  labelTryAgain_ = makeFailureLabel(screenWidth, 15, 2, kTryAgainText);
  const CGFloat errorHeight = sizeWithFont(kDefaultFailureText, labelError_->font()).height;
  const CGFloat hintHeight = sizeWithFont(kTryAgainText, labelTryAgain_->font()).height;
  const CGFloat top = (height - (errorHeight + kFailureGap + hintHeight)) / 2;
  labelError_->setFrame(CGRectMake(0, top, screenWidth, kFailureLabelHeight));
  labelTryAgain_->setFrame(CGRectMake(0, top + errorHeight + kFailureGap, screenWidth, kFailureLabelHeight));
  addSubview(labelError_);
  addSubview(labelTryAgain_);

  tap_ = UITapGestureRecognizer::create();
  addScreenAction(*tap_, sharedFromThisAs<FirstLoadView>(), &FirstLoadView::tapToReload);
  addGestureRecognizer(tap_);
}

void FirstLoadView::startLoading() {
  setHidden(false);
  setState(kStateLoading);
}

void FirstLoadView::loadFailWithDetail(const std::string& detail) {
  if (labelError_) labelError_->setText(detail.empty() ? kDefaultFailureText : detail);
  setState(kStateFailed);
}

void FirstLoadView::loadSuccess() {
  if (activity_) {
    if (activity_->isAnimating()) activity_->stopAnimating();
    activity_->setHidden(true);
  }
  if (labelLoading_) labelLoading_->setHidden(true);
  setHidden(true);
}

void FirstLoadView::setLoadingColor(UIColor color) {
  for (const auto& label : {labelLoading_, labelError_, labelTryAgain_}) {
    if (label) label->setTextColor(color);
  }
  if (activity_) activity_->setColor(color);
}

void FirstLoadView::setState(std::int32_t state) {
  loadState_ = state;
  // The bare view has no parts to show.
  if (!activity_) return;
  if (state == kStateFailed) {
    if (activity_->isAnimating()) activity_->stopAnimating();
    activity_->setHidden(true);
    labelLoading_->setHidden(true);
    labelError_->setHidden(false);
    labelTryAgain_->setHidden(false);
  } else if (state == kStateLoading) {
    activity_->setHidden(false);
    labelLoading_->setHidden(false);
    labelError_->setHidden(true);
    labelTryAgain_->setHidden(true);
    activity_->startAnimating();
  }
}

void FirstLoadView::tapToReload() {
  if (loadState_ != kStateFailed) return;
  auto delegate = delegate_.lock();
  if (!delegate) return;
  setState(kStateLoading);
  delegate->reloadData(*this);
}

}  // namespace kelvo
