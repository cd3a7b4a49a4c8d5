// The notification a tab screen hears before a hybrid page switches back to
// it: kTabSwitchNotificationPrefix, "_" and the tab screen's class name, on
// the default centre with no object. Constants only.
#pragma once

namespace kelvo {

inline constexpr const char* kTabSwitchNotificationPrefix = "KXTabSwitch";

}  // namespace kelvo
