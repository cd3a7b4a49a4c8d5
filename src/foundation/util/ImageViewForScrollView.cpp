#include "foundation/util/ImageViewForScrollView.h"

#include <memory>

#include "platform/uikit/ImageViewAlphaRule.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScrollView.h"

namespace kelvo::ImageViewForScrollView {
namespace {

// An indicator is a thin bar: less than this across.
constexpr double kIndicatorMaxThickness = 10;

}  // namespace

bool keepsAlpha(const UIImageView& view, double alpha) {
  if (alpha != 0) return false;
  const auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view.superview());
  if (!scrollView) return false;
  const CGRect frame = view.frame();
  const CGRect scrollFrame = scrollView->frame();
  const CGSize content = scrollView->contentSize();
  const unsigned mask = view.autoresizingMask();
  if (scrollView->tag() == kVerticalIndicatorTag) {
    return mask == UIViewAutoresizingFlexibleLeftMargin && frame.size.width < kIndicatorMaxThickness &&
           frame.size.height > frame.size.width && scrollFrame.size.height < content.height;
  }
  if (scrollView->tag() == kHorizontalIndicatorTag) {
    return mask == UIViewAutoresizingFlexibleTopMargin && frame.size.height < kIndicatorMaxThickness &&
           frame.size.width > frame.size.height && scrollFrame.size.width < content.width;
  }
  return false;
}

void setAlpha(UIImageView& view, double alpha) {
  if (keepsAlpha(view, alpha)) return;
  view.setAlpha(alpha);
}

void install() { ImageViewAlphaRule::set(&keepsAlpha); }

}  // namespace kelvo::ImageViewForScrollView
