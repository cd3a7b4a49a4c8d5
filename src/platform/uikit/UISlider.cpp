#include "platform/uikit/UISlider.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/uikit/UITouch.h"

namespace kelvo {

void UISlider::setValue(float value, bool) {
  value_ = std::clamp(value, minimumValue_, std::max(minimumValue_, maximumValue_));
}

void UISlider::setMinimumValue(float value) {
  minimumValue_ = value;
  if (maximumValue_ < value) maximumValue_ = value;
  setValue(value_);
}

void UISlider::setMaximumValue(float value) {
  maximumValue_ = value;
  if (minimumValue_ > value) minimumValue_ = value;
  setValue(value_);
}

std::shared_ptr<UIImage> UISlider::imageFor(const Images& images, unsigned state) {
  auto it = images.find(state);
  return it == images.end() ? nullptr : it->second;
}

std::shared_ptr<UIImage> UISlider::minimumTrackImageForState(unsigned state) const {
  return imageFor(minimumTrackImages_, state);
}
void UISlider::setMinimumTrackImage(std::shared_ptr<UIImage> image, unsigned state) {
  minimumTrackImages_[state] = std::move(image);
  setNeedsDisplay();
}
std::shared_ptr<UIImage> UISlider::maximumTrackImageForState(unsigned state) const {
  return imageFor(maximumTrackImages_, state);
}
void UISlider::setMaximumTrackImage(std::shared_ptr<UIImage> image, unsigned state) {
  maximumTrackImages_[state] = std::move(image);
  setNeedsDisplay();
}
std::shared_ptr<UIImage> UISlider::thumbImageForState(unsigned state) const { return imageFor(thumbImages_, state); }
void UISlider::setThumbImage(std::shared_ptr<UIImage> image, unsigned state) {
  thumbImages_[state] = std::move(image);
  setNeedsDisplay();
}

std::shared_ptr<UIImage> UISlider::currentMinimumTrackImage() const {
  auto image = imageFor(minimumTrackImages_, state());
  return image ? image : imageFor(minimumTrackImages_, UIControlStateNormal);
}
std::shared_ptr<UIImage> UISlider::currentMaximumTrackImage() const {
  auto image = imageFor(maximumTrackImages_, state());
  return image ? image : imageFor(maximumTrackImages_, UIControlStateNormal);
}
std::shared_ptr<UIImage> UISlider::currentThumbImage() const {
  auto image = imageFor(thumbImages_, state());
  return image ? image : imageFor(thumbImages_, UIControlStateNormal);
}

std::string UISlider::inspectionText() const {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value_));
  return text;
}

bool UISlider::track(UITouch& touch) {
  const CGFloat width = bounds().size.width;
  if (width <= 0) return false;
  const CGFloat x = touch.locationInView(self()).x;
  const double fraction = std::clamp(static_cast<double>(x / width), 0.0, 1.0);
  const float before = value_;
  setValue(minimumValue_ + static_cast<float>(fraction) * (maximumValue_ - minimumValue_));
  return value_ != before;
}

bool UISlider::beginTrackingWithTouch(UITouch&, UIEvent*) {
  changedWhileTracking_ = false;
  return true;
}

// The thumb jumps to the touch after TouchDown has gone out, as the
// platform sends them.
void UISlider::touchesBegan(const UITouchSet& touches, UIEvent* event) {
  UIControl::touchesBegan(touches, event);
  if (touches.empty() || !isTracking()) return;
  if (track(*touches.front())) {
    changedWhileTracking_ = true;
    if (continuous_) sendActionsForControlEvents(UIControlEventValueChanged, event);
  }
}

bool UISlider::continueTrackingWithTouch(UITouch& touch, UIEvent* event) {
  if (track(touch)) {
    changedWhileTracking_ = true;
    if (continuous_) sendActionsForControlEvents(UIControlEventValueChanged, event);
  }
  return true;
}

void UISlider::endTrackingWithTouch(UITouch*, UIEvent* event) {
  if (!continuous_ && std::exchange(changedWhileTracking_, false)) {
    sendActionsForControlEvents(UIControlEventValueChanged, event);
  }
}

}  // namespace kelvo
