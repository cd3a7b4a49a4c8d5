/*
 * Looks only through the parent's constraints for one that ties the view and the parent top to
 * top, with the two items in either order.
 */
#include "kit/control/KXExtIOS6Contraint.h"

#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

void adaptIOS6AtTopContraint(UIView& view) {
  auto parent = view.superview();
  if (!parent) return;
  for (const auto& c : parent->constraints()) {
    const bool mineToParent = c->firstItem().get() == &view && c->secondItem() == parent;
    const bool parentToMine = c->secondItem().get() == &view && c->firstItem() == parent;
    if ((mineToParent || parentToMine) && c->firstAttribute() == NSLayoutAttribute::Top &&
        c->secondAttribute() == NSLayoutAttribute::Top) {
      // Only the first match is shifted; any further top-to-top constraint stays as it was.
      c->setConstant(c->constant() - 20);
      break;
    }
  }
  parent->setNeedsUpdateConstraints();
  parent->updateConstraintsIfNeeded();
}

}  // namespace kelvo
