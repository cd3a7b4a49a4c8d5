// Keeps the caret of a text view in sight on iOS 7.x, where the text view
// let it run below its visible area: one process-wide observer of every
// text view's text changes, made when the kit starts. On other system
// versions it does nothing. Main thread.
#pragma once

#include <memory>

#include "platform/foundation/NotificationCenter.h"

namespace kelvo {

class UITextView70To704BugReslover {
 public:
  static constexpr double kScrollSeconds = 0.1;
  // Points left between the caret and the bottom edge after a scroll.
  static constexpr double kCaretMargin = 5;

  static std::shared_ptr<UITextView70To704BugReslover> sharedInstance();
  // Stops the instance observing; the next sharedInstance makes a new one.
  static void resetForTesting();
  ~UITextView70To704BugReslover();

  bool enable() const { return enable_; }
  void setEnable(bool enable) { enable_ = enable; }

 private:
  UITextView70To704BugReslover() = default;
  void textViewDidChange(const Notification& notification);

  bool enable_ = true;
  ObserverToken observer_ = 0;
};

}  // namespace kelvo
