// The row of an owned chat bubble: icon, name and the button that makes it
// the bubble shown on the discussion pages, enabled exactly when it is not
// the logged-in user's bubble already. A change is announced before and
// after ("notificationBeforeBubbleChange", "notificationAfterBubbleChange"),
// and every bubble row stops taking touches between the two. Made from the
// interface file "BubbleItemTableCell"; held by its table; main thread.
#pragma once

#include <memory>

#include "user/items/BaseItemTableCell.h"

namespace kelvo {

class UIButton;
class UIControl;

class BubbleItemTableCell : public BaseItemTableCell {
 public:
  static constexpr const char* kReuseIdentifier = "bubbleItemTableCell";

  using BaseItemTableCell::BaseItemTableCell;
  ~BubbleItemTableCell() override;
  static void registerNib();

  // The base's binding, the button, and the change observers (once).
  void setCellWithItem(const std::shared_ptr<BaseItem>& item) override;
  void updateButtonUseBubble();
  void onClickUseBubble(UIControl& sender);
  void selectThisBubble();
  void bubbleWillChange();
  void bubbleDidChanged();

  // Outlet.
  std::shared_ptr<UIButton> buttonUseBubble;

 private:
  void addNotificationBubbleChange();

  bool observing_ = false;
};

}  // namespace kelvo
