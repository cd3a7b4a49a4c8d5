/*
 * Drives the pull picture through the helpers in PullSpin: a drag step moves the view and turns
 * the picture, loadingAnimate starts the spin, and finishedAnimate ends it. The owner sets
 * is_updating, and only finishedAnimate clears it: at once, or when the slide back is over.
 */
#include "user/view/UpdatingView.h"

#include <algorithm>
#include <utility>

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "user/view/PullSpin.h"

namespace kelvo {
namespace {

constexpr double kReturnSeconds = 1.0;

}  // namespace

UpdatingView::UpdatingView() = default;

std::shared_ptr<UpdatingView> UpdatingView::create(CGRect frame) {
  auto view = UIView::make<UpdatingView>(frame);
  auto picture = UIImageView::createWithImage(UIImage::imageNamed(kPicture));
  // The picture fills the view with its image centred, so turning spins it in place.
  picture->setFrame(CGRectMake(0, 0, frame.size.width, frame.size.height));
  picture->setContentMode(UIViewContentMode::Center);
  view->addSubview(picture);
  // Kept as rotationView_ so pictureLayer and each drag step reach it.
  view->setRotationView(picture);
  return view;
}

std::shared_ptr<CALayer> UpdatingView::pictureLayer() const {
  return rotationView_ ? rotationView_->layer() : nullptr;
}

void UpdatingView::startScrollAnimateWithOffset(double offset) {
  CGRect moved = frame();
  // A pull gives a negative offset, which moves the top down: rest y 0, offset -60 and maxOffset
  // 40 give min(40, 60) = 40.
  moved.origin.y = std::min(maxOffset_, originalFrame_.origin.y - offset);
  setFrame(moved);
  // Forward when the offset did not fall since the last step, so +0.1 while the pull is easing off
  // and -0.1 while it deepens.
  if (rotationView_) turnPullPicture(*rotationView_, offset - lastPosition_ >= 0);
  lastPosition_ = offset;
}

void UpdatingView::loadingAnimate() { addPullSpin(pictureLayer()); }

void UpdatingView::finishedAnimate(bool immediately) {
  if (immediately) {
    setFrame(originalFrame_);
    if (auto layer = pictureLayer()) layer->removeAnimationForKey(kPullSpinAnimationKey);
    isUpdating_ = false;
    return;
  }
  // Weak, so a view freed before the slide ends is not kept alive; is_updating then stays as it
  // was.
  std::weak_ptr<UpdatingView> weak = sharedFromThisAs<UpdatingView>();
  slideBackFrozen(self(), originalFrame_, kReturnSeconds, rotationView_, [weak] {
    if (auto me = weak.lock()) me->isUpdating_ = false;
  });
}

void UpdatingView::pauseLayer(const std::shared_ptr<CALayer>& layer) { kelvo::pauseLayer(layer); }

void UpdatingView::resumLayer(const std::shared_ptr<CALayer>& layer) { kelvo::resumLayer(layer); }

}  // namespace kelvo
