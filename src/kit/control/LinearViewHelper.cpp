/*
 * A function-local static makes the shared helper on first use. layoutLabel measures the text in
 * the label's own font and moves only the view's x.
 */
#include "kit/control/LinearViewHelper.h"

#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {

std::shared_ptr<LinearViewHelper> LinearViewHelper::sharedHelper() {
  static const auto helper = std::make_shared<LinearViewHelper>();
  return helper;
}

void LinearViewHelper::layoutLabel(UILabel& label, UIView& view) const {
  const CGFloat width = sizeWithFont(label.text(), label.font()).width;
  CGRect r = label.frame();
  r.size.width = width;
  label.setFrame(r);
  CGRect v = view.frame();
  v.origin.x = r.origin.x + width;
  view.setFrame(v);
}

}  // namespace kelvo
