// The red count mark on buttons (tab and entry buttons with unread counts):
// a red badge image after the button's title with the count in white.
// Marks are found again by their tag. Stateless; works on a button the
// caller holds; main thread.
#pragma once

#include <cstdint>

namespace kelvo {

class UIButton;

namespace ButtonNotifMark {

// The tag of every mark view.
inline constexpr std::int64_t kNotifMarkTag = 11111;
// The bundle image of the badge.
inline constexpr const char* kNotifMarkImageName = "item_homeTab_redmark";

// A count of 0 or less removes the marks (resetNotifMark). Otherwise adds a
// 23 x 18 badge 6 points after the title label, vertically centred (half
// the button's height - 9), showing the count below 100 and "..." from 100
// on. Marks added earlier stay: callers reset before marking again.
void addNotifMark(UIButton& button, int count);
// Removes every direct subview tagged kNotifMarkTag, never the button's own
// title label or image view.
void resetNotifMark(UIButton& button);

}  // namespace ButtonNotifMark
}  // namespace kelvo
