// The system alert: title, message, optional text fields and buttons, in
// its own alert-level window. While shown it keeps itself alive.
// Held by std::shared_ptr; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/UIOverlayButtonView.h"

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

// The delegate hears of each tap and dismissal as UIOverlayButtonView says.
// Button indexes: the cancel button (when given) is 0, the others follow in
// order. With a text-input style the first field takes the keyboard while
// shown.
class UIAlertView : public UIOverlayButtonView {
 public:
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

  UIAlertViewStyle alertViewStyle() const { return style_; }
  void setAlertViewStyle(UIAlertViewStyle style);
  // The style's text fields: one for the plain and secure styles, login and
  // password for the login style. Throws NSInvalidArgumentException for an
  // index the style has no field for.
  std::shared_ptr<UITextField> textFieldAtIndex(std::int64_t index) const;

  // Tells the delegate will-present, shows the alert in front, tells it
  // did-present. Showing a visible alert does nothing.
  void show();

  // The alerts on screen, oldest first.
  static std::vector<std::shared_ptr<UIAlertView>> visibleAlertViews();

  // The labels shown (for inspection).
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<UILabel>& messageLabel() const { return messageLabel_; }

  void layoutSubviews() override;

 protected:
  void initWithFrame(CGRect frame) override;
  // The cancel button's title is bold.
  void styleButton(UIButton& button, std::int64_t index) override;
  // The first text field takes the keyboard before the delegate hears of
  // did-present; the keyboard leaves after it hears of will-dismiss.
  void tellDelegate(UIOverlayButtonEvent event, std::int64_t buttonIndex) override;

 private:
  std::string title_;
  std::string message_;
  std::weak_ptr<UIAlertViewDelegate> delegate_;
  std::vector<std::shared_ptr<UITextField>> textFields_;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UILabel> messageLabel_;
  UIAlertViewStyle style_ = UIAlertViewStyle::Default;
};

}  // namespace kelvo
