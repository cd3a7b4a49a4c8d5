// What the question-card and super-card panels are drawn with alike: the
// white panel with its close button, the item picture, the name, the
// currency with the price and the detail text, and the orange buy button.
// For those two panels' interface builders only; main thread.
#pragma once

#include <memory>
#include <string>

#include "kit/image/KXImageView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "shell/base/ScreenActions.h"
#include "user/purchase/PurchaseView.h"

namespace kelvo {
namespace PurchaseCardPanel {

// The panel `width` by `height` with its head, as `card`'s viewPanel and
// outlets; `currency` is shown before the price ("Shollo", "Pibbet").
// Returns the panel's content view.
template <typename Card>
std::shared_ptr<UIView> addHead(const std::shared_ptr<Card>& card, CGFloat width, CGFloat height,
                                const std::string& currency, CGFloat detailHeight) {
  auto content = PurchaseView::addPanelContent(card, width, height);
  card->viewPanel = content;
  card->imageViewDisplay = KXImageView::create(CGRectMake(20, 20, 80, 80));
  content->addSubview(card->imageViewDisplay);
  const UIColor dark = UIColor::colorWithRed(0.2, 0.2, 0.2, 1);
  card->labelName = PurchaseView::panelLabel(CGRectMake(112, 30, 148, 20), 16, dark);
  content->addSubview(card->labelName);
  auto priceIcon = PurchaseView::panelLabel(CGRectMake(112, 62, 50, 18), 13, UIColor::grayColor());
  priceIcon->setText(currency + ":");
  content->addSubview(priceIcon);
  card->labelPrice = PurchaseView::panelLabel(CGRectMake(162, 62, 98, 18), 14,
                                              UIColor::colorWithRed(211 / 255.0, 84 / 255.0, 0, 1));
  content->addSubview(card->labelPrice);
  card->labelDetail = PurchaseView::panelLabel(CGRectMake(20, 115, width - 40, detailHeight), 13, dark);
  card->labelDetail->setNumberOfLines(0);
  content->addSubview(card->labelDetail);
  return content;
}

// The buy button at `top`, the whole width but the margins, calling
// `card`'s onButtonPurchase (reported under the name the card's class gave
// it); set as buttonPurchase.
template <typename Card>
void addBuyButton(const std::shared_ptr<Card>& card, UIView& content, CGFloat top) {
  auto buy = UIButton::create(CGRectMake(20, top, content.bounds().size.width - 40, 40));
  buy->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  buy->setTitleColor(UIColor::whiteColor(), UIControlStateDisabled);
  buy->setBackgroundColor(UIColor::colorWithRed(251 / 255.0, 114 / 255.0, 60 / 255.0, 1));
  addScreenAction(*buy, card, &Card::onButtonPurchase, UIControlEventTouchUpInside);
  content.addSubview(buy);
  card->buttonPurchase = buy;
}

}  // namespace PurchaseCardPanel
}  // namespace kelvo
