// One toggle of the filter sheet's head: a round button and its label,
// black while on and light grey while off; a tap inverts it. Held by the
// head view; main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIButton;
class UIControl;
class UILabel;

class FilterHeadItemView : public UIView {
 public:
  // Names its control and gesture actions for the hooks; called at start-up.
  static void registerActions();
  static std::shared_ptr<FilterHeadItemView> create(CGRect frame) { return make<FilterHeadItemView>(frame); }

  void setTitleString(const std::string& title);
  void setButtonIsSelected(bool selected);
  bool getIsSelected() const;
  const std::shared_ptr<UIButton>& button() const { return button_; }
  const std::shared_ptr<UILabel>& label() const { return label_; }

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  void toggle(UIControl& sender);

  std::shared_ptr<UIButton> button_;
  std::shared_ptr<UILabel> label_;
};

}  // namespace kelvo
