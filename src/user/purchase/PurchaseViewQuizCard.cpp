/*
 * Quiz-card panel bought with Shollo. Its builder comes from the PurchaseCardPanel helpers.
 * setPurchaseView fills the name, price, text, picture and button title from sholloItem. A tap
 * either hands off to the delegate for recharging or buys one card through InventoryService.
 * Success posts PurchaseViewDidPurchaseSuccess and offers a dialog leading to the quiz; buying_
 * lets tearDown and the destructor cancel a running purchase.
 */
#include "user/purchase/PurchaseViewQuizCard.h"

#include <string>

#include "account/model/User.h"
#include "account/model/UserMoney.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXStoreDialog.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenActions.h"
#include "user/model/PurchaseNotifications.h"
#include "user/model/SholloItem.h"
#include "user/purchase/PurchaseCardPanel.h"
#include "user/purchase/PurchaseViewQuizCardDelegate.h"
#include "user/service/InventoryService.h"

namespace kelvo {
namespace {

constexpr CGFloat kQuizPanelWidth = 280;
constexpr CGFloat kQuizPanelHeight = 290;

NibObjects buildQuizCardPanel(const std::shared_ptr<KVCObject>&) {
  // The panel is created at its final 280 by 290 size rather than at a zero frame.
  auto panel = PurchaseViewQuizCard::create(CGRectMake(0, 0, kQuizPanelWidth, kQuizPanelHeight));
  auto content = PurchaseCardPanel::addHead(panel, kQuizPanelWidth, kQuizPanelHeight, "Shollo", 110);
  PurchaseCardPanel::addBuyButton(panel, *content, 235);
  return {panel};
}

}  // namespace

void PurchaseViewQuizCard::registerNib() {
  // The action is named under the literal "PurchaseViewQuizCard", which may differ from
  // kQuizCardNib.
  UINib::registerBuilder(kQuizCardNib, buildQuizCardPanel);
  nameScreenActions("PurchaseViewQuizCard", screenAction("onButtonPurchase:", &PurchaseViewQuizCard::onButtonPurchase));
}

// A slot held by a panel being destroyed already reads as empty; only a
// request still running needs stopping.
PurchaseViewQuizCard::~PurchaseViewQuizCard() {
  if (buying_) tearDown();
}

// A typed shared pointer to this panel, passed to the delegate.
std::shared_ptr<PurchaseViewQuizCard> PurchaseViewQuizCard::self() {
  return std::static_pointer_cast<PurchaseViewQuizCard>(shared_from_this());
}

void PurchaseViewQuizCard::setPurchaseView() {
  // Without sholloItem the panel keeps its built look and the button is not retitled.
  if (!sholloItem) return;
  if (labelName) labelName->setText(sholloItem->itemName);
  if (labelPrice) labelPrice->setText(std::to_string(sholloItem->sholloPrice));
  if (labelDetail) {
    // Item id 1 gets the permanent-card text; any other id gets the time-limited package text,
    // which must be used within 30 days.
    labelDetail->setText(sholloItem->itemId == 1
                             ? "使用1张永久黄金提问卡，可以向教师提问1次，得到教师专业详尽的解答。卡片没有使用期限，兑换后任何时候都可以使用。"
                             : "使用1张套餐（限时）黄金提问卡，可以向教师提问1次，得到教师专业详尽的解答。兑换卡片后需在30天内使用，兑换新的套餐可以延长剩余旧卡的使用期限。");
  }
  if (imageViewDisplay) {
    // For item 2 the picture is "shollo_detail_2".
    imageViewDisplay->setItemImageWithImageName("shollo_detail_" + std::to_string(sholloItem->itemId), nullptr,
                                                kPictureFolder);
  }
  setButtonPurchaseTitle();
}

bool PurchaseViewQuizCard::isSholloEnough() const {
  const auto& user = UserCenter::myUserCenter()->myUser();
  // No logged-in user is never enough. A user without money data counts as 0, and a missing item
  // costs 0, so any logged-in user passes.
  if (!user) return false;
  const std::int64_t balance = user->money ? user->money->sholloNum : 0;
  return balance >= (sholloItem ? sholloItem->sholloPrice : 0);
}

void PurchaseViewQuizCard::setButtonPurchaseTitle() {
  if (!buttonPurchase) return;
  buttonPurchase->setTitle(isSholloEnough() ? "立刻兑换" : "Shollo不足，马上充值", UIControlStateNormal);
  // Enabled in both cases, because a short user's tap leads to recharging instead of buying.
  buttonPurchase->setEnabled(true);
}

void PurchaseViewQuizCard::onButtonPurchase(UIControl&) {
  if (!isSholloEnough()) {
    // The delegate is weak; if it is gone, the tap does nothing.
    if (auto delegate = delegate_.lock()) delegate->purchaseViewToCharge(self());
    return;
  }
  auto service = InventoryService::getInstance();
  service->setBuySholloItemDelegate(std::dynamic_pointer_cast<BuySholloItemDelegate>(shared_from_this()));
  // Set before the request so tearDown can cancel it.
  buying_ = true;
  service->startBuySholloItem(sholloItem, 1);
  if (buttonPurchase) {
    // The title is set for the disabled state so it shows while the button stays locked.
    buttonPurchase->setTitle("兑换中...", UIControlStateDisabled);
    buttonPurchase->setEnabled(false);
  }
}

void PurchaseViewQuizCard::didBuySholloItemSuccess(std::int64_t comsumeShoLloCount) {
  buying_ = false;
  NotificationCenter::defaultCenter()->post(PurchaseViewDidPurchaseSuccess, nullptr,
                                            Value{{PurchaseItemInfoKeyOfPurchaseSholloSum, comsumeShoLloCount}});
  auto dialog = KXStoreDialog::initWithTitle("兑换成功", "兑换成功，是否立即向老师提问",
                                             std::dynamic_pointer_cast<KXStoreDialogDelegate>(shared_from_this()),
                                             "立即提问", "取消");
  dialog->setTag(kBoughtDialogTag);
  dialog->show();
  // UserCenter has already lowered the balance while the notification ran.
  setButtonPurchaseTitle();
}

void PurchaseViewQuizCard::didBuySholloItemFail(const std::shared_ptr<ServiceResultObject>& result) {
  buying_ = false;
  setButtonPurchaseTitle();
  // The dialog has no delegate, so storeDialog is never called for it.
  auto dialog = KXStoreDialog::initWithTitle("兑换失败", result->detail.value_or(""), {}, "确定", "");
  dialog->setTag(kFailedDialogTag);
  dialog->show();
}

void PurchaseViewQuizCard::storeDialog(const std::shared_ptr<KXStoreDialog>& dialog, std::int64_t buttonIndex) {
  // Only button index 0 of the success dialog leads to the quiz; any other dialog or button just
  // closes.
  if (!dialog || dialog->tag() != kBoughtDialogTag || buttonIndex != 0) return;
  if (auto delegate = delegate_.lock()) delegate->purchaseViewToQuiz(self());
}

void PurchaseViewQuizCard::tearDown() {
  auto service = InventoryService::getInstance();
  // Cancels only a purchase that is still running; the delegate slot is then cleared only if this
  // panel holds it.
  if (buying_) service->cancelBuySholloItem();
  buying_ = false;
  service->clearBuySholloItemDelegateIfHeldBy(this);
}

}  // namespace kelvo
