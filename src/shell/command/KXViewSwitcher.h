// Shows the screen a command names on the main navigation controller, in
// one of seven ways (push, back to a tab, present a navigation controller,
// whole push, fade push, fade whole push, present). Screens come only from
// the screen table. Stateless; a new one per command; main thread.
#pragma once

#include <cstdint>

#include "shell/command/KXCommand.h"

namespace kelvo {

class KXViewSwitcher {
 public:
  enum Type : std::int64_t {
    kPush = 0,
    kBackToTab = 1,
    kPresentNavigation = 2,
    kWholePush = 3,
    kFadePush = 4,
    kFadeWholePush = 5,
    kPresent = 6,
  };
  // The delay of the whole push.
  static constexpr double kWholePushDelay = 0.1;

  // Whether a screen was (or, for the whole push, will be) shown.
  bool switchView(const KXCommand& command);
};

}  // namespace kelvo
