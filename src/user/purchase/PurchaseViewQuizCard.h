// The question-card panel: one Shollo item (a gold question card), bought
// for the second currency, then the offer to ask a teacher at once. Made
// from the interface file "PurchaseViewQuizCard" by PurchaseView's
// purchaseViewWithSholloItem; its owner answers the delegate. When it
// leaves its superview it stops the purchase it started and clears its
// slot, so a late reply is never heard. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/modal/KXStoreDialogDelegate.h"
#include "user/purchase/PurchaseView.h"
#include "user/service/InventoryServiceDelegates.h"

namespace kelvo {

class KXImageView;
class PurchaseViewQuizCardDelegate;
class UIButton;
class UILabel;

class PurchaseViewQuizCard : public PurchaseView, public BuySholloItemDelegate, public KXStoreDialogDelegate {
 public:
  static constexpr const char* kPictureFolder = "item/Detail";
  // Tags of the store dialogs after a purchase and after a failure.
  static constexpr std::int64_t kBoughtDialogTag = 1000;
  static constexpr std::int64_t kFailedDialogTag = 1001;

  static void registerNib();
  static std::shared_ptr<PurchaseViewQuizCard> create(CGRect frame) { return make<PurchaseViewQuizCard>(frame); }
  ~PurchaseViewQuizCard() override;

  // Not retained.
  void setDelegate(const std::shared_ptr<PurchaseViewQuizCardDelegate>& delegate) { delegate_ = delegate; }

  void setPurchaseView() override;
  // NO with nobody logged in, else whether the user's Shollo covers the
  // price.
  bool isSholloEnough() const;
  // "立刻兑换" when enough, else "Shollo不足，马上充值"; enabled either way.
  void setButtonPurchaseTitle();

  void onButtonPurchase(UIControl& sender);

  // BuySholloItemDelegate.
  void didBuySholloItemSuccess(std::int64_t comsumeShoLloCount) override;
  void didBuySholloItemFail(const std::shared_ptr<ServiceResultObject>& result) override;
  // KXStoreDialogDelegate.
  void storeDialog(const std::shared_ptr<KXStoreDialog>& dialog, std::int64_t buttonIndex) override;

  // Outlets.
  std::shared_ptr<UILabel> labelName;
  std::shared_ptr<UILabel> labelPrice;
  std::shared_ptr<UILabel> labelDetail;
  std::shared_ptr<KXImageView> imageViewDisplay;
  std::shared_ptr<UIButton> buttonPurchase;

 protected:
  void tearDown() override;

 private:
  std::shared_ptr<PurchaseViewQuizCard> self();

  std::weak_ptr<PurchaseViewQuizCardDelegate> delegate_;
  bool buying_ = false;
};

}  // namespace kelvo
