#include "settings/screen/form/KeyboardFoldTap.h"

#include <utility>

#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

std::shared_ptr<KeyboardFoldTap> KeyboardFoldTap::createDisabled(const std::vector<std::shared_ptr<UIView>>& views) {
  auto tap = std::shared_ptr<KeyboardFoldTap>(new KeyboardFoldTap());
  for (const auto& view : views) {
    auto recognizer = UITapGestureRecognizer::create();
    recognizer->setCancelsTouchesInView(false);
    recognizer->setEnabled(false);
    if (view) view->addGestureRecognizer(recognizer);
    tap->recognizers_.push_back(std::move(recognizer));
  }
  return tap;
}

KeyboardFoldTap::~KeyboardFoldTap() { stopObserving(); }

void KeyboardFoldTap::startObserving() {
  auto center = NotificationCenter::defaultCenter();
  stopObserving();
  std::weak_ptr<KeyboardFoldTap> weak = weak_from_this();
  center->addObserver(this, UIKeyboardWillShowNotification, nullptr, [weak](const Notification&) {
    if (auto self = weak.lock()) self->setEnabled(true);
  });
  center->addObserver(this, UIKeyboardWillHideNotification, nullptr, [weak](const Notification&) {
    if (auto self = weak.lock()) self->setEnabled(false);
  });
}

void KeyboardFoldTap::stopObserving() { NotificationCenter::defaultCenter()->removeObserver(this); }

bool KeyboardFoldTap::isEnabled() const { return !recognizers_.empty() && recognizers_.front()->isEnabled(); }

void KeyboardFoldTap::setEnabled(bool enabled) {
  for (const auto& recognizer : recognizers_) recognizer->setEnabled(enabled);
}

}  // namespace kelvo
