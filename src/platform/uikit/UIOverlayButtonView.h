// What the system alert and the system action sheet share: a panel of
// titled buttons with a cancel and a destructive index, shown in its own
// alert-level window (UISystemOverlay), which keeps it alive while shown.
// The alert and the sheet derive from it and tell their own delegates
// through its hooks. Held by std::shared_ptr; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIButton;

// The moments a UIOverlayButtonView tells its delegate of, in the order
// they come.
enum class UIOverlayButtonEvent { WillPresent, DidPresent, ClickedButton, WillDismiss, DidDismiss };

// A tap on a button (tapButtonAtIndex, or a touch on the button's view)
// says clicked, then dismisses with its index: will-dismiss at once, the
// view leaves the screen, and did-dismiss follows kDismissAnimationDuration
// later on the run loop's clock. dismissWithClickedButtonIndex is the same
// without the clicked call.
class UIOverlayButtonView : public UIView {
 public:
  static constexpr double kDismissAnimationDuration = 0.2;

  // Returns the new button's index.
  std::int64_t addButtonWithTitle(std::string title);
  std::int64_t numberOfButtons() const { return static_cast<std::int64_t>(buttonTitles_.size()); }
  // Empty for an index out of range.
  std::string buttonTitleAtIndex(std::int64_t index) const;
  // -1 when none; an index out of range sets none.
  std::int64_t cancelButtonIndex() const { return cancelButtonIndex_; }
  void setCancelButtonIndex(std::int64_t index);
  // The first button that is neither cancel nor destructive; -1 when none.
  std::int64_t firstOtherButtonIndex() const;

  bool isVisible() const { return visible_; }
  // What a tap on the button does; ignored when not visible or the index is
  // out of range.
  void tapButtonAtIndex(std::int64_t index);
  // Ignored when not visible.
  void dismissWithClickedButtonIndex(std::int64_t index, bool animated);

  // The button of an index (for inspection); null when out of range.
  std::shared_ptr<UIButton> buttonAtIndex(std::int64_t index) const;

 protected:
  // -1 when none; an index out of range sets none.
  std::int64_t destructiveButtonIndex() const { return destructiveButtonIndex_; }
  void setDestructiveButtonIndex(std::int64_t index);

  // Will-present, on screen in front, laid out, did-present. Nothing when
  // already visible.
  void present();
  // Makes a button for each title that has none yet, in panel_, then sets
  // every title and calls styleButton for each.
  void rebuildButtons();
  const std::vector<std::shared_ptr<UIButton>>& buttons() const { return buttons_; }

  // The view the buttons are added to; set by the derived view's
  // initWithFrame.
  std::shared_ptr<UIView> panel_;

  // Called by rebuildButtons for every button, after its title is set.
  virtual void styleButton(UIButton& button, std::int64_t index) = 0;
  // Tells the delegate of `event`; `buttonIndex` is -1 for the present
  // events.
  virtual void tellDelegate(UIOverlayButtonEvent event, std::int64_t buttonIndex) = 0;

 private:
  std::vector<std::string> buttonTitles_;
  std::vector<std::shared_ptr<UIButton>> buttons_;
  std::int64_t cancelButtonIndex_ = -1;
  std::int64_t destructiveButtonIndex_ = -1;
  bool visible_ = false;
};

}  // namespace kelvo
