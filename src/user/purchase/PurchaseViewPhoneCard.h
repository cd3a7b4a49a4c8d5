// The phone-credit card panel (type 5): a top-up button that first checks
// the balance (with a dialog when it falls short), then the input panel for
// an 11-digit mobile number typed twice, bought with charge detail "1". Only
// its success dialog (tag 8080) removes the panel. Made from the interface
// file "PurchaseViewPhoneCard" through PurchaseView's factory. Main thread.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "user/purchase/PurchaseViewChargeCard.h"

namespace kelvo {

class PurchaseViewPhoneCard : public PurchaseViewChargeCard {
 public:
  static const NumberKind kPhoneNumber;

  static void registerNib();
  static std::shared_ptr<PurchaseViewPhoneCard> create(CGRect frame) { return make<PurchaseViewPhoneCard>(frame); }
  PurchaseViewPhoneCard() : PurchaseViewChargeCard(kPhoneNumber) {}

  // The China Mobile top-up: with enough Pibbet (or nobody logged in) the
  // charge detail becomes "1" and the input panel opens.
  void chargeByYidong(UIControl& sender);
  // YES logged out or with the price in hand; otherwise the balance dialog.
  bool checkPibbetNumEnough();

  void storeDialog(const std::shared_ptr<KXStoreDialog>& dialog, std::int64_t buttonIndex) override;

 protected:
  std::pair<std::string, std::string> successTexts() const override;
};

}  // namespace kelvo
