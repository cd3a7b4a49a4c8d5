// What the super-card sheet asks of its owner: to show the super-card
// purchase panel once its card has loaded. The owner is the question screen
// that opened the sheet; its navigation controller becomes the panel's.
// Held weakly by the sheet; main thread.
#pragma once

#include <memory>

namespace kelvo {

class KXSuperActionSheet;
class UIView;

class KXSuperActionSheetDelegate {
 public:
  virtual ~KXSuperActionSheetDelegate() = default;
  virtual void kxActionSheetNeedShowPurchaseView(KXSuperActionSheet& sheet,
                                                 const std::shared_ptr<UIView>& purchaseView) = 0;
};

}  // namespace kelvo
