// Told when the activity tips pop-up closes.
#pragma once

namespace kelvo {

class OperatingActivityTipsView;

class OperatingActivityTipsViewDelegate {
 public:
  virtual ~OperatingActivityTipsViewDelegate() = default;
  virtual void operatingActivityTipsViewDidDismiss(OperatingActivityTipsView& view) = 0;
};

}  // namespace kelvo
