// A scroll view whose drags may start on a button inside it: content
// touches are cancelled when a drag starts, whatever view they are on. Held
// like any view; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIScrollView.h"

namespace kelvo {

class KXScrollView : public UIScrollView {
 public:
  static std::shared_ptr<KXScrollView> create(CGRect frame = CGRectZero) { return make<KXScrollView>(frame); }
  bool touchesShouldCancelInContentView(UIView& view) override {
    (void)view;
    return true;
  }

 protected:
  void initWithFrame(CGRect frame) override {
    UIScrollView::initWithFrame(frame);
    setCanCancelContentTouches(true);
  }
};

}  // namespace kelvo
