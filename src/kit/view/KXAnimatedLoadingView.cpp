#include "kit/view/KXAnimatedLoadingView.h"

#include <string>
#include <vector>

#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

constexpr unsigned kFlexibleMargins = UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                      UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin;

}  // namespace

std::shared_ptr<KXAnimatedLoadingView> KXAnimatedLoadingView::initWithStyle(std::int64_t style) {
  auto view = create(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 100));
  view->setStyle(style);
  return view;
}

void KXAnimatedLoadingView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setBackgroundColor(UIColor::clearColor());
  const CGPoint middle = center();

  imageView_ = UIImageView::create(CGRectMake(0, 0, 37, 55));
  imageView_->setCenter(CGPointMake(middle.x - 60, middle.y - 5));
  imageView_->setAutoresizingMask(kFlexibleMargins);
  addSubview(imageView_);

  labelTitle_ = UILabel::create(CGRectMake(0, 0, 110, 20));
  labelTitle_->setBackgroundColor(UIColor::clearColor());
  labelTitle_->setFont(UIFont::systemFontOfSize(10));
  labelTitle_->setTextAlignment(NSTextAlignment::Center);
  labelTitle_->setTextColor(UIColor::colorWithWhite(53.0 / 255, 1));
  labelTitle_->setText(kCaption);
  labelTitle_->setCenter(CGPointMake(imageView_->center().x + 75, middle.y));
  labelTitle_->setAutoresizingMask(kFlexibleMargins);
  addSubview(labelTitle_);

  loadFrames();
}

void KXAnimatedLoadingView::setStyle(std::int64_t style) {
  if (style == style_) return;
  style_ = style;
  loadFrames();
}

void KXAnimatedLoadingView::loadFrames() {
  if (style_ != kJumpingStyle) return;
  // As many frames as there are numbered pictures without a gap.
  std::vector<std::shared_ptr<UIImage>> frames;
  while (auto image = UIImage::imageNamed("image_kelvito_jump_" + std::to_string(frames.size()))) {
    frames.push_back(std::move(image));
  }
  if (frames.empty()) return;
  imageView_->setAnimationImages(std::move(frames));
  imageView_->setAnimationRepeatCount(0);
}

void KXAnimatedLoadingView::startAnimating() {
  setHidden(false);
  imageView_->startAnimating();
}

void KXAnimatedLoadingView::stopAnimating() {
  imageView_->stopAnimating();
  setHidden(true);
}

}  // namespace kelvo
