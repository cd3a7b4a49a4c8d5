/*
 * Shared logic of the phone-credit and QB card panels. setPurchaseView registers the panel as the
 * store's data-source delegate, and didGetItemsSuccess then looks up the good and runs
 * updateCardView and updatePurchaseState. A subclass action opens the input panel, whose confirm
 * runs commitCharge; commitCharge checks both numbers and starts the prepaid-card purchase through
 * InventoryService. The reply arrives in didBuyPrepaidCardSuccess or didBuyPrepaidCardFail.
 * goodLoaded_, loadFailed_ and buying_ gate these steps, and tearDown releases every service slot
 * the panel may hold, cancelling a running purchase first.
 */
#include "user/purchase/PurchaseViewChargeCard.h"

#include <cstdio>
#include <regex>

#include "foundation/service/ServiceResultObject.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXStoreDialog.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "shell/base/ScreenActions.h"
#include "user/model/ChargeCardItem.h"
#include "user/model/PurchaseNotifications.h"
#include "user/model/ShopItem.h"
#include "user/service/InventoryService.h"

namespace kelvo {
namespace {

// The item panel and the input panel share this size, because the input panel copies the content
// frame.
constexpr CGFloat kChargePanelWidth = 280;
constexpr CGFloat kChargePanelHeight = 290;

// Builds a rounded number-pad field with a 15-point system font; both number fields come from
// here.
std::shared_ptr<UITextField> numberField(CGRect frame, const char* placeholder) {
  auto field = UITextField::create(frame);
  field->setPlaceholder(placeholder);
  field->setBorderStyle(UITextBorderStyle::RoundedRect);
  field->setKeyboardType(UIKeyboardType::NumberPad);
  field->setFont(UIFont::systemFontOfSize(15));
  return field;
}

// Step 1 and 2 of the check for one number; the message of the failing
// step, or null when the number passes.
const char* numberProblem(const std::optional<std::string>& number, const PurchaseViewChargeCard::NumberKind& kind) {
  // A missing number counts as length 0. Returning the empty message first keeps the regex from
  // dereferencing an absent optional.
  const std::size_t length = number ? Text::gb18030Length(*number) : 0;
  if (length < 1) return kind.empty;
  // Compiled once and reused on every check.
  static const std::regex digits("^[0-9]+$");
  if (!std::regex_match(*number, digits)) return kind.notDigits;
  // Both bounds are inclusive. For example, the phone kind (11 to 11) rejects a 10-digit
  // "1381234567", while the QQ kind (5 to 15) accepts "12345".
  if (length < kind.minLength || length > kind.maxLength) return kind.wrongLength;
  return nullptr;
}

}  // namespace

// Lays out the item panel in the content from addPanelContent: picture, name, "Pibbet:" price, and
// the action button. It then adds the hidden input panel to the panel itself rather than to the
// content, so hiding the item panel leaves the input panel usable. It returns the input panel's
// confirm button.
std::shared_ptr<UIButton> PurchaseViewChargeCard::buildCardLook(const std::shared_ptr<PurchaseViewChargeCard>& panel,
                                           const std::string& actionTitle,
                                           void (PurchaseViewChargeCard::*action)(UIControl&)) {
  auto content = PurchaseView::addPanelContent(panel, kChargePanelWidth, kChargePanelHeight);
  panel->viewPanel = content;
  const UIColor dark = UIColor::colorWithRed(0.2, 0.2, 0.2, 1);
  panel->imageViewCard = KXImageView::create(CGRectMake(60, 30, 160, 100));
  content->addSubview(panel->imageViewCard);
  panel->labelItemName = PurchaseView::panelLabel(CGRectMake(20, 145, kChargePanelWidth - 40, 22), 16, dark);
  panel->labelItemName->setTextAlignment(NSTextAlignment::Center);
  content->addSubview(panel->labelItemName);
  auto unit = PurchaseView::panelLabel(CGRectMake(80, 178, 56, 18), 13, UIColor::grayColor());
  unit->setText("Pibbet:");
  content->addSubview(unit);
  panel->labelItemPrice =
      PurchaseView::panelLabel(CGRectMake(136, 178, 80, 18), 14, UIColor::colorWithRed(211 / 255.0, 84 / 255.0, 0, 1));
  content->addSubview(panel->labelItemPrice);
  auto act = PurchaseView::panelButton(CGRectMake(20, 222, kChargePanelWidth - 40, 40), actionTitle);
  act->setEnabled(false);  // until the good is here
  addScreenAction(*act, panel, action, UIControlEventTouchUpInside);
  content->addSubview(act);
  panel->buttonPurchase = act;

  // The input panel starts with the content frame; showInputView later aligns its y with the item
  // panel.
  auto input = UIView::create(content->frame());
  input->setBackgroundColor(UIColor::whiteColor());
  input->layer()->setCornerRadius(5);
  input->setHidden(true);
  panel->addSubview(input);
  panel->viewInputPanel = input;
  auto close = UIButton::create(CGRectMake(kChargePanelWidth - 40, 0, 40, 40));
  close->setTitle("×", UIControlStateNormal);
  close->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
  // onButtonClose belongs to PurchaseView, so the action is bound through a PurchaseView pointer.
  addScreenAction(*close, std::static_pointer_cast<PurchaseView>(panel), &PurchaseView::onButtonClose,
                  UIControlEventTouchUpInside);
  input->addSubview(close);
  panel->inputLableItemName = PurchaseView::panelLabel(CGRectMake(20, 30, kChargePanelWidth - 40, 22), 16, dark);
  panel->inputLableItemName->setTextAlignment(NSTextAlignment::Center);
  input->addSubview(panel->inputLableItemName);
  panel->textFieldNumber = numberField(CGRectMake(20, 80, kChargePanelWidth - 40, 36), "请输入号码");
  panel->textFieldNumberAgain = numberField(CGRectMake(20, 130, kChargePanelWidth - 40, 36), "请再次输入号码");
  // The panel becomes the fields' delegate so that textField filters every edit.
  panel->textFieldNumber->setDelegate(panel);
  panel->textFieldNumberAgain->setDelegate(panel);
  input->addSubview(panel->textFieldNumber);
  input->addSubview(panel->textFieldNumberAgain);
  auto confirm = PurchaseView::panelButton(CGRectMake(20, 222, kChargePanelWidth - 40, 40), "确认兑换");
  // The confirm always runs commitCharge; only the item panel's action differs between subclasses.
  addScreenAction(*confirm, panel, &PurchaseViewChargeCard::commitCharge, UIControlEventTouchUpInside);
  input->addSubview(confirm);
  return confirm;
}

// Releases the service slots even when the panel was never closed through tearDown's usual path.
PurchaseViewChargeCard::~PurchaseViewChargeCard() { tearDown(); }

void PurchaseViewChargeCard::setPurchaseView() {
  // Clears a leftover message from an earlier check.
  errorTips.clear();
  if (imageViewCard) {
    char name[64];
    // For type 5 and item 3 this gives "detail_5_3". Two 64-bit numbers plus the fixed text need
    // at most 48 characters, so the 64-byte buffer holds any pair.
    std::snprintf(name, sizeof name, "detail_%lld_%lld", static_cast<long long>(itemTypeId()),
                  static_cast<long long>(itemId()));
    imageViewCard->setItemImageWithImageName(name, nullptr, kPictureFolder);
  }
  auto store = StoreDataManager::getInstance();
  // Registers before requesting, so the store's answer reaches didGetItemsSuccess or
  // didGetItemsFail on this panel.
  store->setDataSourceDelegate(std::static_pointer_cast<PurchaseViewChargeCard>(shared_from_this()));
  store->tryGetDataSource();
}

void PurchaseViewChargeCard::didGetItemsSuccess() {
  // A good missing from the cache leaves goodLoaded_ false, so the action button stays disabled
  // and showInputView does nothing.
  shopItem = StoreDataManager::getInstance()->getShopItemWithType(itemTypeId(), itemId());
  goodLoaded_ = shopItem != nullptr;
  updateCardView();
}

void PurchaseViewChargeCard::didGetItemsFail(const std::shared_ptr<ServiceResultObject>& result) {
  // Set before the message is shown so that later updatePurchaseState calls cannot re-enable the
  // button over it. A null result shows an empty detail.
  loadFailed_ = true;
  showLoadingFail(balanceButton(), result ? result->detail.value_or("") : std::string());
}

void PurchaseViewChargeCard::updateCardView() {
  if (!shopItem) return;
  // The item panel and the input panel each get the name.
  if (labelItemName) labelItemName->setText(shopItem->itemName);
  if (inputLableItemName) inputLableItemName->setText(shopItem->itemName);
  if (labelItemPrice) labelItemPrice->setText(std::to_string(shopItem->pibbetPrice));
  updatePurchaseState();
}

void PurchaseViewChargeCard::updatePurchaseState() {
  auto button = balanceButton();
  // Nothing changes before the good arrives or after the goods list failed. The button keeps its
  // disabled start or its failure text.
  if (!button || loadFailed_ || !goodLoaded_) return;
  const auto pibbet = loggedInPibbet();
  // No logged-in user means no balance, so the button is enabled. With 300 Pibbet against a price
  // of 500 the button is disabled with "Pibbet不足"; with exactly 500 it is enabled.
  if (pibbet && *pibbet < shopItem->pibbetPrice) {
    button->setTitle("Pibbet不足", UIControlStateDisabled);
    button->setEnabled(false);
  } else {
    button->setEnabled(true);
  }
}

void PurchaseViewChargeCard::showInputView() {
  // Opens only once the good is known, because commitCharge needs shopItem.
  if (!goodLoaded_ || !viewInputPanel) return;
  CGRect frame = viewInputPanel->frame();
  if (viewPanel) {
    // The input panel takes the item panel's y, so it appears in the item panel's place.
    frame.origin.y = viewPanel->frame().origin.y;
    viewPanel->setHidden(true);
  }
  viewInputPanel->setFrame(frame);
  viewInputPanel->setHidden(false);
  if (textFieldNumber) textFieldNumber->becomeFirstResponder();
}

bool PurchaseViewChargeCard::textField(UITextField& field, NSRange, const std::string& replacement) {
  if (replacement == " ") return false;
  // The length is that of the text before this edit, in UTF-16 units. With the phone limit of 10,
  // the 11th digit is still accepted and the 12th is refused, so at most 11 characters are typed;
  // the QQ limit of 14 allows 15.
  if (Text::utf16Length(field.text()) > kind_.typingLimit) return replacement.empty();
  return true;
}

bool PurchaseViewChargeCard::isLegalInputPhoneNumber(const std::optional<std::string>& number,
                                                     const std::optional<std::string>& numberAgain) {
  // The first number is checked fully before the second. A 10-digit first number reports the
  // length message even when the second number is empty.
  for (const auto* text : {&number, &numberAgain}) {
    if (const char* problem = numberProblem(*text, kind_)) {
      errorTips = problem;
      return false;
    }
  }
  // Compared only after both numbers passed, so the "different" message appears only for two
  // well-formed numbers.
  if (number != numberAgain) {
    errorTips = kind_.different;
    return false;
  }
  return true;
}

bool PurchaseViewChargeCard::isLegalInput() {
  // A missing field becomes nullopt and fails with the empty message. Reaching the purchase
  // therefore implies textFieldNumber exists.
  return isLegalInputPhoneNumber(textFieldNumber ? std::optional(textFieldNumber->text()) : std::nullopt,
                                 textFieldNumberAgain ? std::optional(textFieldNumberAgain->text()) : std::nullopt);
}

void PurchaseViewChargeCard::commitCharge(UIControl&) {
  // Ends editing so the fields' final text is read and the keyboard closes before any alert.
  if (textFieldNumber) textFieldNumber->endEditing(true);
  if (textFieldNumberAgain) textFieldNumberAgain->endEditing(true);
  if (!isLegalInput()) {
    KXAlertView::initWithTitle("输入错误", errorTips, "确定")->show();
    return;
  }
  // Valid input without a good sends nothing.
  if (!shopItem) return;
  chargeNumber = textFieldNumber->text();
  auto service = InventoryService::getInstance();
  service->setBuyPrepaidCardDelegate(std::static_pointer_cast<PurchaseViewChargeCard>(shared_from_this()));
  auto card = std::make_shared<ChargeCardItem>();
  card->itemTypeId = shopItem->itemTypeId;
  card->itemName = shopItem->itemName;
  card->itemId = shopItem->itemId;
  card->chargeTarget = chargeNumber;
  // chargeDetail was set by the subclass before the input panel opened.
  card->chargeDetail = chargeDetail;
  if (buttonPurchase) buttonPurchase->setEnabled(false);
  if (viewInputPanel) viewInputPanel->setUserInteractionEnabled(false);
  // Set before the request starts, so a tearDown during the request cancels it.
  buying_ = true;
  service->startBuyPrepaidCard(card);
}

void PurchaseViewChargeCard::didBuyPrepaidCardSuccess(const std::shared_ptr<ChargeCardItem>&) {
  buying_ = false;
  // Clears the slot only if this panel still holds it, leaving a later panel's registration
  // intact.
  InventoryService::getInstance()->clearBuyPrepaidCardDelegateIfHeldBy(this);
  if (buttonPurchase) buttonPurchase->setEnabled(true);
  if (viewInputPanel) viewInputPanel->setHidden(true);
  // Announces one unit bought at the good's Pibbet price.
  if (shopItem) postPibbetPurchaseSuccess(shopItem->itemTypeId, shopItem->itemId, 1, shopItem->pibbetPrice);
  const auto [title, message] = successTexts();
  auto dialog = KXStoreDialog::initWithTitle(title, message,
                                             std::static_pointer_cast<PurchaseViewChargeCard>(shared_from_this()),
                                             "确定", "");
  // The tag lets the subclass's storeDialog recognise the success dialog.
  dialog->setTag(kSuccessDialogTag);
  dialog->show();
}

void PurchaseViewChargeCard::didBuyPrepaidCardFail(const std::shared_ptr<ServiceResultObject>& result,
                                                   const std::shared_ptr<ChargeCardItem>&) {
  buying_ = false;
  if (buttonPurchase) buttonPurchase->setEnabled(true);
  // Unlike success, the input panel stays open and accepts input again, so the user can correct
  // the number and retry.
  if (viewInputPanel) viewInputPanel->setUserInteractionEnabled(true);
  InventoryService::getInstance()->clearBuyPrepaidCardDelegateIfHeldBy(this);
  KXToast::makeToast(result->detail.value_or(""), 0);
}

void PurchaseViewChargeCard::didGetMyItemDetailSuccess(const std::shared_ptr<ShopItem>&, bool buyable,
                                                       const std::optional<std::string>& why, std::int64_t) {
  canBuy = buyable;
  reason = why;
}

void PurchaseViewChargeCard::tearDown() {
  StoreDataManager::getInstance()->clearDataSourceDelegateIfHeldBy(this);
  auto service = InventoryService::getInstance();
  // Cancelled only while no later panel holds the slot (one being destroyed
  // already reads as empty).
  auto held = service->buyPrepaidCardDelegate();
  // buying_ is reset right after, so a second tearDown (for example from the destructor) cannot
  // cancel again.
  if (buying_ && (!held || held.get() == static_cast<BuyPrepaidCardDelegate*>(this))) service->cancelBuyPrepaidCard();
  buying_ = false;
  // Each slot is cleared only if this panel holds it.
  service->clearGetItemDetialDelegateIfHeldBy(this);
  service->clearBuyPrepaidCardDelegateIfHeldBy(this);
}

}  // namespace kelvo
