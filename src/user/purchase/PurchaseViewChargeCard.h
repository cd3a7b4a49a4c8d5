// What the phone-credit and the QB card panels share: the good from the
// store cache, the item panel whose button carries the balance state, the
// number input panel with its typing limit and its checks, and the prepaid
// card purchase with its success dialog and failure toast. The two panels
// differ in the number's kind (texts and lengths), the button that carries
// the balance, the charge detail sent and which dialogs remove the panel.
// Buying is possible only once the good has arrived; a failed goods list
// shows "加载失败" on the button. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/modal/KXStoreDialogDelegate.h"
#include "platform/uikit/UITextField.h"
#include "user/purchase/PurchaseView.h"
#include "user/service/InventoryServiceDelegates.h"
#include "user/store/StoreDataManager.h"

namespace kelvo {

class KXImageView;
class UIButton;
class UILabel;

class PurchaseViewChargeCard : public PurchaseView,
                               public StoreDataSourceDelegate,
                               public GetMyItemDetailDelegate,
                               public BuyPrepaidCardDelegate,
                               public KXStoreDialogDelegate,
                               public UITextFieldDelegate {
 public:
  static constexpr const char* kPictureFolder = "item/detail";
  static constexpr std::int64_t kSuccessDialogTag = 8080;

  // The texts and limits of one kind of number.
  struct NumberKind {
    const char* notDigits;
    const char* wrongLength;
    const char* empty;
    const char* different;
    std::size_t minLength;
    std::size_t maxLength;
    // Past this many characters typing only deletes.
    std::size_t typingLimit;
  };

  ~PurchaseViewChargeCard() override;

  void setPurchaseView() override;
  // Names and price, then updatePurchaseState.
  void updateCardView();
  // A logged-in user short of the price gets "Pibbet不足" on the balance
  // button, disabled; anyone else an enabled button, once the good is here.
  void updatePurchaseState();
  // Moves the input panel to the item panel's height, swaps the two and
  // focuses the first field.
  void showInputView();
  // The input panel's confirm: checks the two numbers and buys.
  void commitCharge(UIControl& sender);
  bool isLegalInput();
  // The first failing step leaves its message in errorTips.
  bool isLegalInputPhoneNumber(const std::optional<std::string>& number,
                               const std::optional<std::string>& numberAgain);

  // StoreDataSourceDelegate.
  void didGetItemsSuccess() override;
  void didGetItemsFail(const std::shared_ptr<ServiceResultObject>& result) override;
  // GetMyItemDetailDelegate: kept for the server's word; unused here.
  void didGetMyItemDetailSuccess(const std::shared_ptr<ShopItem>& item, bool canBuy,
                                 const std::optional<std::string>& reason, std::int64_t pibbet) override;
  void didGetMyItemDetailFail(const std::shared_ptr<ServiceResultObject>&, std::int64_t, std::int64_t) override {}
  // BuyPrepaidCardDelegate.
  void didBuyPrepaidCardSuccess(const std::shared_ptr<ChargeCardItem>& card) override;
  void didBuyPrepaidCardFail(const std::shared_ptr<ServiceResultObject>& result,
                             const std::shared_ptr<ChargeCardItem>& card) override;
  // UITextFieldDelegate: one space refused; past the limit only deletions.
  bool textField(UITextField& field, NSRange range, const std::string& replacement) override;

  // Outlets.
  std::shared_ptr<UILabel> labelItemName;
  std::shared_ptr<KXImageView> imageViewCard;
  std::shared_ptr<UILabel> inputLableItemName;
  std::shared_ptr<UIView> viewInputPanel;
  std::shared_ptr<UITextField> textFieldNumber;
  std::shared_ptr<UITextField> textFieldNumberAgain;
  std::shared_ptr<UIButton> buttonPurchase;
  std::shared_ptr<UILabel> labelItemPrice;

  std::string chargeNumber;
  std::string chargeDetail;
  std::string errorTips;

 protected:
  explicit PurchaseViewChargeCard(const NumberKind& kind) : kind_(kind) {}
  // Lays out the item panel with its action button (title, action) and the
  // input panel; the panel files use it. Answers the input panel's
  // confirm button.
  static std::shared_ptr<UIButton> buildCardLook(const std::shared_ptr<PurchaseViewChargeCard>& panel, const std::string& actionTitle,
                            void (PurchaseViewChargeCard::*action)(UIControl&));
  // The button that carries the balance state.
  virtual std::shared_ptr<UIButton> balanceButton() const { return buttonPurchase; }
  // The success dialog's title and message.
  virtual std::pair<std::string, std::string> successTexts() const = 0;
  void tearDown() override;

 private:
  const NumberKind& kind_;
  bool goodLoaded_ = false;
  bool loadFailed_ = false;
  bool buying_ = false;
};

}  // namespace kelvo
