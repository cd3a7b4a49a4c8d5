// An on/off switch, 51 x 31 points whatever frame it is given. A tap flips
// it and sends ValueChanged; setOn from code sends nothing.
// Held by std::shared_ptr; main thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIControl.h"

namespace kelvo {

class UISwitch : public UIControl {
 public:
  static std::shared_ptr<UISwitch> create(CGRect frame = CGRectZero) { return make<UISwitch>(frame); }

  static constexpr CGSize kSize{51, 31};

  bool isOn() const { return on_; }
  // A rounded track, filled with the on tint (green by default) when on and
  // white with a grey rim when off, and a round white knob at its end.
  void drawRect(CGRect rect) override;
  void setOn(bool on, bool animated = false);
  const std::optional<UIColor>& onTintColor() const { return onTintColor_; }
  void setOnTintColor(std::optional<UIColor> color) { onTintColor_ = color; }
  const std::optional<UIColor>& thumbTintColor() const { return thumbTintColor_; }
  void setThumbTintColor(std::optional<UIColor> color) { thumbTintColor_ = color; }

  void setFrame(CGRect frame) override;
  CGSize sizeThatFits(CGSize /*size*/) const override { return kSize; }
  std::string inspectionText() const override { return on_ ? "1" : "0"; }

 protected:
  void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;

 private:
  bool on_ = false;
  std::optional<UIColor> onTintColor_;
  std::optional<UIColor> thumbTintColor_;
};

}  // namespace kelvo
