/*
 * A pull-to-refresh header that follows the scroll view's overscroll and moves through the states
 * pull, release, refreshing, finishing and back to pull. scrollWithScrollview is fed each scroll
 * offset, and changeStateTo sets the text, the frame and the spin animation for each state.
 * loadingAnimate starts the spin and slides the header to phaseOneFrame_, and
 * finishedLoadingAnimate slides it back to originalFrame_ and then returns to pull. create builds
 * the picture and the label and hands them in as the rotation view and the state text.
 */
#include "user/view/KXRefreshLoadingView.h"

#include <algorithm>
#include <utility>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"
#include "user/view/PullSpin.h"

namespace kelvo {
namespace {

constexpr double kSpinMoveSeconds = 0.5;
constexpr double kFinishSeconds = 0.3;
constexpr CGFloat kPictureSide = 24;
constexpr CGFloat kLabelWidth = 80;

}  // namespace

KXRefreshLoadingView::KXRefreshLoadingView() = default;

std::shared_ptr<KXRefreshLoadingView> KXRefreshLoadingView::create(CGRect frame) {
  auto header = UIView::make<KXRefreshLoadingView>(frame);
  const CGFloat h = frame.size.height;
  // Worked example: a width of 320 gives labelX 120, so the picture sits at x = 120 − 24 − 8 = 88,
  // vertically centred.
  const CGFloat labelX = (frame.size.width - kLabelWidth) / 2;
  auto picture = UIImageView::createWithImage(UIImage::imageNamed(kPicture));
  picture->setFrame(CGRectMake(labelX - kPictureSide - 8, (h - kPictureSide) / 2, kPictureSide, kPictureSide));
  picture->setContentMode(UIViewContentMode::ScaleAspectFit);
  header->addSubview(picture);
  auto label = UILabel::create(CGRectMake(labelX, 0, kLabelWidth, h));
  label->setFont(UIFont::systemFontOfSize(14));
  label->setTextColor(UIColor::colorWithWhite(0.45, 1));
  label->setTextAlignment(NSTextAlignment::Center);
  label->setBackgroundColor(UIColor::clearColor());
  header->addSubview(label);
  header->setRotationView(picture);
  header->setRotationStateText(label);
  return header;
}

std::shared_ptr<CALayer> KXRefreshLoadingView::pictureLayer() const {
  return rotationView_ ? rotationView_->layer() : nullptr;
}

void KXRefreshLoadingView::showText(const char* text) {
  if (rotationStateText_) rotationStateText_->setText(text);
}

void KXRefreshLoadingView::scrollWithScrollview(UIScrollView& scrollView) {
  const double y = scrollView.contentOffset().y;
  // Only overscroll past the top (negative y) matters; an early return here leaves lastOffsetY_
  // unchanged.
  if (y >= 0) return;
  // While refreshing or finishing, pulling moves neither the header nor the state.
  if (currentSate_ == kStateRefreshing || currentSate_ == kStateFinishing) return;
  const double pull = -y;
  CGRect moved = frame();
  // The header follows the pull down from its original y, capped at maxOffsetY_.
  moved.origin.y = std::min(maxOffsetY_, originalFrame_.origin.y + pull);
  setFrame(moved);
  // Release is entered only from pull, once the pull reaches phaseOneOffsetY_.
  if (pull >= phaseOneOffsetY_ && currentSate_ == kStatePull) {
    changeStateTo(kStateRelease);
  } else if (pull < phaseOneOffsetY_ && currentSate_ != kStatePull) {
    // Back above the threshold: only the state and its text, the header
    // stays where the pull put it.
    currentSate_ = kStatePull;
    showText(kPullText);
  }
  // Within one point of rest, any state other than pull resets through changeStateTo, which also
  // snaps the frame back and removes the spin.
  if (y >= -1 && currentSate_ != kStatePull) changeStateTo(kStatePull);
  // The direction passed is true while the pull grows or holds, false while it shrinks.
  if (rotationView_) turnPullPicture(*rotationView_, pull >= lastOffsetY_);
  lastOffsetY_ = pull;
}

void KXRefreshLoadingView::changeStateTo(int state) {
  switch (state) {
    case kStatePull:
      currentSate_ = kStatePull;
      showText(kPullText);
      setFrame(originalFrame_);
      // Stops the spin started by loadingAnimate, found under the same key.
      if (auto layer = pictureLayer()) layer->removeAnimationForKey(kPullSpinAnimationKey);
      break;
    case kStateRelease:
      showText(kReleaseText);
      currentSate_ = kStateRelease;
      break;
    case kStateRefreshing:
      currentSate_ = kStateRefreshing;
      showText(kRefreshingText);
      loadingAnimate();
      break;
    case kStateFinishing:
      currentSate_ = kStateFinishing;
      finishedLoadingAnimate();
      break;
    default:
      break;
  }
}

void KXRefreshLoadingView::loadingAnimate() {
  addPullSpin(pictureLayer());
  // Held weakly so that a pending animation does not keep the header alive; after the header is
  // freed, the block does nothing.
  std::weak_ptr<KXRefreshLoadingView> weak = sharedFromThisAs<KXRefreshLoadingView>();
  UIView::animateWithDuration(kSpinMoveSeconds, [weak] {
    if (auto me = weak.lock()) me->setFrame(me->phaseOneFrame_);
  });
}

void KXRefreshLoadingView::finishedLoadingAnimate() {
  std::weak_ptr<KXRefreshLoadingView> weak = sharedFromThisAs<KXRefreshLoadingView>();
  // After the 0.3-second slide back, pull is restored, which also resets the frame and removes the
  // spin.
  slideBackFrozen(self(), originalFrame_, kFinishSeconds, rotationView_, [weak] {
    if (auto me = weak.lock()) me->changeStateTo(kStatePull);
  });
}

// Qualified with kelvo:: because an unqualified call would find this member and recurse forever;
// the same holds for resumLayer.
void KXRefreshLoadingView::pauseLayer(const std::shared_ptr<CALayer>& layer) { kelvo::pauseLayer(layer); }

void KXRefreshLoadingView::resumLayer(const std::shared_ptr<CALayer>& layer) { kelvo::resumLayer(layer); }

}  // namespace kelvo
