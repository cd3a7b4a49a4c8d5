#include "kit/view/KXProgressView.h"

#include "foundation/style/ColorStyle.h"
#include "foundation/util/CommonUtil.h"
#include "kit/view/ViewFrame.h"
#include "platform/foundation/Clock.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

constexpr CGFloat kHeight = 2;
constexpr CGFloat kStartWidth = 1;

}  // namespace

std::shared_ptr<KXProgressView> KXProgressView::defaultProgresView() {
  return create(CommonUtil::getRealRectx(0, 64, UIScreen::mainScreen()->bounds().size.width, kHeight));
}

void KXProgressView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  backgroundImage_ = UIImageView::create(CGRectMake(0, 0, frame.size.width, kHeight));
  backgroundImage_->setBackgroundColor(ColorStyle::progressViewBackgroundColor());
  backgroundImage_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  addSubview(backgroundImage_);
  progressImage_ = UIImageView::create(CGRectMake(0, 0, kStartWidth, kHeight));
  progressImage_->setBackgroundColor(ColorStyle::progressViewContentColor());
  addSubview(progressImage_);
}

void KXProgressView::setProgressWidth(double width) { ViewFrame::setWidth(*progressImage_, width); }

void KXProgressView::didStartLoad() {
  ++loadNumber_;
  progressImage_->layer()->removeAllAnimations();
  setProgressWidth(kStartWidth);
  setHidden(false);
  loading_ = true;
  startTime_ = systemClock().now();
  const double target = bounds().size.width * kGrowShare;
  UIView::animateWithDuration(kGrowSeconds, [this, target] { setProgressWidth(target); });
}

void KXProgressView::didFinishLoad() {
  // The bar keeps the width its growing was going to.
  progressImage_->layer()->removeAllAnimations();
  const double width = bounds().size.width;
  const double elapsed = systemClock().now() - startTime_;
  if (elapsed < kGrowSeconds) setProgressWidth(width * elapsed / kGrowSeconds);
  std::weak_ptr<KXProgressView> weak = sharedFromThisAs<KXProgressView>();
  UIView::animateWithDuration(
      kFinishSeconds, [this, width] { setProgressWidth(width); },
      [weak, load = loadNumber_](bool) {
        auto self = weak.lock();
        if (!self || self->loadNumber_ != load) return;
        self->setHidden(true);
        self->setProgressWidth(kStartWidth);
        self->loading_ = false;
      });
}

}  // namespace kelvo
