// The super-card panel (type 3): loads the card's detail and the user's
// means through InventoryService, shows name, price, description and
// picture, and buys one card for Pibbet; a purchase is announced with
// "PurchaseViewDidPurchaseSuccess" and the panel leaves. Made from the
// interface file "PurchaseViewSuperCard" through PurchaseView's factory.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "user/purchase/PurchaseView.h"
#include "user/service/InventoryServiceDelegates.h"

namespace kelvo {

class Item;
class KXImageView;
class PurchaseViewSuperCardDelegate;
class UIButton;
class UILabel;

class PurchaseViewSuperCard : public PurchaseView, public BuyItemDelegate, public GetMyItemDetailDelegate {
 public:
  static constexpr const char* kNoticePage = "jst/shopNoticeItems";
  static constexpr const char* kPictureFolder = "MyItem/Detail";

  static void registerNib();
  static std::shared_ptr<PurchaseViewSuperCard> create(CGRect frame) { return make<PurchaseViewSuperCard>(frame); }
  ~PurchaseViewSuperCard() override;

  // Takes the item's name, id and type as the panel's and loads it.
  void setPurchaseViewWithItem(const std::shared_ptr<Item>& item, std::int64_t itemTypeId);
  void setPurchaseView() override;
  // Enabled when the logged-in user has count × price Pibbet, else
  // disabled and titled "Pibbet不足"; nothing changes with nobody logged in.
  void checkPibbetEnough();

  // Actions.
  void onButtonPurchase(UIControl& sender);
  // Opens the store notice page on navigationCanTouch.
  void onButtonShowGetItemWaring(UIControl& sender);

  // GetMyItemDetailDelegate.
  void didGetMyItemDetailSuccess(const std::shared_ptr<ShopItem>& item, bool canBuy,
                                 const std::optional<std::string>& reason, std::int64_t pibbet) override;
  void didGetMyItemDetailFail(const std::shared_ptr<ServiceResultObject>& result, std::int64_t typeId,
                              std::int64_t itemId) override;
  // BuyItemDelegate.
  void didBuyItemSuccess(const std::shared_ptr<ShopItem>& item) override;
  void didBuyItemFail(const std::shared_ptr<ServiceResultObject>& result,
                      const std::shared_ptr<ShopItem>& item) override;

  // Held strongly: the sheet that made the panel waits for its load.
  std::shared_ptr<PurchaseViewSuperCardDelegate> delegate;
  std::int64_t purchaseCount() const { return count_; }

  // Outlets.
  std::shared_ptr<UILabel> labelName;
  std::shared_ptr<UILabel> labelPrice;
  std::shared_ptr<UILabel> labelDetail;
  std::shared_ptr<KXImageView> imageViewDisplay;
  std::shared_ptr<UIButton> buttonPurchase;
  std::shared_ptr<UIView> viewContent;

 protected:
  void tearDown() override;

 private:
  std::int64_t count_ = 1;
  bool loadingDetail_ = false;
  bool buying_ = false;
};

}  // namespace kelvo
