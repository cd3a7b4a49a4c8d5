// Moving or resizing a view along one side of its frame, leaving the rest
// of the frame as it is. Inside an animation block the change animates like
// any frame change. Free functions; main thread.
#pragma once

#include "platform/uikit/UIView.h"

namespace kelvo::ViewFrame {

inline void setY(UIView& view, CGFloat y) {
  CGRect frame = view.frame();
  frame.origin.y = y;
  view.setFrame(frame);
}

inline void setWidth(UIView& view, CGFloat width) {
  CGRect frame = view.frame();
  frame.size.width = width;
  view.setFrame(frame);
}

inline void setHeight(UIView& view, CGFloat height) {
  CGRect frame = view.frame();
  frame.size.height = height;
  view.setFrame(frame);
}

}  // namespace kelvo::ViewFrame
