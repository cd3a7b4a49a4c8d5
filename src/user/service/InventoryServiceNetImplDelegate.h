// What hears the replies of the store and bag requests of the older path:
// one call per reply, with the outcome first and then what was read or what
// the request carried. InventoryService is the one implementation. Main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class BubbleItem;
class ChargeCardItem;
class ServiceResultObject;
class ShopItem;
class SholloItem;
class UserItem;

class InventoryServiceNetImplDelegate {
 public:
  using ShopItems = std::vector<std::shared_ptr<ShopItem>>;
  using SholloItems = std::vector<std::shared_ptr<SholloItem>>;
  using UserItems = std::vector<std::shared_ptr<UserItem>>;

  virtual ~InventoryServiceNetImplDelegate() = default;

  // The two lists are nullopt when the reply failed or lacked either list.
  virtual void resultOfGetShopItems(const std::shared_ptr<ServiceResultObject>& result,
                                    const std::optional<ShopItems>& pibbetItems,
                                    const std::optional<SholloItems>& sholloItems) = 0;
  // `item`: the shop item the request was started with.
  virtual void resultOfBuyItem(const std::shared_ptr<ServiceResultObject>& result,
                               const std::shared_ptr<ShopItem>& item) = 0;
  // Bag items (super cards, bubbles) first, then charge records; nullopt
  // when the reply failed or held neither list.
  virtual void resultOfGetMyItems(const std::shared_ptr<ServiceResultObject>& result,
                                  const std::optional<UserItems>& items) = 0;
  virtual void resultOfSetBubble(const std::shared_ptr<ServiceResultObject>& result,
                                 const std::shared_ptr<BubbleItem>& bubble) = 0;
  virtual void resultofBuyPrepaidCard(const std::shared_ptr<ServiceResultObject>& result,
                                      const std::shared_ptr<ChargeCardItem>& card) = 0;
  // Never called: no reader of the records' reply exists.
  virtual void resultOfGetPrepaidCardRecords(const std::shared_ptr<ServiceResultObject>& result,
                                             const UserItems& records) = 0;
  // `item` always carries the requested type and id; `canBuy`, `reason`
  // and `pibbet` are false, nullopt and 0 after a failure.
  virtual void resultOfGetItemDetail(const std::shared_ptr<ServiceResultObject>& result,
                                     const std::shared_ptr<ShopItem>& item, bool canBuy,
                                     const std::optional<std::string>& reason, std::int64_t pibbet) = 0;
  // The Shollo consumed; 0 when the reply does not say.
  virtual void resultOfBuySholloItem(const std::shared_ptr<ServiceResultObject>& result,
                                     std::int64_t comsumeShoLloCount) = 0;
};

}  // namespace kelvo
