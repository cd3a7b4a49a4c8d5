#include "kit/control/CustomSwitchButton.h"

#include <algorithm>

#include "kit/control/CustomSwitchButtonDelegate.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIPanGestureRecognizer.h"
#include "platform/uikit/UITapGestureRecognizer.h"

namespace kelvo {
namespace {

std::shared_ptr<UIImageView> pictureView(const std::shared_ptr<UIImage>& image, CGRect frame) {
  auto view = UIImageView::create(frame);
  view->setImage(image);
  return view;
}

}  // namespace

CustomSwitchButton::~CustomSwitchButton() = default;

std::shared_ptr<CustomSwitchButton> CustomSwitchButton::initWithFrame(CGRect frame,
                                                                      const std::shared_ptr<UIImage>& offImage,
                                                                      const std::shared_ptr<UIImage>& onImage,
                                                                      const std::shared_ptr<UIImage>& switchButton,
                                                                      const std::shared_ptr<UIImage>& maskImage) {
  auto view = create(frame);
  const CGFloat w = frame.size.width, h = frame.size.height;
  view->backgroundView_ = UIImageView::create(CGRectMake(0, 0, 2 * w, h));
  view->backgroundView_->addSubview(pictureView(offImage, CGRectMake(0, 0, w, h)));
  view->backgroundView_->addSubview(pictureView(onImage, CGRectMake(w - kKnobWidth, 0, w, h)));
  view->backgroundView_->addSubview(pictureView(maskImage, CGRectMake(0, 0, 2 * w, h)));
  view->scrollView_ = UIScrollView::create(CGRectMake(0, 0, w, h));
  view->scrollView_->setContentSize(CGSizeMake(2 * w - kKnobWidth, h));
  view->scrollView_->setUserInteractionEnabled(false);
  view->scrollView_->addSubview(view->backgroundView_);
  view->addSubview(view->scrollView_);
  view->midButton_ = UIButton::create(CGRectMake(w - kKnobWidth, 0, kKnobWidth, h));
  view->midButton_->setBackgroundImage(switchButton, UIControlStateNormal);
  view->midButton_->setUserInteractionEnabled(false);
  view->addSubview(view->midButton_);
  return view;
}

void CustomSwitchButton::setStyleWithOffImage(const std::shared_ptr<UIImage>& offImage,
                                              const std::shared_ptr<UIImage>& onImage,
                                              const std::shared_ptr<UIImage>& switchButton,
                                              const std::shared_ptr<UIImage>& backgroundMask) {
  const CGFloat w = bounds().size.width, h = bounds().size.height;
  setUserInteractionEnabled(true);
  backgroundView_ = UIImageView::create(CGRectMake(0, 0, 2 * w, h));
  scrollView_ = UIScrollView::create(bounds());
  scrollView_->setContentSize(CGSizeMake(2 * w - kKnobWidth, h));
  scrollView_->setBounces(false);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setDelegate(std::static_pointer_cast<CustomSwitchButton>(self()));
  scrollView_->setUserInteractionEnabled(false);
  scrollView_->addSubview(backgroundView_);
  addSubview(scrollView_);
  backgroundView_->addSubview(pictureView(onImage, CGRectMake(0, 0, w, h)));
  backgroundView_->addSubview(pictureView(offImage, CGRectMake(w - kKnobWidth, 0, w, h)));
  midButton_ = UIButton::create(CGRectMake(w - kKnobWidth, 0, kKnobWidth, h));
  midButton_->setBackgroundImage(switchButton, UIControlStateNormal);
  midButton_->setUserInteractionEnabled(false);
  addSubview(pictureView(backgroundMask, bounds()));
  addSubview(midButton_);

  const auto me = std::static_pointer_cast<CustomSwitchButton>(self());
  auto pan = UIPanGestureRecognizer::create();
  pan->addTarget(me, &CustomSwitchButton::handlePan);
  pan->setDelaysTouchesBegan(true);
  addGestureRecognizer(pan);
  auto tap = UITapGestureRecognizer::create();
  tap->addTarget(me, &CustomSwitchButton::handleTap);
  addGestureRecognizer(tap);
}

void CustomSwitchButton::moveKnob(CGFloat x) {
  CGRect r = midButton_->frame();
  r.origin.x = x;
  midButton_->setFrame(r);
}

void CustomSwitchButton::setOn(bool on) {
  const CGFloat w = bounds().size.width;
  if (scrollView_) scrollView_->setContentOffset(CGPointMake(on ? 0 : w - kKnobWidth, 0));
  if (midButton_) moveKnob(on ? w - kKnobWidth : 0);
  isOn_ = on;
}

void CustomSwitchButton::changeWithStatus(std::int32_t status) {
  if (status != kStatusOn && status != kStatusOff) return;
  const CGFloat w = bounds().size.width;
  const bool on = status == kStatusOn;
  std::weak_ptr<CustomSwitchButton> weak = std::static_pointer_cast<CustomSwitchButton>(self());
  UIView::animateWithDuration(
      kAnimationDuration,
      [weak, on, w] {
        auto me = weak.lock();
        if (!me) return;
        me->scrollView_->setContentOffset(CGPointMake(on ? 0 : w - kKnobWidth, 0));
        me->moveKnob(on ? w - kKnobWidth : 0);
      },
      [weak, status, on](bool) {
        auto me = weak.lock();
        if (!me) return;
        me->status_ = status;
        me->isOn_ = on;
        if (auto d = me->delegate_.lock()) d->switchButton(*me, on);
      });
}

void CustomSwitchButton::handleTap(UIGestureRecognizer& recognizer) {
  if (recognizer.state() != UIGestureRecognizerState::Ended) return;
  changeWithStatus(isOn_ ? kStatusOff : kStatusOn);
}

void CustomSwitchButton::handlePan(UIGestureRecognizer& recognizer) {
  const CGPoint point = recognizer.locationInView(self());
  const CGFloat w = bounds().size.width;
  switch (recognizer.state()) {
    case UIGestureRecognizerState::Began:
      panStartPoint_ = point;
      panStartOffset_ = scrollView_->contentOffset();
      break;
    case UIGestureRecognizerState::Changed: {
      const CGFloat d = point.x - panStartPoint_.x;
      const CGFloat x = std::clamp<CGFloat>(panStartOffset_.x - d, 0, w - kKnobWidth);
      scrollView_->setContentOffset(CGPointMake(x, 0));
      // The knob trails the strip by the knob and its 4-point gap.
      moveKnob(kKnobWidth + 4 - x);
      break;
    }
    case UIGestureRecognizerState::Ended:
    case UIGestureRecognizerState::Cancelled:
      changeWithStatus(scrollView_->contentOffset().x > (w - kKnobWidth) / 2 ? kStatusOff : kStatusOn);
      break;
    default:
      break;
  }
}

}  // namespace kelvo
