// A horizontal slider: a value between its minimum and maximum, a track
// drawn in two images (the minimum side up to the thumb, the maximum side
// after it) and a thumb, each per control state. A touch that begins on it
// moves the value to the touch's place across the bounds and sends
// TouchDown, then ValueChanged on every move while it is continuous; the
// touch ends with TouchUpInside, TouchUpOutside or TouchCancel as any
// control. setValue from code sends nothing. Held by std::shared_ptr; main
// thread only.
#pragma once

#include <map>
#include <memory>

#include "platform/uikit/UIControl.h"

namespace kelvo {

class UIImage;

class UISlider : public UIControl {
 public:
  static std::shared_ptr<UISlider> create(CGRect frame = CGRectZero) { return make<UISlider>(frame); }

  float value() const { return value_; }
  // Clamped to [minimumValue, maximumValue].
  void setValue(float value, bool animated = false);
  float minimumValue() const { return minimumValue_; }
  void setMinimumValue(float value);
  float maximumValue() const { return maximumValue_; }
  void setMaximumValue(float value);
  // Whether ValueChanged goes out on every move (true) or once at the end.
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool continuous) { continuous_ = continuous; }

  // The image set for `state`; null when none (the normal state's image
  // stands in for a state without its own in currentXImage).
  std::shared_ptr<UIImage> minimumTrackImageForState(unsigned state) const;
  void setMinimumTrackImage(std::shared_ptr<UIImage> image, unsigned state);
  std::shared_ptr<UIImage> maximumTrackImageForState(unsigned state) const;
  void setMaximumTrackImage(std::shared_ptr<UIImage> image, unsigned state);
  std::shared_ptr<UIImage> thumbImageForState(unsigned state) const;
  void setThumbImage(std::shared_ptr<UIImage> image, unsigned state);
  std::shared_ptr<UIImage> currentMinimumTrackImage() const;
  std::shared_ptr<UIImage> currentMaximumTrackImage() const;
  std::shared_ptr<UIImage> currentThumbImage() const;

  std::string inspectionText() const override;
  // The track across the middle, in the minimum track's image up to the
  // thumb's centre and the maximum track's after it, and the thumb at the
  // value's place, its whole inside the bounds. Without images: a tinted
  // and a grey line and a white disc.
  void drawRect(CGRect rect) override;
  void touchesBegan(const UITouchSet& touches, UIEvent* event) override;

 protected:
  bool beginTrackingWithTouch(UITouch& touch, UIEvent* event) override;
  bool continueTrackingWithTouch(UITouch& touch, UIEvent* event) override;
  void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
  void stateDidChange() override;

 private:
  using Images = std::map<unsigned, std::shared_ptr<UIImage>>;
  static std::shared_ptr<UIImage> imageFor(const Images& images, unsigned state);
  // Moves the value to the touch's place; true when it changed.
  bool track(UITouch& touch);

  float value_ = 0;
  float minimumValue_ = 0;
  float maximumValue_ = 1;
  bool continuous_ = true;
  bool changedWhileTracking_ = false;
  Images minimumTrackImages_;
  Images maximumTrackImages_;
  Images thumbImages_;
};

}  // namespace kelvo
