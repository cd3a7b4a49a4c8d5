// One reward amount on the reward panel: 75 x 40, titled "%d颗". Its own
// chosen and affordable looks are kept apart from the control's selected and
// enabled states, so an unaffordable amount still reacts to taps. Held by the
// panel (in its list and view tree); main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIButton.h"

namespace kelvo {

class UserMoney;

class RewardPibbetButton : public UIButton {
 public:
  static constexpr CGFloat kWidth = 75;
  static constexpr CGFloat kHeight = 40;

  // initWithMoney:; only the amount's pibbetNum is used.
  static std::shared_ptr<RewardPibbetButton> initWithMoney(std::shared_ptr<UserMoney> money);

  const std::shared_ptr<UserMoney>& money() const { return money_; }
  bool isMySelected() const { return mySelected_; }
  bool isMyEnabled() const { return myEnabled_; }
  void setMySelected(bool selected);
  // True re-applies the look of the current choice; false the disabled look.
  void setMyEnabled(bool enabled);

 private:
  void applyLook(const char* background, const UIColor& titleColor);

  std::shared_ptr<UserMoney> money_;
  bool mySelected_ = false;
  bool myEnabled_ = true;
};

}  // namespace kelvo
