// What the action sheet tells its owner, each with the button's index (0
// the cancel button, 1, 2, … the others in order; 0 as well after a tap
// outside the panel): the button pressed, at once; then that the sheet
// starts sliding away; then that it has gone. Menu handlers open a further
// sheet or a loading view from the last. All optional. Held weakly by the
// sheet; main thread.
#pragma once

#include <cstdint>

namespace kelvo {

class KXActionSheet;

class KXActionSheetDelegate {
 public:
  virtual ~KXActionSheetDelegate() = default;
  virtual void kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) {
    (void)sheet;
    (void)buttonIndex;
  }
  virtual void kxActionSheetWillDismissWithButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) {
    (void)sheet;
    (void)buttonIndex;
  }
  virtual void kxActionSheetDidDismissWithButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) {
    (void)sheet;
    (void)buttonIndex;
  }
};

}  // namespace kelvo
