// A table whose drags may start on a button inside it: content touches are
// cancelled when a drag starts, whatever view they are on. Held like any
// view; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UITableView.h"

namespace kelvo {

class KXTableView : public UITableView {
 public:
  explicit KXTableView(UITableViewStyle style = UITableViewStyle::Plain) : UITableView(style) {}
  static std::shared_ptr<KXTableView> create(CGRect frame, UITableViewStyle style = UITableViewStyle::Plain) {
    return make<KXTableView>(frame, style);
  }
  bool touchesShouldCancelInContentView(UIView& view) override {
    (void)view;
    return true;
  }

 protected:
  void initWithFrame(CGRect frame) override {
    UITableView::initWithFrame(frame);
    setCanCancelContentTouches(true);
  }
};

}  // namespace kelvo
