// The system action sheet: a title and a column of buttons rising from the
// bottom of the screen, in its own alert-level window. While shown it keeps
// itself alive. Held by std::shared_ptr; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/UIOverlayButtonView.h"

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

// The delegate hears of each tap and dismissal as UIOverlayButtonView says.
// Button indexes as the platform gives them: the destructive button (when
// given) is 0, the other buttons follow, the cancel button (when given) is
// last; buttons added later come after it.
class UIActionSheet : public UIOverlayButtonView {
 public:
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

  using UIOverlayButtonView::destructiveButtonIndex;
  using UIOverlayButtonView::setDestructiveButtonIndex;

  // Shows the sheet over `view`'s screen (will-present, show,
  // did-present). Showing a visible sheet does nothing.
  void showInView(const std::shared_ptr<UIView>& view);

  // The sheets on screen, oldest first.
  static std::vector<std::shared_ptr<UIActionSheet>> visibleActionSheets();

  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

  void layoutSubviews() override;

 protected:
  void initWithFrame(CGRect frame) override;
  // The destructive button's title is red.
  void styleButton(UIButton& button, std::int64_t index) override;
  void tellDelegate(UIOverlayButtonEvent event, std::int64_t buttonIndex) override;

 private:
  std::string title_;
  std::weak_ptr<UIActionSheetDelegate> delegate_;
  std::shared_ptr<UILabel> titleLabel_;
  UIActionSheetStyle style_ = UIActionSheetStyle::Automatic;
};

}  // namespace kelvo
