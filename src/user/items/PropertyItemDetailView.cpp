/*
 * Lays out the virtual-item popup in code and registers it under the property popup's file name,
 * together with the name of its notes action. setDetailViewWithItem lets the base class set name,
 * picture and fade-in, then writes the expiry line, the explanation from detailTextOf and the
 * count, and asks for layout. layoutSubviews then stacks the parts downward from the name's bottom
 * edge and resizes the panel to fit, centred, so the frames given here are only starting
 * positions. The notes button posts a notification with no object; the close button uses the base
 * class's fade-out.
 */
#include "user/items/PropertyItemDetailView.h"

#include "kit/image/KXImageView.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"
#include "user/items/MyItemNotifications.h"
#include "user/model/Item.h"
#include "user/model/PropertyItem.h"

namespace kelvo {
namespace {

// The panel keeps this width; the height of 360 passed below is replaced by layoutSubviews.
constexpr CGFloat kPropertyPanelWidth = 270;
// Where the expiry line's gap starts: below picture and name.
constexpr CGFloat kPropertyTextTop = 152;

NibObjects buildPropertyDetailView(const std::shared_ptr<KVCObject>&) {
  // The popup spans the screen so the dimmed backdrop covers it all.
  auto view = PropertyItemDetailView::create(UIScreen::mainScreen()->bounds());
  const CGFloat w = kPropertyPanelWidth;
  auto content = MyItemDetailView::buildBackdrop(view, w, 360);
  const UIColor dark = UIColor::colorWithRed(0.2, 0.2, 0.2, 1);

  view->imageViewItem = KXImageView::create(CGRectMake((w - 100) / 2, 20, 100, 100));
  content->addSubview(view->imageViewItem);
  view->labelItemName = UILabel::create(CGRectMake(15, 126, w - 30, 22));
  view->labelItemName->setFont(UIFont::boldSystemFontOfSize(16));
  view->labelItemName->setTextAlignment(NSTextAlignment::Center);
  content->addSubview(view->labelItemName);

  view->labelExpiredTime = UILabel::create(CGRectMake(22, kPropertyTextTop, w - 44, 18));
  view->labelExpiredTime->setFont(UIFont::systemFontOfSize(13));
  view->labelExpiredTime->setTextColor(UIColor::grayColor());
  view->labelExpiredTime->setTextAlignment(NSTextAlignment::Center);
  content->addSubview(view->labelExpiredTime);
  // The gap above the expiry line, kept as a constant of its own.
  view->constraintExpiredTimeLabelTopPadding = NSLayoutConstraint::constraintWithItem(
      view->labelExpiredTime, NSLayoutAttribute::Top, NSLayoutRelation::Equal, view->labelItemName,
      NSLayoutAttribute::Bottom, 1, PropertyItemDetailView::kExpiredTimeTopPadding);
  // layoutSubviews reads this constraint's constant as the gap above the expiry line, so setting
  // it to 0 removes the gap.
  content->addConstraint(view->constraintExpiredTimeLabelTopPadding);

  view->viewItemNum = UIView::create(CGRectMake(0, 180, w, 24));
  auto numTitle = UILabel::create(CGRectMake(22, 2, 60, 20));
  numTitle->setFont(UIFont::systemFontOfSize(14));
  numTitle->setText("数量：");
  view->viewItemNum->addSubview(numTitle);
  view->labelNum = UILabel::create(CGRectMake(82, 2, 100, 20));
  view->labelNum->setFont(UIFont::systemFontOfSize(14));
  view->labelNum->setTextColor(UIColor::colorWithRed(211 / 255.0, 84 / 255.0, 0, 1));
  view->viewItemNum->addSubview(view->labelNum);
  content->addSubview(view->viewItemNum);

  view->labelItemDetail = UILabel::create(CGRectMake(22, 210, w - 44, 20));
  view->labelItemDetail->setFont(UIFont::systemFontOfSize(13));
  view->labelItemDetail->setTextColor(dark);
  // Zero lines lets the explanation wrap; its height is measured in layoutSubviews.
  view->labelItemDetail->setNumberOfLines(0);
  content->addSubview(view->labelItemDetail);

  view->viewBottom = UIView::create(CGRectMake(0, 300, w, 44));
  auto notes = UIButton::create(CGRectMake(10, 4, w / 2 - 10, 36));
  notes->setTitle("兑换须知", UIControlStateNormal);
  notes->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
  addScreenAction(*notes, view, &PropertyItemDetailView::onclickShowWaring, UIControlEventTouchUpInside);
  auto close = UIButton::create(CGRectMake(w / 2, 4, w / 2 - 10, 36));
  close->setTitle("关闭", UIControlStateNormal);
  close->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
  // The close handler belongs to the base class, so the view is passed as a MyItemDetailView to
  // match the member pointer.
  addScreenAction(*close, std::static_pointer_cast<MyItemDetailView>(view), &MyItemDetailView::onClickClose,
                  UIControlEventTouchUpInside);
  view->viewBottom->addSubview(notes);
  view->viewBottom->addSubview(close);
  content->addSubview(view->viewBottom);
  return {view};
}

}  // namespace

void PropertyItemDetailView::registerNib() {
  UINib::registerBuilder(kPropertyNib, buildPropertyDetailView);
  // Registers the action under its selector-style name so the interface can refer to it by name.
  nameScreenActions("PropertyItemDetailView",
                    screenAction("onclickShowWaring:", &PropertyItemDetailView::onclickShowWaring));
}

// Bubbles share one text whatever their id; super cards are chosen by id, with 2 and 5 sharing one
// text. Any other type or id gives nullopt, which setDetailText shows as empty text.
std::optional<std::string> PropertyItemDetailView::detailTextOf(std::int64_t itemTypeId, std::int64_t itemId) {
  if (itemTypeId == kItemTypeBubble) return "使用讨论气泡后，在讨论页将会拥有自己专属的气泡效果哦!";
  if (itemTypeId != kItemTypeSuperCard) return std::nullopt;
  switch (itemId) {
    case 1:
      return "使用1张永久黄金提问卡，可以向教师提问1次，得到教师专业详尽的解答。卡片没有使用期限，兑换后任何时候都可以使用。";
    case 2:
    case 5:
      return "使用1张黄金提问卡，可以向教师提问一次，得到教师专业详尽的解答。";
    case 3:
      return "使用申优卡，可以将自己用心回答的答案推荐给Kelvo老师，被评为优解的可能性会更高哦~老师查阅你的回答之前，申优效果会一直存在哦。";
    case 4:
      return "使用了大神采纳卡，24小时之内，Kelvito会在你的所有回答加上“求采纳”的图标，帮你向提问者求采纳哦。";
    default:
      return std::nullopt;
  }
}

void PropertyItemDetailView::setDetailViewWithItem(const std::shared_ptr<BaseItem>& item) {
  // The base call comes first: it stores the item, sets name and picture, and starts the fade-in.
  MyItemDetailView::setDetailViewWithItem(item);
  auto property = std::dynamic_pointer_cast<PropertyItem>(item);
  // An item that is not a virtual item keeps only the base look.
  if (!property) return;
  setExpiredTime(*property);
  setDetailText(*property);
  if (labelNum) labelNum->setText(std::to_string(property->itemCount));
  // Layout must run again because the expiry line and the explanation change the heights.
  setNeedsLayout();
}

void PropertyItemDetailView::setExpiredTime(const PropertyItem& item) {
  if (!labelExpiredTime) return;
  // With a date, the line shows it in the formatted pattern; without one, the text is emptied and
  // the gap is set to 0, so layoutSubviews collapses both.
  if (item.expiredTime) {
    labelExpiredTime->setText(DateFormatter("失效时间：yyyy-MM-dd").stringFromDate(*item.expiredTime));
  } else {
    labelExpiredTime->setText("");
    if (constraintExpiredTimeLabelTopPadding) constraintExpiredTimeLabelTopPadding->setConstant(0);
  }
}

void PropertyItemDetailView::setDetailText(const PropertyItem& item) {
  if (!labelItemDetail) return;
  // The wrap width is the label's current width, so the text is measured at the width it is shown
  // at.
  labelItemDetail->setPreferredMaxLayoutWidth(labelItemDetail->frame().size.width);
  // No explanation gives empty text, which layoutSubviews turns into height 0.
  labelItemDetail->setText(detailTextOf(item.itemTypeId, item.itemId).value_or(""));
}

void PropertyItemDetailView::onclickShowWaring(UIControl&) {
  postMyItemNotification(kNotificationMyItemShowGetItemWaring, nullptr);
}

// Name, then the expiry line (its gap and height gone without a date), the
// number, the explanation and the buttons; the panel wraps them.
void PropertyItemDetailView::layoutSubviews() {
  MyItemDetailView::layoutSubviews();
  // If any part is missing, layout stops here and the panel keeps its built frame.
  if (!contentView || !labelExpiredTime || !viewItemNum || !labelItemDetail || !viewBottom || !labelItemName) return;
  const CGFloat width = contentView->frame().size.width;
  // Example: name bottom 148, gap 8, expiry 18 and a 40-high explanation give
  // 148+8+18+6+24+6+40+8+44+6 = 308 for the panel's height.
  CGFloat y = CGRectGetMaxY(labelItemName->frame());
  const bool hasExpiry = !labelExpiredTime->text().empty();
  y += constraintExpiredTimeLabelTopPadding ? constraintExpiredTimeLabelTopPadding->constant() : 0;
  const CGRect expiry = labelExpiredTime->frame();
  const CGFloat expiryHeight = hasExpiry ? 18 : 0;
  labelExpiredTime->setFrame(CGRectMake(expiry.origin.x, y, expiry.size.width, expiryHeight));
  y += expiryHeight + 6;
  viewItemNum->setFrame(CGRectMake(0, y, width, 24));
  y += 24 + 6;
  const CGRect detail = labelItemDetail->frame();
  const CGFloat detailHeight =
      labelItemDetail->text().empty() ? 0 : labelItemDetail->sizeThatFits(CGSizeMake(detail.size.width, 10000)).height;
  labelItemDetail->setFrame(CGRectMake(detail.origin.x, y, detail.size.width, detailHeight));
  y += detailHeight + 8;
  viewBottom->setFrame(CGRectMake(0, y, width, 44));
  y += 44 + 6;
  const CGRect bounds = this->bounds();
  // The panel is centred both ways in the popup at its new height.
  contentView->setFrame(CGRectMake((bounds.size.width - width) / 2, (bounds.size.height - y) / 2, width, y));
}

}  // namespace kelvo
