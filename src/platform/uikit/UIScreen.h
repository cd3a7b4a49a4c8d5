// The phone's screen: its bounds in points (320 x 568 by default) and its
// scale (2). The host or a test sets another size, such as the 480-point
// short screen, before building the interface. Singleton (mainScreen);
// main thread only.
#pragma once

#include <memory>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIImage;

class UIScreen {
 public:
  static std::shared_ptr<UIScreen> mainScreen();

  // The status bar's height, taken off the top of applicationFrame.
  static constexpr CGFloat kStatusBarHeight = 20;

  CGRect bounds() const { return bounds_; }
  void setBounds(CGRect bounds) { bounds_ = bounds; }
  // Points to pixels.
  CGFloat scale() const { return scale_; }
  void setScale(CGFloat scale) { scale_ = scale > 0 ? scale : 1; }
  // The bounds without the status bar.
  CGRect applicationFrame() const;

  // What the screen shows now: every visible window of the application
  // drawn back to front (by level, then in the order shown) at its frame,
  // over black, into an opaque image of the bounds' size at the scale; the
  // keyboard, while it shows, in front of them all (UIKeyboard).
  std::shared_ptr<UIImage> snapshotImage() const;

 private:
  CGRect bounds_ = CGRectMake(0, 0, 320, 568);
  CGFloat scale_ = 2;
};

}  // namespace kelvo
