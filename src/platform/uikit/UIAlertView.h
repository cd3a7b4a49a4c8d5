// The system alert: title, message, optional text fields and buttons, in
// its own alert-level window. While shown it keeps itself alive.
// Held by std::shared_ptr; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIAlertView;
class UIButton;
class UILabel;
class UITextField;

enum class UIAlertViewStyle { Default = 0, SecureTextInput = 1, PlainTextInput = 2, LoginAndPasswordInput = 3 };

// Held weakly. Optional methods.
class UIAlertViewDelegate {
 public:
  virtual ~UIAlertViewDelegate() = default;
  // alertView:clickedButtonAtIndex:.
  virtual void alertViewClickedButtonAtIndex(UIAlertView& alertView, std::int64_t buttonIndex) {
    (void)alertView;
    (void)buttonIndex;
  }
  virtual void willPresentAlertView(UIAlertView& alertView) { (void)alertView; }
  virtual void didPresentAlertView(UIAlertView& alertView) { (void)alertView; }
  // alertView:willDismissWithButtonIndex:.
  virtual void alertViewWillDismissWithButtonIndex(UIAlertView& alertView, std::int64_t buttonIndex) {
    (void)alertView;
    (void)buttonIndex;
  }
  // alertView:didDismissWithButtonIndex:.
  virtual void alertViewDidDismissWithButtonIndex(UIAlertView& alertView, std::int64_t buttonIndex) {
    (void)alertView;
    (void)buttonIndex;
  }
};

// A tap on a button (tapButtonAtIndex, or a touch on the button's view)
// tells the delegate clicked, then will-dismiss; the alert leaves the screen
// at once and did-dismiss follows kDismissAnimationDuration later on the run
// loop's clock. dismissWithClickedButtonIndex is the same without the
// clicked call. Button indexes: the cancel button (when given) is 0, the
// others follow in order. With a text-input style the first field takes the
// keyboard while shown.
class UIAlertView : public UIView {
 public:
  static constexpr double kDismissAnimationDuration = 0.2;
  static constexpr CGFloat kPanelWidth = 270;

  // initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:.
  static std::shared_ptr<UIAlertView> create(std::string title, std::string message,
                                             const std::shared_ptr<UIAlertViewDelegate>& delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles = {});

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::string& message() const { return message_; }
  void setMessage(std::string message);
  std::shared_ptr<UIAlertViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIAlertViewDelegate>& delegate) { delegate_ = delegate; }

  // Returns the new button's index.
  std::int64_t addButtonWithTitle(std::string title);
  std::int64_t numberOfButtons() const { return static_cast<std::int64_t>(buttonTitles_.size()); }
  // Empty for an index out of range.
  std::string buttonTitleAtIndex(std::int64_t index) const;
  // -1 when none.
  std::int64_t cancelButtonIndex() const { return cancelButtonIndex_; }
  void setCancelButtonIndex(std::int64_t index);
  // The first button that is not the cancel button; -1 when none.
  std::int64_t firstOtherButtonIndex() const;

  UIAlertViewStyle alertViewStyle() const { return style_; }
  void setAlertViewStyle(UIAlertViewStyle style);
  // The style's text fields: one for the plain and secure styles, login and
  // password for the login style. Throws NSInvalidArgumentException for an
  // index the style has no field for.
  std::shared_ptr<UITextField> textFieldAtIndex(std::int64_t index) const;

  bool isVisible() const { return visible_; }
  // Tells the delegate will-present, shows the alert in front, tells it
  // did-present. Showing a visible alert does nothing.
  void show();
  // What a tap on the button does; ignored when the alert is not visible or
  // the index is out of range.
  void tapButtonAtIndex(std::int64_t index);
  // Ignored when the alert is not visible.
  void dismissWithClickedButtonIndex(std::int64_t index, bool animated);

  // The alerts on screen, oldest first.
  static std::vector<std::shared_ptr<UIAlertView>> visibleAlertViews();

  // The views shown (for inspection): the button of an index (null when out
  // of range), the title and message labels.
  std::shared_ptr<UIButton> buttonAtIndex(std::int64_t index) const;
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<UILabel>& messageLabel() const { return messageLabel_; }

  void layoutSubviews() override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  void rebuildButtons();

  std::string title_;
  std::string message_;
  std::weak_ptr<UIAlertViewDelegate> delegate_;
  std::vector<std::string> buttonTitles_;
  std::vector<std::shared_ptr<UIButton>> buttons_;
  std::vector<std::shared_ptr<UITextField>> textFields_;
  std::shared_ptr<UIView> panel_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UILabel> messageLabel_;
  std::int64_t cancelButtonIndex_ = -1;
  UIAlertViewStyle style_ = UIAlertViewStyle::Default;
  bool visible_ = false;
};

}  // namespace kelvo
