#include "platform/uikit/NSLayoutConstraint.h"

#include "platform/uikit/UIView.h"

namespace kelvo {

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraint::constraintWithItem(
    const std::shared_ptr<UIView>& item1, NSLayoutAttribute attribute1, NSLayoutRelation relation,
    const std::shared_ptr<UIView>& item2, NSLayoutAttribute attribute2, CGFloat multiplier, CGFloat constant) {
  auto c = std::make_shared<NSLayoutConstraint>();
  c->item1_ = item1;
  c->attribute1_ = attribute1;
  c->relation_ = relation;
  c->item2_ = item2;
  c->attribute2_ = attribute2;
  c->multiplier_ = multiplier;
  c->constant_ = constant;
  return c;
}

void NSLayoutConstraint::setConstant(CGFloat constant) {
  constant_ = constant;
  if (auto view = holder_.lock()) view->setNeedsLayout();
}

}  // namespace kelvo
