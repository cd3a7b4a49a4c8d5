// Receives the back tap of a KXNaviView. Optional; held weakly.
#pragma once

#include <cstdint>

namespace kelvo {

class UIControl;

class KXNaviViewProtocol {
 public:
  virtual ~KXNaviViewProtocol() = default;
  // Event 1: the back button was tapped.
  virtual void handleEvent(std::int64_t event, UIControl& control) {}
};

}  // namespace kelvo
