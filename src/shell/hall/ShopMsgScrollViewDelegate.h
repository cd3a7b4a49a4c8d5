// Told when a ShopMsgScrollView has shown its last line. Held weakly; main
// thread.
#pragma once

namespace kelvo {

class ShopMsgScrollView;

class ShopMsgScrollViewDelegate {
 public:
  virtual ~ShopMsgScrollViewDelegate() = default;
  virtual void shopMsgScrollViewDidFinishScroll(ShopMsgScrollView& view) = 0;
};

}  // namespace kelvo
