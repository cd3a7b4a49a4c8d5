// Told the value of a CustomSwitchButton at the end of every tap and drag,
// also when it did not change. Held weakly by the switch; main thread.
#pragma once

namespace kelvo {

class CustomSwitchButton;

class CustomSwitchButtonDelegate {
 public:
  virtual ~CustomSwitchButtonDelegate() = default;
  virtual void switchButton(CustomSwitchButton& button, bool didValueChanged) = 0;
};

}  // namespace kelvo
