#include "platform/uikit/UIOverlayButtonView.h"

#include <utility>

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UISystemOverlay.h"

namespace kelvo {

std::int64_t UIOverlayButtonView::addButtonWithTitle(std::string title) {
  buttonTitles_.push_back(std::move(title));
  rebuildButtons();
  return numberOfButtons() - 1;
}

std::string UIOverlayButtonView::buttonTitleAtIndex(std::int64_t index) const {
  if (index < 0 || index >= numberOfButtons()) return {};
  return buttonTitles_[static_cast<std::size_t>(index)];
}

void UIOverlayButtonView::setCancelButtonIndex(std::int64_t index) {
  cancelButtonIndex_ = index >= 0 && index < numberOfButtons() ? index : -1;
  rebuildButtons();
}

void UIOverlayButtonView::setDestructiveButtonIndex(std::int64_t index) {
  destructiveButtonIndex_ = index >= 0 && index < numberOfButtons() ? index : -1;
  rebuildButtons();
}

std::int64_t UIOverlayButtonView::firstOtherButtonIndex() const {
  for (std::int64_t i = 0; i < numberOfButtons(); ++i) {
    if (i != cancelButtonIndex_ && i != destructiveButtonIndex_) return i;
  }
  return -1;
}

std::shared_ptr<UIButton> UIOverlayButtonView::buttonAtIndex(std::int64_t index) const {
  if (index < 0 || index >= static_cast<std::int64_t>(buttons_.size())) return nullptr;
  return buttons_[static_cast<std::size_t>(index)];
}

void UIOverlayButtonView::rebuildButtons() {
  std::weak_ptr<UIOverlayButtonView> weak = sharedFromThisAs<UIOverlayButtonView>();
  while (buttons_.size() < buttonTitles_.size()) {
    const auto index = static_cast<std::int64_t>(buttons_.size());
    auto button = UIButton::buttonWithType(UIButtonType::System);
    button->addTarget(
        this,
        [weak, index](UIControl&, UIEvent*) {
          if (auto view = weak.lock()) view->tapButtonAtIndex(index);
        },
        UIControlEventTouchUpInside);
    panel_->addSubview(button);
    buttons_.push_back(std::move(button));
  }
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->setTitle(buttonTitles_[i], UIControlStateNormal);
    styleButton(*buttons_[i], static_cast<std::int64_t>(i));
  }
  setNeedsLayout();
}

void UIOverlayButtonView::present() {
  if (visible_) return;
  auto me = sharedFromThisAs<UIOverlayButtonView>();
  tellDelegate(UIOverlayButtonEvent::WillPresent, -1);
  visible_ = true;
  UISystemOverlay::show(me);
  layoutIfNeeded();
  tellDelegate(UIOverlayButtonEvent::DidPresent, -1);
}

void UIOverlayButtonView::tapButtonAtIndex(std::int64_t index) {
  if (!visible_ || index < 0 || index >= numberOfButtons()) return;
  auto me = sharedFromThisAs<UIOverlayButtonView>();
  tellDelegate(UIOverlayButtonEvent::ClickedButton, index);
  dismissWithClickedButtonIndex(index, true);
}

void UIOverlayButtonView::dismissWithClickedButtonIndex(std::int64_t index, bool animated) {
  if (!visible_) return;
  auto me = sharedFromThisAs<UIOverlayButtonView>();
  visible_ = false;
  tellDelegate(UIOverlayButtonEvent::WillDismiss, index);
  // The hidden window (holding this view) stays alive until the did-dismiss
  // call, as the platform keeps a dismissing alert.
  UISystemOverlay::dismiss(me, animated, kDismissAnimationDuration, [index](UIView& view) {
    static_cast<UIOverlayButtonView&>(view).tellDelegate(UIOverlayButtonEvent::DidDismiss, index);
  });
}

}  // namespace kelvo
