// A layer whose content its delegate draws on request: setNeedsDisplay
// marks it, and the next time the renderer draws it the delegate's
// drawLayer draws into a bitmap of its bounds (at the main screen's
// scale), which the layer keeps as its contents. The delegate is not
// retained and may let go while drawing; what it drew stays. Held by
// std::shared_ptr as any layer; main thread only.
#pragma once

#include <memory>

#include "platform/uikit/CALayer.h"

namespace kelvo {

class CGContext;

class CALayerDelegate {
 public:
  virtual ~CALayerDelegate() = default;
  // `context` covers the layer's bounds in points, origin at the top left.
  virtual void drawLayer(CALayer& layer, CGContext& context) = 0;
};

class CADelegateLayer : public CALayer {
 public:
  static std::shared_ptr<CADelegateLayer> layer() { return std::make_shared<CADelegateLayer>(); }

  std::shared_ptr<CALayerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<CALayerDelegate>& delegate) { delegate_ = delegate; }

  // When marked and a delegate is set: its drawing becomes the contents and
  // the mark is cleared. Without a delegate nothing changes.
  void display();

 private:
  std::weak_ptr<CALayerDelegate> delegate_;
};

}  // namespace kelvo
