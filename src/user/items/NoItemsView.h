// The note a my-items list shows when the user owns nothing of its kind,
// from the interface file "NoItemsView", laid over the whole list. Held by
// the list's view; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class NoItemsView : public UIView {
 public:
  static constexpr const char* kNibName = "NoItemsView";

  static void registerNib();
  static std::shared_ptr<NoItemsView> create(CGRect frame) { return make<NoItemsView>(frame); }

  // Puts the note over `list` when `empty`, sized to its bounds: added once
  // and kept in `shown`, so that appearing again adds no second note; taken
  // away once the list has items.
  static void updateOver(const std::shared_ptr<UIView>& list, bool empty, std::shared_ptr<UIView>& shown);
};

}  // namespace kelvo
