#include "platform/uikit/UIScreenEdgePanGestureRecognizer.h"

#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

void UIScreenEdgePanGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent* event) {
  const bool first = trackedTouches().empty();
  UIPanGestureRecognizer::touchesBegan(touches, event);
  if (!first || touches.empty() || state() != UIGestureRecognizerState::Possible) return;
  const auto& touch = touches.front();
  auto root = touch->rootView();
  if (!root) return;
  const CGRect b = root->bounds();
  const CGPoint p = touch->locationInView(nullptr);
  const bool atEdge = ((edges_ & UIRectEdgeLeft) && p.x - CGRectGetMinX(b) <= kEdgeWidth) ||
                      ((edges_ & UIRectEdgeRight) && CGRectGetMaxX(b) - p.x <= kEdgeWidth) ||
                      ((edges_ & UIRectEdgeTop) && p.y - CGRectGetMinY(b) <= kEdgeWidth) ||
                      ((edges_ & UIRectEdgeBottom) && CGRectGetMaxY(b) - p.y <= kEdgeWidth);
  if (!atEdge) setState(UIGestureRecognizerState::Failed);
}

}  // namespace kelvo
