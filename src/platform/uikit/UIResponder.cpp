#include "platform/uikit/UIResponder.h"

namespace kelvo {

namespace {

// The platform keeps one first responder per window; the client only ever
// has one text input active at a time, so one slot for the process serves.
std::weak_ptr<UIResponder>& firstResponderSlot() {
  static std::weak_ptr<UIResponder> slot;
  return slot;
}

}  // namespace

UIResponder::UIResponder() = default;
UIResponder::~UIResponder() = default;

std::shared_ptr<UIResponder> UIResponder::nextResponder() const { return nullptr; }

bool UIResponder::isFirstResponder() const {
  auto current = firstResponderSlot().lock();
  return current.get() == this;
}

std::shared_ptr<UIResponder> UIResponder::currentFirstResponder() { return firstResponderSlot().lock(); }

bool UIResponder::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  auto self = std::static_pointer_cast<UIResponder>(shared_from_this());
  if (auto current = firstResponderSlot().lock()) {
    if (!current->resignFirstResponder()) return false;
    // The resigning responder may have handed first responder to someone
    // else in its hooks; the latest request wins.
  }
  firstResponderSlot() = self;
  didBecomeFirstResponder();
  return true;
}

bool UIResponder::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  if (!canResignFirstResponder()) return false;
  firstResponderSlot().reset();
  didResignFirstResponder();
  return true;
}

void UIResponder::touchesBegan(const UITouchSet& touches, UIEvent* event) {
  if (auto next = nextResponder()) next->touchesBegan(touches, event);
}

void UIResponder::touchesMoved(const UITouchSet& touches, UIEvent* event) {
  if (auto next = nextResponder()) next->touchesMoved(touches, event);
}

void UIResponder::touchesEnded(const UITouchSet& touches, UIEvent* event) {
  if (auto next = nextResponder()) next->touchesEnded(touches, event);
}

void UIResponder::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
  if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

}  // namespace kelvo
