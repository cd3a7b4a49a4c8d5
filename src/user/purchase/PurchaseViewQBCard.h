// The QB card panel (type 6): its confirm button carries the balance state
// and opens the input panel for a QQ number of 5 to 15 digits typed twice,
// bought with an empty charge detail. Any of its dialogs removes the panel
// when closed. Made from the interface file "PurchaseViewQBCard" through
// PurchaseView's factory. Main thread.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "user/purchase/PurchaseViewChargeCard.h"

namespace kelvo {

class PurchaseViewQBCard : public PurchaseViewChargeCard {
 public:
  static const NumberKind kQQNumber;

  static void registerNib();
  static std::shared_ptr<PurchaseViewQBCard> create(CGRect frame) { return make<PurchaseViewQBCard>(frame); }
  PurchaseViewQBCard() : PurchaseViewChargeCard(kQQNumber) {}

  // Opens the input panel; the charge detail stays empty.
  void showInputView(UIControl& sender);

  void storeDialog(const std::shared_ptr<KXStoreDialog>& dialog, std::int64_t buttonIndex) override;

  // Outlet: the item panel's button, carrying the balance state.
  std::shared_ptr<UIButton> buttonConfirm;

 protected:
  std::shared_ptr<UIButton> balanceButton() const override { return buttonConfirm; }
  std::pair<std::string, std::string> successTexts() const override;
};

}  // namespace kelvo
