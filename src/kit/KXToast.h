// Toasts: a short text shown over every screen for a fixed time, which then
// goes away by itself. Each call builds a fresh toast in a window of its own
// at status-bar level; toasts shown together are neither queued nor
// replaced, each keeps its own timing and the later lies on top. Class
// operations only, nothing kept between calls; callers are on the main
// thread and the toast appears on a later turn of the main queue.
#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

// Posted with no object and no user information, it removes every toast on
// screen at once.
inline constexpr const char* RemoveAllToastNotificationName = "com.morrant.kelvo.RemoveAllToastNotificationName";

class KXToast {
 public:
  // How long a toast is fully shown, in seconds, by duration flag.
  static constexpr double kShortVisibleSeconds = 1;  // flag 0
  static constexpr double kLongVisibleSeconds = 3;   // any other flag
  // Its unrolling and its fading out, each.
  static constexpr double kAnimationSeconds = 0.3;

  KXToast() = delete;

  // A strip the width of the screen just below the navigation bar (y 64),
  // in the kit's toast colours: orange text on pale yellow. `duration` 0
  // keeps it 1 second, any other value 3 seconds, between an unrolling and a
  // fading out of 0.3 seconds each; then it is removed. An empty text
  // still shows an empty strip.
  static void makeToast(const std::string& text, std::int64_t duration);
};

}  // namespace kelvo
