/*
 * Measures an alert text label's height from its text at a fixed width.
 */
#include "kit/modal/KXAlertContentLabel.h"

#include <limits>

#include "platform/uikit/NSStringDrawing.h"

namespace kelvo {

CGSize KXAlertContentLabel::sizeThatFits(CGSize size) const {
  const CGFloat unbounded = std::numeric_limits<CGFloat>::infinity();
  const CGSize text = sizeWithFont(this->text(), font(), CGSizeMake(size.width, unbounded),
                                   NSLineBreakMode::ByCharWrapping);
  // The width passed in comes back unchanged, e.g. 240 stays 240; only the height follows the
  // text.
  return CGSizeMake(size.width, text.height);
}

}  // namespace kelvo
