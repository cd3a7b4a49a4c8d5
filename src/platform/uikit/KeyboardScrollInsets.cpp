#include "platform/uikit/KeyboardScrollInsets.h"

#include <algorithm>

#include "platform/uikit/UIApplication.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {

void KeyboardScrollInsets::springBack(const std::shared_ptr<UIView>& view) {
  if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(view);
      scroll && !scroll->isDragging() && !scroll->isDecelerating()) {
    const UIEdgeInsets inset = scroll->contentInset();
    const CGFloat highest =
        std::max(-inset.top, scroll->contentSize().height + inset.bottom - scroll->bounds().size.height);
    if (scroll->contentOffset().y > highest) scroll->setContentOffset(CGPointMake(scroll->contentOffset().x, highest));
  }
  for (const auto& subview : view->subviews()) springBack(subview);
}

void KeyboardScrollInsets::keyboardWentDown() {
  for (const auto& window : UIApplication::sharedApplication()->windows()) springBack(window);
}

}  // namespace kelvo
