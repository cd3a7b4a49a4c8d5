// Stands in the text layout for a character it cannot measure itself (an
// inline picture): the layout asks the delegate for the character's ascent,
// descent and width each time it lays the text out, so the answers may
// change between layouts. Carried by NSTextAttributes::runDelegate; held by
// shared_ptr by every attributed string that carries it. Main thread, or the
// thread laying the text out.
#pragma once

#include <functional>
#include <memory>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class CTRunDelegate {
 public:
  // Each callback answers in points; an unset callback answers 0. The state
  // they read is captured by the callbacks themselves (there is no release
  // callback: captures go when the delegate goes).
  struct Callbacks {
    std::function<CGFloat()> ascent;
    std::function<CGFloat()> descent;
    std::function<CGFloat()> width;
  };

  static std::shared_ptr<CTRunDelegate> create(Callbacks callbacks);

  CGFloat ascent() const { return callbacks_.ascent ? callbacks_.ascent() : 0; }
  CGFloat descent() const { return callbacks_.descent ? callbacks_.descent() : 0; }
  CGFloat width() const { return callbacks_.width ? callbacks_.width() : 0; }

 private:
  explicit CTRunDelegate(Callbacks callbacks) : callbacks_(std::move(callbacks)) {}
  Callbacks callbacks_;
};

}  // namespace kelvo
