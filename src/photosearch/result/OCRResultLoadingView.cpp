/*
 * Builds the loading banner in code. initWithFrame loads the frame images into an image view
 * pinned to the top centre and lays a percentage label over that view's top-left corner with Auto
 * Layout. Callers start and stop the frame cycle and set the percentage; the view keeps no
 * progress of its own beyond the label text. view() creates one as wide as the screen.
 */
#include "photosearch/result/OCRResultLoadingView.h"

#include <string>
#include <vector>

#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

// Ties attribute A of a to attribute B of b with multiplier 1 and constant 0, so the two values
// are equal.
std::shared_ptr<NSLayoutConstraint> equal(const std::shared_ptr<UIView>& a, NSLayoutAttribute attributeA,
                                          const std::shared_ptr<UIView>& b, NSLayoutAttribute attributeB) {
  return NSLayoutConstraint::constraintWithItem(a, attributeA, NSLayoutRelation::Equal, b, attributeB, 1, 0);
}

// A fixed size: there is no second item, and the constant v is the value.
std::shared_ptr<NSLayoutConstraint> sized(const std::shared_ptr<UIView>& a, NSLayoutAttribute attribute, CGFloat v) {
  return NSLayoutConstraint::constraintWithItem(a, attribute, NSLayoutRelation::Equal, nullptr,
                                                NSLayoutAttribute::NotAnAttribute, 1, v);
}

}  // namespace

std::shared_ptr<OCRResultLoadingView> OCRResultLoadingView::view() {
  return make<OCRResultLoadingView>(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, kHeight));
}

void OCRResultLoadingView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setBackgroundColor(UIColor::clearColor());

  std::vector<std::shared_ptr<UIImage>> frames;
  // Names are built by appending the index, giving search_loading_gif_0 through
  // search_loading_gif_3 for the four frames.
  for (int i = 0; i < kFrameCount; ++i)
    frames.push_back(UIImage::imageNamed("search_loading_gif_" + std::to_string(i)));
  // The first frame is the still picture shown while not animating; front() needs at least one
  // frame, which a kFrameCount of 4 provides.
  loadingGifImageView_ = UIImageView::createWithImage(frames.front());
  loadingGifImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  // Turned off so that the constraints below, not the autoresizing mask, place the view.
  loadingGifImageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  loadingGifImageView_->setAnimationImages(frames);
  loadingGifImageView_->setAnimationDuration(kCycleSeconds);
  // A repeat count of 0 loops until stopAnimating is called.
  loadingGifImageView_->setAnimationRepeatCount(0);
  addSubview(loadingGifImageView_);
  auto self = this->self();
  addConstraint(equal(loadingGifImageView_, NSLayoutAttribute::Top, self, NSLayoutAttribute::Top));
  addConstraint(equal(loadingGifImageView_, NSLayoutAttribute::CenterX, self, NSLayoutAttribute::CenterX));

  // Layout replaces this 30×16 frame: the constraints fix the label at 45×35 on the image view's
  // top-left corner.
  progressLabel_ = UILabel::create(CGRectMake(0, 0, 30, 16));
  progressLabel_->setBackgroundColor(UIColor::clearColor());
  progressLabel_->setTextColor(UIColor::colorWithRed(0.1059, 0.6392, 0.9914, 1));
  progressLabel_->setFont(UIFont::systemFontOfSize(14));
  progressLabel_->setTextAlignment(NSTextAlignment::Center);
  progressLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(progressLabel_);
  addConstraint(equal(progressLabel_, NSLayoutAttribute::Left, loadingGifImageView_, NSLayoutAttribute::Left));
  addConstraint(equal(progressLabel_, NSLayoutAttribute::Top, loadingGifImageView_, NSLayoutAttribute::Top));
  // Size constraints that involve only the label go on the label itself; constraints that relate
  // two views go on this view, their common superview.
  progressLabel_->addConstraint(sized(progressLabel_, NSLayoutAttribute::Width, 45));
  progressLabel_->addConstraint(sized(progressLabel_, NSLayoutAttribute::Height, 35));
  setNeedsUpdateConstraints();
  // Starts the label at 0%.
  setProgress(0);
}

void OCRResultLoadingView::startAnimating() { loadingGifImageView_->startAnimating(); }

void OCRResultLoadingView::stopAnimating() { loadingGifImageView_->stopAnimating(); }

void OCRResultLoadingView::setProgress(std::int64_t progress) {
  // Example: 37 shows as 37%. There is no clamping, so values outside 0 to 100 appear as given.
  progressLabel_->setText(std::to_string(progress) + "%");
}

}  // namespace kelvo
