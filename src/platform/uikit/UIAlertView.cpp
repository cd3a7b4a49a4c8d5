/*
 * Builds and lays out the alert view on top of UIOverlayButtonView. create adds the buttons,
 * setAlertViewStyle rebuilds the text fields, and layoutSubviews stacks the title, message, fields
 * and buttons in a rounded panel centred in the alert's bounds. The base class presents the alert
 * and reports each event through tellDelegate. tellDelegate also moves keyboard focus into the
 * first field on presentation and ends editing on will-dismiss.
 */
#include "platform/uikit/UIAlertView.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/Exception.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UISystemOverlay.h"
#include "platform/uikit/UITextField.h"

namespace kelvo {

namespace {

// The side margin of the panel's content; the content width is kPanelWidth minus twice this.
constexpr CGFloat kPanelInset = 16;
constexpr CGFloat kPanelButtonHeight = 44;
constexpr CGFloat kFieldHeight = 30;

}  // namespace

std::shared_ptr<UIAlertView> UIAlertView::create(std::string title, std::string message,
                                                 const std::shared_ptr<UIAlertViewDelegate>& delegate,
                                                 std::optional<std::string> cancelButtonTitle,
                                                 std::vector<std::string> otherButtonTitles) {
  auto alert = make<UIAlertView>(CGRectZero);
  alert->setTitle(std::move(title));
  alert->setMessage(std::move(message));
  alert->delegate_ = delegate;
  // The cancel button, when given, is added first and so gets index 0; the other buttons follow
  // from 1.
  if (cancelButtonTitle) alert->setCancelButtonIndex(alert->addButtonWithTitle(std::move(*cancelButtonTitle)));
  for (auto& t : otherButtonTitles) alert->addButtonWithTitle(std::move(t));
  return alert;
}

void UIAlertView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
  panel_ = UIView::create();
  panel_->setBackgroundColor(UIColor::whiteColor());
  panel_->layer()->setCornerRadius(7);
  // Clipping makes the panel's subviews follow its rounded corners.
  panel_->setClipsToBounds(true);
  addSubview(panel_);
  titleLabel_ = UILabel::create();
  titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
  titleLabel_->setTextAlignment(NSTextAlignment::Center);
  titleLabel_->setNumberOfLines(0);
  panel_->addSubview(titleLabel_);
  messageLabel_ = UILabel::create();
  messageLabel_->setFont(UIFont::systemFontOfSize(13));
  messageLabel_->setTextAlignment(NSTextAlignment::Center);
  messageLabel_->setNumberOfLines(0);
  panel_->addSubview(messageLabel_);
}

void UIAlertView::setTitle(std::string title) {
  title_ = std::move(title);
  titleLabel_->setText(title_);
  setNeedsLayout();
}

void UIAlertView::setMessage(std::string message) {
  message_ = std::move(message);
  messageLabel_->setText(message_);
  setNeedsLayout();
}

void UIAlertView::styleButton(UIButton& button, std::int64_t index) {
  button.titleLabel()->setFont(index == cancelButtonIndex() ? UIFont::boldSystemFontOfSize(17) : UIFont::systemFontOfSize(17));
}

void UIAlertView::setAlertViewStyle(UIAlertViewStyle style) {
  style_ = style;
  // Any earlier fields go first, so switching style never leaves old fields behind; text typed
  // into them is lost.
  for (auto& field : textFields_) field->removeFromSuperview();
  textFields_.clear();
  auto addField = [this](bool secure, const std::string& placeholder) {
    auto field = UITextField::create();
    field->setSecureTextEntry(secure);
    field->setPlaceholder(placeholder);
    field->setBorderStyle(UITextBorderStyle::Line);
    panel_->addSubview(field);
    textFields_.push_back(std::move(field));
  };
  switch (style) {
    case UIAlertViewStyle::Default: break;
    case UIAlertViewStyle::SecureTextInput: addField(true, ""); break;
    case UIAlertViewStyle::PlainTextInput: addField(false, ""); break;
    // The only style with two fields: the login field at index 0, the password field at 1.
    case UIAlertViewStyle::LoginAndPasswordInput:
      addField(false, "Login");
      addField(true, "Password");
      break;
  }
  setNeedsLayout();
}

std::shared_ptr<UITextField> UIAlertView::textFieldAtIndex(std::int64_t index) const {
  // An index out of range throws instead of returning null; with the Default style, every index is
  // out of range.
  if (index < 0 || index >= static_cast<std::int64_t>(textFields_.size())) {
    throw Exception(kInvalidArgumentException, "textFieldIndex (" + std::to_string(index) +
                                                   ") is outside of the bounds of the array of text fields");
  }
  return textFields_[static_cast<std::size_t>(index)];
}

void UIAlertView::show() { present(); }

void UIAlertView::tellDelegate(UIOverlayButtonEvent event, std::int64_t buttonIndex) {
  // Focus moves to the first field before the delegate hears did-present.
  if (event == UIOverlayButtonEvent::DidPresent && !textFields_.empty()) textFields_.front()->becomeFirstResponder();
  if (auto d = delegate()) {
    switch (event) {
      case UIOverlayButtonEvent::WillPresent: d->willPresentAlertView(*this); break;
      case UIOverlayButtonEvent::DidPresent: d->didPresentAlertView(*this); break;
      case UIOverlayButtonEvent::ClickedButton: d->alertViewClickedButtonAtIndex(*this, buttonIndex); break;
      case UIOverlayButtonEvent::WillDismiss: d->alertViewWillDismissWithButtonIndex(*this, buttonIndex); break;
      case UIOverlayButtonEvent::DidDismiss: d->alertViewDidDismissWithButtonIndex(*this, buttonIndex); break;
    }
  }
  // Editing ends only after the delegate's will-dismiss, so the delegate still sees the fields as
  // they stand.
  if (event == UIOverlayButtonEvent::WillDismiss) endEditing(true);
}

std::vector<std::shared_ptr<UIAlertView>> UIAlertView::visibleAlertViews() {
  return UISystemOverlay::shownViewsOf<UIAlertView>();
}

void UIAlertView::layoutSubviews() {
  UIView::layoutSubviews();
  const CGFloat contentWidth = kPanelWidth - 2 * kPanelInset;
  // y runs down the panel from a 20-point top margin; each shown label adds its height plus 4,
  // each field adds 4 plus its height, and 16 separates the last of these from the buttons.
  CGFloat y = 20;
  auto placeLabel = [&](const std::shared_ptr<UILabel>& label) {
    label->setHidden(label->text().empty());
    // An empty label takes no room.
    if (label->text().empty()) return;
    const CGSize s = label->sizeThatFits({contentWidth, 10000});
    label->setFrame(CGRectMake(kPanelInset, y, contentWidth, s.height));
    y += s.height + 4;
  };
  placeLabel(titleLabel_);
  placeLabel(messageLabel_);
  for (auto& field : textFields_) {
    y += 4;
    field->setFrame(CGRectMake(kPanelInset, y, contentWidth, kFieldHeight));
    y += kFieldHeight;
  }
  y += 16;
  // Two buttons sit side by side, the cancel button on the left; more are
  // stacked with the cancel button at the bottom.
  const auto& shown = buttons();
  const std::int64_t cancelIndex = cancelButtonIndex();
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (static_cast<std::int64_t>(i) != cancelIndex) order.push_back(i);
  }
  // A cancel index that names no button is ignored.
  if (cancelIndex >= 0 && static_cast<std::size_t>(cancelIndex) < shown.size()) {
    const auto cancel = static_cast<std::size_t>(cancelIndex);
    // E.g. with buttons Cancel and OK and cancel index 0, order starts as [1] and becomes [0, 1]:
    // side by side, Cancel on the left. With Cancel, A and B it becomes [1, 2, 0]: stacked, Cancel
    // at the bottom.
    if (shown.size() == 2) {
      order.insert(order.begin(), cancel);
    } else {
      order.push_back(cancel);
    }
  }
  // Exactly two buttons, with or without a cancel button, share one row, each half the panel
  // width.
  if (order.size() == 2) {
    const CGFloat half = kPanelWidth / 2;
    shown[order[0]]->setFrame(CGRectMake(0, y, half, kPanelButtonHeight));
    shown[order[1]]->setFrame(CGRectMake(half, y, half, kPanelButtonHeight));
    y += kPanelButtonHeight;
  } else {
    for (auto i : order) {
      shown[i]->setFrame(CGRectMake(0, y, kPanelWidth, kPanelButtonHeight));
      y += kPanelButtonHeight;
    }
  }
  const CGRect b = bounds();
  // The panel is centred in the alert's bounds and is exactly as tall as its content.
  panel_->setFrame(CGRectMake(CGRectGetMidX(b) - kPanelWidth / 2, CGRectGetMidY(b) - y / 2, kPanelWidth, y));
}

}  // namespace kelvo
