// The system action sheet: a title and a column of buttons rising from the
// bottom of the screen, in its own alert-level window. While shown it keeps
// itself alive. Held by std::shared_ptr; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIActionSheet;
class UIButton;
class UILabel;

enum class UIActionSheetStyle { Automatic = -1, Default = 0, BlackTranslucent = 1, BlackOpaque = 2 };

// Held weakly. Optional methods.
class UIActionSheetDelegate {
 public:
  virtual ~UIActionSheetDelegate() = default;
  // actionSheet:clickedButtonAtIndex:.
  virtual void actionSheetClickedButtonAtIndex(UIActionSheet& actionSheet, std::int64_t buttonIndex) {
    (void)actionSheet;
    (void)buttonIndex;
  }
  virtual void willPresentActionSheet(UIActionSheet& actionSheet) { (void)actionSheet; }
  virtual void didPresentActionSheet(UIActionSheet& actionSheet) { (void)actionSheet; }
  // actionSheet:willDismissWithButtonIndex:.
  virtual void actionSheetWillDismissWithButtonIndex(UIActionSheet& actionSheet, std::int64_t buttonIndex) {
    (void)actionSheet;
    (void)buttonIndex;
  }
  // actionSheet:didDismissWithButtonIndex:.
  virtual void actionSheetDidDismissWithButtonIndex(UIActionSheet& actionSheet, std::int64_t buttonIndex) {
    (void)actionSheet;
    (void)buttonIndex;
  }
};

// A tap on a button tells the delegate clicked, then will-dismiss; the
// sheet leaves the screen at once and did-dismiss follows
// kDismissAnimationDuration later on the run loop's clock.
// dismissWithClickedButtonIndex is the same without the clicked call.
// Button indexes as the platform gives them: the destructive button (when
// given) is 0, the other buttons follow, the cancel button (when given) is
// last; buttons added later come after it.
class UIActionSheet : public UIView {
 public:
  static constexpr double kDismissAnimationDuration = 0.2;

  // initWithTitle:delegate:cancelButtonTitle:destructiveButtonTitle:
  // otherButtonTitles:.
  static std::shared_ptr<UIActionSheet> create(std::string title,
                                               const std::shared_ptr<UIActionSheetDelegate>& delegate,
                                               std::optional<std::string> cancelButtonTitle,
                                               std::optional<std::string> destructiveButtonTitle,
                                               std::vector<std::string> otherButtonTitles = {});

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  std::shared_ptr<UIActionSheetDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIActionSheetDelegate>& delegate) { delegate_ = delegate; }
  UIActionSheetStyle actionSheetStyle() const { return style_; }
  void setActionSheetStyle(UIActionSheetStyle style) { style_ = style; }

  // Returns the new button's index.
  std::int64_t addButtonWithTitle(std::string title);
  std::int64_t numberOfButtons() const { return static_cast<std::int64_t>(buttonTitles_.size()); }
  // Empty for an index out of range.
  std::string buttonTitleAtIndex(std::int64_t index) const;
  // -1 when none.
  std::int64_t cancelButtonIndex() const { return cancelButtonIndex_; }
  void setCancelButtonIndex(std::int64_t index);
  std::int64_t destructiveButtonIndex() const { return destructiveButtonIndex_; }
  void setDestructiveButtonIndex(std::int64_t index);
  // The first button that is neither cancel nor destructive; -1 when none.
  std::int64_t firstOtherButtonIndex() const;

  bool isVisible() const { return visible_; }
  // Shows the sheet over `view`'s screen (will-present, show,
  // did-present). Showing a visible sheet does nothing.
  void showInView(const std::shared_ptr<UIView>& view);
  // What a tap on the button does; ignored when not visible or out of range.
  void tapButtonAtIndex(std::int64_t index);
  // Ignored when not visible.
  void dismissWithClickedButtonIndex(std::int64_t index, bool animated);

  // The sheets on screen, oldest first.
  static std::vector<std::shared_ptr<UIActionSheet>> visibleActionSheets();

  // The button of an index (null when out of range) and the title label.
  std::shared_ptr<UIButton> buttonAtIndex(std::int64_t index) const;
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

  void layoutSubviews() override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  void rebuildButtons();

  std::string title_;
  std::weak_ptr<UIActionSheetDelegate> delegate_;
  std::vector<std::string> buttonTitles_;
  std::vector<std::shared_ptr<UIButton>> buttons_;
  std::shared_ptr<UIView> panel_;
  std::shared_ptr<UILabel> titleLabel_;
  std::int64_t cancelButtonIndex_ = -1;
  std::int64_t destructiveButtonIndex_ = -1;
  UIActionSheetStyle style_ = UIActionSheetStyle::Automatic;
  bool visible_ = false;
};

}  // namespace kelvo
