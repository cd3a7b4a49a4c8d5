#include "messages/cells/AdoptViewControllerBlingMaker.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/foundation/Timer.h"
#include "platform/uikit/CAKeyframeAnimation.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

std::shared_ptr<AdoptViewControllerBlingMaker> AdoptViewControllerBlingMaker::initWithViews(
    std::vector<std::shared_ptr<UIView>> views) {
  auto maker = std::make_shared<AdoptViewControllerBlingMaker>();
  maker->views_ = std::move(views);
  return maker;
}

AdoptViewControllerBlingMaker::~AdoptViewControllerBlingMaker() {
  views_.clear();
  if (timer_) timer_->invalidate();
}

void AdoptViewControllerBlingMaker::drawBlingOnViews() {
  clearBlingFromViews();
  viewIndex_ = 0;
  // The timer holds the maker until it is invalidated (the last tick or a
  // clear), so the sequence finishes even if the header lets go meanwhile.
  auto self = shared_from_this();
  timer_ = Timer::scheduledTimer(kInterval, true, [self](Timer&) { self->drawBlingByTimer(); });
}

void AdoptViewControllerBlingMaker::drawBlingByTimer() {
  if (viewIndex_ < static_cast<std::int64_t>(views_.size())) {
    drawBlingOnView(*views_[static_cast<std::size_t>(viewIndex_)]);
    ++viewIndex_;
    return;
  }
  if (auto timer = std::exchange(timer_, nullptr)) timer->invalidate();
}

void AdoptViewControllerBlingMaker::drawBlingOnView(UIView& view) {
  const CGRect bounds = view.layer()->bounds();
  const CGFloat w = bounds.size.width;
  const CGFloat h = bounds.size.height;
  auto sparkle = CADelegateLayer::layer();
  sparkle->setAnchorPoint(CGPointMake(0.5, 0.5));
  sparkle->setBounds(CGRectMake(0, 0, w, h));
  sparkle->setPosition(CGPointMake(w / 2, h / 2));
  view.layer()->addSublayer(sparkle);
  sparkle->setDelegate(shared_from_this());
  sparkle->setNeedsDisplay();

  auto animation = CAKeyframeAnimation::animationWithKeyPath("transform");
  const CGAffineTransform nothing = CGAffineTransformMakeScale(0, 0);
  animation->setValues({nothing, CGAffineTransformIdentity, nothing});
  animation->setKeyTimes({0, 0.5, 1});
  animation->setDuration(kBlingDuration);
  animation->setRepeatCount(std::numeric_limits<double>::infinity());
  sparkle->addAnimation(animation, kAnimationKey);
}

void AdoptViewControllerBlingMaker::drawLayer(CALayer& layer, CGContext& context) {
  const CGFloat r = layer.bounds().size.height / 2;
  context.saveGState();
  context.beginPath();
  context.moveToPoint(r, 0);
  // Each arc touches the two lines through the centre: the sides curve in
  // around the square's corners and the points sit at its sides' middles.
  context.addArcToPoint(r, r, 2 * r, r, r);
  context.addArcToPoint(r, r, r, 2 * r, r);
  context.addArcToPoint(r, r, 0, r, r);
  context.addArcToPoint(r, r, r, 0, r);
  context.closePath();
  context.setFillColor({1, 254 / 255.0, 130 / 255.0, 1});
  context.fillPath();
  context.restoreGState();
  if (auto* drawn = dynamic_cast<CADelegateLayer*>(&layer)) drawn->setDelegate(nullptr);
}

void AdoptViewControllerBlingMaker::clearBlingFromViews() {
  for (const auto& view : views_) {
    const auto& sublayers = view->layer()->sublayers();
    if (!sublayers.empty()) {
      auto sparkle = sublayers.front();
      sparkle->removeFromSuperlayer();
    }
  }
  if (auto timer = std::exchange(timer_, nullptr)) timer->invalidate();
}

}  // namespace kelvo
