/*
 * Labels made in code switch copying on in initWithFrame. Labels from an interface file get their
 * recogniser in awakeFromNib, enabled according to copyEnabled_. setCopyEnabled keeps the
 * recogniser and user interaction in step, so a label with copying off takes no touches at all.
 */
#include "kit/control/KXLabel.h"

#include "foundation/data/StringExtension.h"
#include "platform/foundation/Json.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UIMenuController.h"
#include "platform/uikit/UIPasteboard.h"

namespace kelvo {

KXLabel::~KXLabel() = default;

void KXLabel::initWithFrame(CGRect frame) {
  UILabel::initWithFrame(frame);
  copyEnabled_ = true;
  setUserInteractionEnabled(true);
  addLongPress(true);
}

void KXLabel::awakeFromNib() {
  if (!longPress_) addLongPress(copyEnabled_);
  setUserInteractionEnabled(copyEnabled_);
}

void KXLabel::addLongPress(bool enabled) {
  // The recogniser's handler and the menu's copy action hold the label only weakly, so neither
  // keeps alive the label that owns the recogniser.
  std::weak_ptr<KXLabel> weak = std::static_pointer_cast<KXLabel>(self());
  longPress_ = UILongPressGestureRecognizer::create(this, [weak](UIGestureRecognizer& g) {
    auto label = weak.lock();
    // Acts once per press, when the press is recognised, and not on the later changes of the same
    // press.
    if (!label || g.state() != UIGestureRecognizerState::Began) return;
    label->becomeFirstResponder();
    auto menu = UIMenuController::sharedMenuController();
    const CGPoint at = g.locationInView(label);
    menu->setMenuItems({});
    menu->setCopyAction([weak] {
      if (auto l = weak.lock()) l->copy();
    });
    menu->setTargetRect(CGRectMake(at.x, at.y, 0, 0), label);
    menu->setMenuVisible(true, true);
  });
  longPress_->setEnabled(enabled);
  addGestureRecognizer(longPress_);
}

void KXLabel::setCopyEnabled(bool on) {
  copyEnabled_ = on;
  if (longPress_) longPress_->setEnabled(on);
  setUserInteractionEnabled(on);
}

void KXLabel::copy() {
  UIMenuController::sharedMenuController()->setMenuVisible(false, true);
  if (StringExtension::isEmptyString(Value(text()))) return;
  UIPasteboard::generalPasteboard()->setString(text());
}

}  // namespace kelvo
