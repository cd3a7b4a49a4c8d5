#include "platform/uikit/UITouch.h"

#include <algorithm>

#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

UITouch::UITouch(const std::shared_ptr<UIView>& root, CGPoint location, double timestamp, int tapCount)
    : root_(root), location_(location), previous_(location), timestamp_(timestamp), tapCount_(tapCount) {}

std::shared_ptr<UIWindow> UITouch::window() const {
  auto root = root_.lock();
  return root ? root->window() : nullptr;
}

CGPoint UITouch::convertFromRoot(CGPoint point, const std::shared_ptr<UIView>& view) const {
  auto root = root_.lock();
  if (!view || !root || view == root) return point;
  return view->convertPointFromView(point, root);
}

CGPoint UITouch::locationInView(const std::shared_ptr<UIView>& view) const { return convertFromRoot(location_, view); }

CGPoint UITouch::previousLocationInView(const std::shared_ptr<UIView>& view) const {
  return convertFromRoot(previous_, view);
}

void UITouch::moveTo(CGPoint location, double timestamp, UITouchPhase phase) {
  previous_ = location_;
  location_ = location;
  timestamp_ = timestamp;
  phase_ = phase;
}

void UITouch::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
  recognizers_.push_back(recognizer);
}

void UITouch::removeGestureRecognizer(const UIGestureRecognizer* recognizer) {
  recognizers_.erase(std::remove_if(recognizers_.begin(), recognizers_.end(),
                                    [recognizer](const auto& weak) {
                                      auto r = weak.lock();
                                      return !r || r.get() == recognizer;
                                    }),
                     recognizers_.end());
}

}  // namespace kelvo
