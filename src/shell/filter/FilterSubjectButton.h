// One grade or course button of the filter sheet: grey text on a clear
// background, white on the selection picture when selected. A tap selects
// it and tells the delegate; a tap on a selected button changes nothing (a
// button is never deselected by a tap). Held by its button group; main
// thread. The community grade filter's button derives from it and replaces
// the pictures (setButtonImage) and the rule for a touch on the selected
// button.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/UIButton.h"

namespace kelvo {

class FilterSubjectButtonDelegate;

class FilterSubjectButton : public UIButton {
 public:
  static std::shared_ptr<FilterSubjectButton> initWithFrame(CGRect frame, const std::string& title);
  // Names the button's touch for the hooks.
  static void registerActions();

  // The button's position in its group.
  std::int64_t index = 0;
  // Not retained.
  std::weak_ptr<FilterSubjectButtonDelegate> delegate;

 protected:
  // Title, colours, pictures and the touch action: what initWithFrame gives
  // every button, whatever its class.
  void setUpWithTitle(const std::string& title);
  // The pictures of the button's states.
  virtual void setButtonImage();
  // Whether a touch on the selected button is told to the delegate too.
  virtual bool reportsTouchWhileSelected() const { return false; }

 private:
  void touchedUp(UIControl& sender);
};

}  // namespace kelvo
