// An on/off switch drawn from the caller's pictures whose knob follows the
// finger: a two-picture strip slides under a mask inside a scroll view; a
// tap flips it, a drag settles on the side of its middle it was let go on.
// The delegate hears the value after every tap and drag, never after
// setOn. Held like any view; the delegate is weak. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class CustomSwitchButtonDelegate;
class UIButton;
class UIGestureRecognizer;
class UIImage;
class UIImageView;

class CustomSwitchButton : public UIView, public UIScrollViewDelegate {
 public:
  static constexpr CGFloat kKnobWidth = 29;
  static constexpr double kAnimationDuration = 0.3;
  // The status values of changeWithStatus.
  static constexpr std::int32_t kStatusOn = 0;
  static constexpr std::int32_t kStatusOff = 1;

  static std::shared_ptr<CustomSwitchButton> create(CGRect frame) { return make<CustomSwitchButton>(frame); }
  // A switch that shows its pictures but reacts to no touch.
  static std::shared_ptr<CustomSwitchButton> initWithFrame(CGRect frame, const std::shared_ptr<UIImage>& offImage,
                                                           const std::shared_ptr<UIImage>& onImage,
                                                           const std::shared_ptr<UIImage>& switchButton,
                                                           const std::shared_ptr<UIImage>& maskImage);
  ~CustomSwitchButton() override;

  // Builds the switch inside this view, with its tap and drag recognisers.
  void setStyleWithOffImage(const std::shared_ptr<UIImage>& offImage, const std::shared_ptr<UIImage>& onImage,
                            const std::shared_ptr<UIImage>& switchButton,
                            const std::shared_ptr<UIImage>& backgroundMask);
  // Without animation and without telling the delegate.
  void setOn(bool on);
  bool isOn() const { return isOn_; }
  // kStatusOn or kStatusOff (others do nothing), animated; the delegate is
  // told once the animation ends.
  void changeWithStatus(std::int32_t status);

  void setDelegate(const std::shared_ptr<CustomSwitchButtonDelegate>& delegate) { delegate_ = delegate; }
  std::int64_t index = 0;

  const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<UIButton>& midButton() const { return midButton_; }

 private:
  void handleTap(UIGestureRecognizer& recognizer);
  void handlePan(UIGestureRecognizer& recognizer);
  void moveKnob(CGFloat x);

  std::weak_ptr<CustomSwitchButtonDelegate> delegate_;
  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<UIImageView> backgroundView_;
  std::shared_ptr<UIButton> midButton_;
  bool isOn_ = false;
  std::int32_t status_ = kStatusOff;
  CGPoint panStartPoint_{};
  CGPoint panStartOffset_{};
};

}  // namespace kelvo
