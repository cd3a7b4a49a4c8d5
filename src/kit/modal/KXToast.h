// Toasts: a short text shown over every screen for a fixed time, which then
// goes away by itself. Each call builds a fresh toast in a window of its own
// at status-bar level; toasts shown together are neither queued nor
// replaced, each keeps its own timing and the later lies on top. Class
// operations only, nothing kept between calls; callers are on the main
// thread and the toast appears on a later turn of the main queue.
#pragma once

#include <cstdint>
#include <string>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/UIColor.h"

namespace kelvo {

// Posted with no object and no user information, it removes every toast on
// screen at once.
inline constexpr const char* RemoveAllToastNotificationName = "com.morrant.kelvo.RemoveAllToastNotificationName";

// Every operation takes a duration flag last: 0 keeps the toast 1 second,
// any other value 3 seconds, between a showing and a fading out of 0.3
// seconds each; then the toast is removed. An empty text still shows an
// empty toast, its padding only. Operations without colours use the kit's
// toast colours: orange text on pale yellow.
class KXToast {
 public:
  // How long a toast is fully shown, in seconds, by duration flag.
  static constexpr double kShortVisibleSeconds = 1;  // flag 0
  static constexpr double kLongVisibleSeconds = 3;   // any other flag
  // Its showing and its fading out, each.
  static constexpr double kAnimationSeconds = 0.3;

  KXToast() = delete;

  // A strip the width of the screen just below the navigation bar (y 64)
  // that unrolls downward. Note the colour order: text colour first.
  static void makeToast(const std::string& text, std::int64_t duration);
  static void makeToast(const std::string& text, UIColor textColor, UIColor backgroundColor, std::int64_t duration);

  // A bubble, at most 240 points wide, centred on the main screen's centre.
  // Background colour first from here on.
  static void makeToastAtCenter(const std::string& text, std::int64_t duration);
  static void makeToastAtCenter(const std::string& text, UIColor backgroundColor, UIColor textColor,
                                std::int64_t duration);
  // The bubble horizontally centred on `point` (screen coordinates), its top
  // edge 37.5 points above it.
  static void makeToastAtPosition(const std::string& text, CGPoint point, std::int64_t duration);
  static void makeToastAtPosition(const std::string& text, CGPoint point, UIColor backgroundColor,
                                  UIColor textColor, std::int64_t duration);
  // A toast the width of the screen, its text wrapped 50 points in from each
  // side, placed like the bubble.
  static void makeToastAtCenterPosition(const std::string& text, CGPoint point, std::int64_t duration);
  static void makeToastAtCenterPosition(const std::string& text, CGPoint point, UIColor backgroundColor,
                                        UIColor textColor, std::int64_t duration);

  // Posts the remove-all notification: every toast view alive now leaves its
  // window at once; toasts asked for afterwards are not affected.
  static void dismissAllToast();
};

}  // namespace kelvo
