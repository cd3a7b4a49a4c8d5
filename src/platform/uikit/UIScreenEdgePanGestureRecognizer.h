// A pan that starts at an edge of the screen: it fails unless the first
// finger goes down within kEdgeWidth points of one of its edges (of the
// root view the touch is in, normally the window). A navigation
// controller's interactive pop gesture is one, on the left edge.
// Held by the view it is attached to; main thread only.
#pragma once

#include <memory>

#include "platform/uikit/UIPanGestureRecognizer.h"

namespace kelvo {

enum UIRectEdge : unsigned {
  UIRectEdgeNone = 0,
  UIRectEdgeTop = 1 << 0,
  UIRectEdgeLeft = 1 << 1,
  UIRectEdgeBottom = 1 << 2,
  UIRectEdgeRight = 1 << 3,
  UIRectEdgeAll = 0xF,
};

class UIScreenEdgePanGestureRecognizer : public UIPanGestureRecognizer {
 public:
  static std::shared_ptr<UIScreenEdgePanGestureRecognizer> create(unsigned edges, const void* target = nullptr,
                                                                  Action action = nullptr) {
    auto r = createWithTarget<UIScreenEdgePanGestureRecognizer>(target, std::move(action));
    r->setEdges(edges);
    return r;
  }

  static constexpr CGFloat kEdgeWidth = 20;

  unsigned edges() const { return edges_; }
  void setEdges(unsigned edges) { edges_ = edges; }

  void touchesBegan(const UITouchSet& touches, UIEvent* event) override;

 private:
  unsigned edges_ = UIRectEdgeNone;
};

}  // namespace kelvo
