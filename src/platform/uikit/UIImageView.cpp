/*
 * Shows one of three things, chosen at each ask by displayedImage: a looped image sequence, a
 * highlighted alternative, or the plain image. drawRect places it by content mode. No timer runs
 * per frame: startAnimating records a start time, and displayedImage works out the frame from the
 * clock. A one-off run-loop timer is scheduled only for a finite repeat count, to stop the
 * animation, and the destructor cancels it.
 */
#include "platform/uikit/UIImageView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/UIImage.h"

namespace kelvo {

std::shared_ptr<UIImageView> UIImageView::createWithImage(std::shared_ptr<UIImage> image,
                                                          std::shared_ptr<UIImage> highlightedImage) {
  // A null image gives a zero-size frame.
  const CGSize size = image ? image->size() : CGSizeZero;
  auto view = make<UIImageView>(CGRectMake(0, 0, size.width, size.height));
  view->setImage(std::move(image));
  view->setHighlightedImage(std::move(highlightedImage));
  return view;
}

UIImageView::~UIImageView() {
  if (stopTimer_) RunLoop::main().cancel(stopTimer_);
}

void UIImageView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setUserInteractionEnabled(false);
}

void UIImageView::setImage(std::shared_ptr<UIImage> image) {
  image_ = std::move(image);
  setNeedsDisplay();
}

void UIImageView::setHighlightedImage(std::shared_ptr<UIImage> image) {
  highlightedImage_ = std::move(image);
  setNeedsDisplay();
}

void UIImageView::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  setNeedsDisplay();
}

void UIImageView::setAnimationImages(std::vector<std::shared_ptr<UIImage>> images) {
  animationImages_ = std::move(images);
  // Emptying the images also stops the animation and cancels its timer.
  if (animationImages_.empty()) stopAnimating();
}

double UIImageView::animationDuration() const {
  if (animationDuration_ > 0) return animationDuration_;
  // With no duration set, the default is 30 frames per second: 15 images take 0.5 s.
  return static_cast<double>(animationImages_.size()) / 30.0;
}

void UIImageView::startAnimating() {
  if (animationImages_.empty()) return;
  // Restarting cancels any earlier stop timer and resets the start time.
  stopAnimating();
  animating_ = true;
  animationStart_ = systemClock().now();
  // A repeat count of 0 or less loops until stopAnimating is called.
  if (animationRepeatCount_ > 0) {
    std::weak_ptr<UIImageView> weak = std::static_pointer_cast<UIImageView>(self());
    // Fires at start + duration × count; for example 0.5 s × 3 stops the animation 1.5 s after it
    // starts. The weak capture keeps the timer from holding the view alive.
    stopTimer_ = RunLoop::main().schedule(animationStart_ + animationDuration() * animationRepeatCount_, true,
                                          [weak] {
                                            if (auto v = weak.lock()) {
                                              // Cleared first, so that stopAnimating does not try
                                              // to cancel the timer that is firing.
                                              v->stopTimer_ = 0;
                                              v->stopAnimating();
                                            }
                                          });
  }
}

void UIImageView::stopAnimating() {
  animating_ = false;
  if (stopTimer_) RunLoop::main().cancel(stopTimer_);
  stopTimer_ = 0;
}

std::shared_ptr<UIImage> UIImageView::displayedImage() const {
  if (animating_ && !animationImages_.empty()) {
    const double duration = animationDuration();
    const auto count = animationImages_.size();
    if (duration <= 0) return animationImages_.front();
    // fmod wraps the elapsed time into a single cycle.
    const double elapsed = std::fmod(systemClock().now() - animationStart_, duration);
    // For example, 4 images, a duration of 0.4 and an elapsed time of 0.25 give 0.625 × 4 = 2.5,
    // so index 2. min guards against rounding up to count.
    auto index = static_cast<std::size_t>(std::floor(elapsed / duration * static_cast<double>(count)));
    return animationImages_[std::min(index, count - 1)];
  }
  // Falls back to the plain image when highlighted but no highlighted image is set.
  if (highlighted_ && highlightedImage_) return highlightedImage_;
  return image_;
}

CGSize UIImageView::sizeThatFits(CGSize) const {
  auto image = displayedImage();
  return image ? image->size() : CGSizeZero;
}

CGSize UIImageView::intrinsicContentSize() const {
  auto image = displayedImage();
  // -1 on both axes marks the absence of an intrinsic size.
  return image ? image->size() : CGSize{-1, -1};
}

void UIImageView::drawRect(CGRect rect) {
  const auto image = displayedImage();
  if (!image) return;
  const CGSize size = image->size();
  // The negated comparisons also reject NaN, so zero, negative or NaN sizes draw nothing.
  if (!(size.width > 0) || !(size.height > 0)) return;
  const CGRect b = rect;
  const UIViewContentMode mode = contentMode();
  CGSize shown = size;
  if (mode == UIViewContentMode::ScaleToFill || mode == UIViewContentMode::Redraw) {
    image->drawInRect(b);
    return;
  }
  if (mode == UIViewContentMode::ScaleAspectFit || mode == UIViewContentMode::ScaleAspectFill) {
    // Aspect fit takes the smaller factor and aspect fill the larger. For example, a 200 x 100
    // image in 100 x 100 gives fx = 0.5 and fy = 1: fit draws 100 x 50, fill draws 200 x 100.
    const double fx = b.size.width / size.width, fy = b.size.height / size.height;
    const double f = mode == UIViewContentMode::ScaleAspectFit ? std::min(fx, fy) : std::max(fx, fy);
    shown = {size.width * f, size.height * f};
  }
  // Across: 0 left, 0.5 centre, 1 right; down likewise.
  double across = 0.5, down = 0.5;
  // The centre and aspect modes keep 0.5 on both axes; the edge and corner modes draw the image at
  // its natural size.
  switch (mode) {
    case UIViewContentMode::Top: down = 0; break;
    case UIViewContentMode::Bottom: down = 1; break;
    case UIViewContentMode::Left: across = 0; break;
    case UIViewContentMode::Right: across = 1; break;
    case UIViewContentMode::TopLeft: across = 0; down = 0; break;
    case UIViewContentMode::TopRight: across = 1; down = 0; break;
    case UIViewContentMode::BottomLeft: across = 0; down = 1; break;
    case UIViewContentMode::BottomRight: across = 1; down = 1; break;
    default: break;
  }
  // The offset is (space − shown) × fraction. It goes negative when the image is larger, so a
  // centred fill overhangs equally on both sides: -50 for the 200-wide fill above.
  image->drawInRect(CGRectMake(b.origin.x + (b.size.width - shown.width) * across,
                               b.origin.y + (b.size.height - shown.height) * down, shown.width, shown.height));
}

}  // namespace kelvo
