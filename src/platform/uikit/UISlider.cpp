/*
 * Holds a float value kept between the minimum and the maximum, and draws it as a track split at
 * the thumb. Track and thumb images are stored per control state, and the current state's image is
 * used, falling back to the Normal one. Tracking runs through UIControl. Touch down, each move and
 * the touch end map the finger's x across the bounds to a value. ValueChanged is sent either on
 * each change (continuous) or once at the end if anything changed, with changedWhileTracking_
 * carrying that between the calls. Any change of value, image or state schedules a redraw.
 */
#include "platform/uikit/UISlider.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/uikit/CGContext.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UITouch.h"

namespace kelvo {

namespace {

// The look without images: a line this thick and a disc this wide (at most
// the slider's height).
constexpr CGFloat kTrackThickness = 2;
constexpr CGFloat kThumbSide = 28;

// Converts a UIColor into the component form the drawing context fills with.
CGColorRGBA rgba(const UIColor& color) { return {color.red(), color.green(), color.blue(), color.alpha()}; }

}  // namespace

void UISlider::setValue(float value, bool) {
  const float before = value_;
  // The value is clamped, and a redraw is requested only when the stored value actually changes.
  // Using the larger of the minimum and maximum as the upper limit keeps std::clamp's lower limit
  // from ever exceeding its upper one.
  value_ = std::clamp(value, minimumValue_, std::max(minimumValue_, maximumValue_));
  if (value_ != before) setNeedsDisplay();
}

void UISlider::setMinimumValue(float value) {
  minimumValue_ = value;
  // A new minimum above the maximum pulls the maximum up with it, and the value is then
  // re-clamped. For example, with range 0...1 and value 0.5, setMinimumValue(2) makes the range
  // 2...2 and the value 2.
  if (maximumValue_ < value) maximumValue_ = value;
  setValue(value_);
}

void UISlider::setMaximumValue(float value) {
  maximumValue_ = value;
  // Mirror of setMinimumValue: a new maximum below the minimum pulls the minimum down, then the
  // value is re-clamped.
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
  // A state with no image of its own uses the Normal image, and null when that is missing too.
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
  // Two decimals, e.g. 0.5 gives "0.50".
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value_));
  return text;
}

// Redraws because the images drawn depend on the state.
void UISlider::stateDidChange() { setNeedsDisplay(); }

void UISlider::drawRect(CGRect rect) {
  const auto context = UIGraphicsGetCurrentContext();
  if (!context || !(rect.size.width > 0) || !(rect.size.height > 0)) return;
  const auto thumbImage = currentThumbImage();
  const CGFloat side = std::min(kThumbSide, rect.size.height);
  const CGSize thumb = thumbImage ? thumbImage->size() : CGSizeMake(side, side);
  const float span = maximumValue_ - minimumValue_;
  // An empty range draws the thumb at the left end.
  const double fraction = span > 0 ? static_cast<double>((value_ - minimumValue_) / span) : 0.0;
  // The thumb travels with its whole inside the bounds.
  const CGFloat travel = std::max<CGFloat>(0, rect.size.width - thumb.width);
  // With a width of 200 and a 28-point thumb, the thumb travels 172 points; at fraction 0.5 its
  // centre lies at 14 + 86 = 100.
  const CGFloat centre = rect.origin.x + thumb.width / 2 + travel * fraction;
  const CGFloat middle = rect.origin.y + rect.size.height / 2;
  const CGFloat right = rect.origin.x + rect.size.width;

  const auto drawTrack = [&](const std::shared_ptr<UIImage>& image, CGFloat from, CGFloat to, const UIColor& colour) {
    if (!(to > from)) return;
    // An image track takes its image's height as its thickness. Without an image, the default
    // thickness is filled with the given colour.
    const CGFloat thickness = image && image->size().height > 0 ? image->size().height : kTrackThickness;
    const CGRect part = CGRectMake(from, middle - thickness / 2, to - from, thickness);
    if (image) {
      image->drawInRect(part);
    } else {
      context->setFillColor(rgba(colour));
      context->fillRect(part);
    }
  };
  // The tint fills the part from the left edge to the thumb centre, and light grey fills the rest.
  drawTrack(currentMinimumTrackImage(), rect.origin.x, centre, tintColor());
  drawTrack(currentMaximumTrackImage(), centre, right, UIColor::colorWithWhite(0.72, 1));

  const CGRect knob = CGRectMake(centre - thumb.width / 2, middle - thumb.height / 2, thumb.width, thumb.height);
  if (thumbImage) {
    thumbImage->drawInRect(knob);
    return;
  }
  // The default thumb is a grey disc with a white disc inset half a point over it, which leaves a
  // thin grey rim.
  context->setFillColor({0.75, 0.75, 0.75, 1});
  context->fillEllipseInRect(knob);
  context->setFillColor({1, 1, 1, 1});
  context->fillEllipseInRect(CGRectInset(knob, 0.5, 0.5));
}

bool UISlider::track(UITouch& touch) {
  const CGFloat width = bounds().size.width;
  if (width <= 0) return false;
  const CGFloat x = touch.locationInView(self()).x;
  // Maps x across the full bounds width rather than the thumb's travel, clamped to 0...1. For
  // example, width 200 and x 50 on range 0...10 give 2.5. Returns true only if the value changed.
  const double fraction = std::clamp(static_cast<double>(x / width), 0.0, 1.0);
  const float before = value_;
  setValue(minimumValue_ + static_cast<float>(fraction) * (maximumValue_ - minimumValue_));
  return value_ != before;
}

bool UISlider::beginTrackingWithTouch(UITouch&, UIEvent*) {
  // Starts each touch with no change recorded, so endTrackingWithTouch only reports changes made
  // by this touch.
  changedWhileTracking_ = false;
  return true;
}

// The thumb jumps to the touch after TouchDown has gone out, as the
// platform sends them.
void UISlider::touchesBegan(const UITouchSet& touches, UIEvent* event) {
  UIControl::touchesBegan(touches, event);
  // Skips the jump when the base class did not start tracking this touch.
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
  // A non-continuous slider sends ValueChanged once, at the end, only if the value changed during
  // the touch. std::exchange also clears the flag.
  if (!continuous_ && std::exchange(changedWhileTracking_, false)) {
    sendActionsForControlEvents(UIControlEventValueChanged, event);
  }
}

}  // namespace kelvo
