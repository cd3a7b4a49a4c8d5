/*
 * Builds the entity detail popup in code and fills it for each item. The builder places fixed
 * frames inside the backdrop panel and assigns the outlets. setDetailViewWithItem runs the base
 * binding and then, for an EntityItem only, sets the state row, the top-up block, the description
 * and the share area before it requests layout. A block is hidden by setting its height constraint
 * to 0. layoutSubviews reads those constants to stack the blocks and to size and centre the panel,
 * so the setters have to run before layout. Each button only posts a notification carrying the
 * base's baseItem.
 */
#include "user/items/EntityItemDetailView.h"

#include <algorithm>

#include "foundation/style/ColorStyle.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"
#include "user/items/MyItemNotifications.h"
#include "user/model/EntityItem.h"
#include "user/model/Item.h"

namespace kelvo {
namespace {

// Every frame in the builder is based on this width; layoutSubviews later reads the width back
// from contentView.
constexpr CGFloat kEntityPanelWidth = 270;

std::shared_ptr<UILabel> detailLabel(CGRect frame, CGFloat size, UIColor color) {
  auto label = UILabel::create(frame);
  label->setFont(UIFont::systemFontOfSize(size));
  label->setTextColor(color);
  return label;
}

// A fixed-height constraint with no second item, added to the view itself; the caller keeps it as
// an outlet so a setter can later set its constant to 0.
std::shared_ptr<NSLayoutConstraint> heightOf(const std::shared_ptr<UIView>& view, CGFloat height) {
  auto constraint = NSLayoutConstraint::constraintWithItem(view, NSLayoutAttribute::Height, NSLayoutRelation::Equal,
                                                           nullptr, NSLayoutAttribute::NotAnAttribute, 1, height);
  view->addConstraint(constraint);
  return constraint;
}

std::shared_ptr<UIButton> textButton(CGRect frame, const char* title, UIColor color) {
  auto button = UIButton::create(frame);
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(color, UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  return button;
}

// The loader's owner object is ignored; the built view itself is the only object returned.
NibObjects buildEntityDetailView(const std::shared_ptr<KVCObject>&) {
  auto view = EntityItemDetailView::create(UIScreen::mainScreen()->bounds());
  const CGFloat w = kEntityPanelWidth;
  // The parts below are added to the panel that buildBackdrop returns, not to the view.
  auto content = MyItemDetailView::buildBackdrop(view, w, 400);
  const UIColor dark = UIColor::colorWithRed(0.2, 0.2, 0.2, 1);

  // Centred across the panel: with w = 270, the 100-wide image starts at x = 85.
  view->imageViewItem = KXImageView::create(CGRectMake((w - 100) / 2, 20, 100, 100));
  content->addSubview(view->imageViewItem);
  view->labelItemName = detailLabel(CGRectMake(15, 128, w - 30, 22), 16, dark);
  view->labelItemName->setFont(UIFont::boldSystemFontOfSize(16));
  view->labelItemName->setTextAlignment(NSTextAlignment::Center);
  content->addSubview(view->labelItemName);

  view->imageViewStateLeft = UIImageView::create(CGRectMake(22, 162, 16, 16));
  view->labelStateLeft = detailLabel(CGRectMake(42, 159, 90, 22), 14, dark);
  view->imageViewStateRight = UIImageView::create(CGRectMake(147, 162, 16, 16));
  view->labelStateRight = detailLabel(CGRectMake(167, 159, 90, 22), 14, dark);
  for (const std::shared_ptr<UIView>& part : std::initializer_list<std::shared_ptr<UIView>>{
           view->imageViewStateLeft, view->labelStateLeft, view->imageViewStateRight, view->labelStateRight}) {
    content->addSubview(part);
  }

  // Clipping stops the two labels from drawing outside the block once its height is set to 0.
  view->viewChargeCardInfo = UIView::create(CGRectMake(0, 190, w, EntityItemDetailView::kChargeInfoHeight));
  view->viewChargeCardInfo->setClipsToBounds(true);
  view->labelChargeCardNum = detailLabel(CGRectMake(22, 2, w - 44, 20), 13, UIColor::grayColor());
  view->labelSubmitTime = detailLabel(CGRectMake(22, 22, w - 44, 20), 13, UIColor::grayColor());
  view->viewChargeCardInfo->addSubview(view->labelChargeCardNum);
  view->viewChargeCardInfo->addSubview(view->labelSubmitTime);
  view->constraintChargeCardInfoViewHeight = heightOf(view->viewChargeCardInfo, EntityItemDetailView::kChargeInfoHeight);
  content->addSubview(view->viewChargeCardInfo);

  view->labelItemDetail = detailLabel(CGRectMake(22, 240, w - 44, 20), 13, dark);
  view->labelItemDetail->setNumberOfLines(0);
  content->addSubview(view->labelItemDetail);

  view->viewShare = UIView::create(CGRectMake(0, 270, w, EntityItemDetailView::kShareHeight));
  view->viewShare->setClipsToBounds(true);
  auto share = textButton(CGRectMake(22, 4, w - 44, 36), "炫耀一下", UIColor::whiteColor());
  share->setBackgroundColor(UIColor::colorWithRed(96 / 255.0, 185 / 255.0, 75 / 255.0, 1));
  // The share button's action targets this view's own member function.
  addScreenAction(*share, view, &EntityItemDetailView::onClickShareItem, UIControlEventTouchUpInside);
  view->viewShare->addSubview(share);
  view->constraintViewShareHeight = heightOf(view->viewShare, EntityItemDetailView::kShareHeight);
  content->addSubview(view->viewShare);

  view->viewActions = UIView::create(CGRectMake(0, 314, w, 44));
  auto problem = textButton(CGRectMake(10, 4, w / 2 - 10, 36), "问题反馈", UIColor::grayColor());
  addScreenAction(*problem, view, &EntityItemDetailView::onClickProblemBack, UIControlEventTouchUpInside);
  auto close = textButton(CGRectMake(w / 2, 4, w / 2 - 10, 36), "关闭", UIColor::grayColor());
  // onClickClose belongs to the base class, so the target is passed as a MyItemDetailView pointer.
  addScreenAction(*close, std::static_pointer_cast<MyItemDetailView>(view), &MyItemDetailView::onClickClose,
                  UIControlEventTouchUpInside);
  view->viewActions->addSubview(problem);
  view->viewActions->addSubview(close);
  content->addSubview(view->viewActions);
  return {view};
}

}  // namespace

void EntityItemDetailView::registerNib() {
  UINib::registerBuilder(kEntityNib, buildEntityDetailView);
  // Maps the two selector names to member functions under this class name.
  nameScreenActions("EntityItemDetailView", screenAction("onClickShareItem:", &EntityItemDetailView::onClickShareItem),
                    screenAction("onClickProblemBack:", &EntityItemDetailView::onClickProblemBack));
}

std::optional<std::string> EntityItemDetailView::stateWaitFaHuo(std::int64_t itemTypeId) {
  // The physical good has its own text; both top-up record types share one text.
  if (itemTypeId == kItemTypeEntity) return "待发货";
  if (itemTypeId == kItemTypePhoneChargeRecord || itemTypeId == kItemTypeQQChargeRecord) return "待充值";
  // Any other type gets nullopt, which the callers turn into an empty string.
  return std::nullopt;
}

std::optional<std::string> EntityItemDetailView::stateAlreadyFaHuo(std::int64_t itemTypeId) {
  if (itemTypeId == kItemTypeEntity) return "已发货";
  if (itemTypeId == kItemTypePhoneChargeRecord || itemTypeId == kItemTypeQQChargeRecord) return "已充值";
  return std::nullopt;
}

std::string EntityItemDetailView::submitDateString(double date, const std::string& format) {
  // A new formatter is made on each call because the format is a parameter.
  return DateFormatter(format).stringFromDate(date);
}

void EntityItemDetailView::setDetailViewWithItem(const std::shared_ptr<BaseItem>& item) {
  MyItemDetailView::setDetailViewWithItem(item);
  auto entity = std::dynamic_pointer_cast<EntityItem>(item);
  // For a non-entity item only the base binding runs, and no layout is requested here.
  if (!entity) return;
  setStateViewWithItem(*entity);
  setChargeCardInfoView(*entity);
  setItemIntroduce(*entity);
  setShareView(*entity);
  // Layout is needed because the setters changed constraint constants and the description that
  // layoutSubviews measures.
  setNeedsLayout();
}

void EntityItemDetailView::setStateViewWithItem(const EntityItem& item) {
  const auto state = item.entityItemState();
  setStateImageViewWithItem(state);
  setStateTextWithItem(state, item.itemTypeId);
}

void EntityItemDetailView::setStateImageViewWithItem(std::optional<std::int64_t> state) {
  // With no state, both icons keep whatever images they had.
  if (!state) return;
  // Left icon: state 1 gives fail, 0 gives wait, any other value gives success. The right icon is
  // success only at 3. For example, state 2 gives a success icon on the left and a wait icon on
  // the right.
  const char* left = *state == 1 ? kStateFailImage : *state == 0 ? kStateWaitImage : kStateSuccessImage;
  const char* right = *state == 3 ? kStateSuccessImage : kStateWaitImage;
  if (imageViewStateLeft) imageViewStateLeft->setImage(UIImage::imageNamed(left));
  if (imageViewStateRight) imageViewStateRight->setImage(UIImage::imageNamed(right));
}

void EntityItemDetailView::setStateTextWithItem(std::optional<std::int64_t> state, std::int64_t itemTypeId) {
  // The labels are left untouched when the state or either label is missing.
  if (!state || !labelStateLeft || !labelStateRight) return;
  const UIColor wait = ColorStyle::entityStateTextColorWait();
  const UIColor fail = ColorStyle::entityStateTextColorFail();
  const UIColor success = ColorStyle::entityStateTextColorSuccess();
  // The left step follows the same split as its icon: 0 waiting, 1 refused, every other value
  // passed.
  switch (*state) {
    case 0:
      labelStateLeft->setText("等待审核");
      labelStateLeft->setTextColor(wait);
      break;
    case 1:
      labelStateLeft->setText("审核不通过");
      labelStateLeft->setTextColor(fail);
      break;
    default:
      labelStateLeft->setText("审核通过");
      labelStateLeft->setTextColor(success);
      break;
  }
  // Only state 3 counts as done on the right; the text also depends on the item type and is empty
  // for types without a text pair.
  if (*state == 3) {
    labelStateRight->setText(stateAlreadyFaHuo(itemTypeId).value_or(""));
    labelStateRight->setTextColor(success);
  } else {
    labelStateRight->setText(stateWaitFaHuo(itemTypeId).value_or(""));
    labelStateRight->setTextColor(wait);
  }
}

void EntityItemDetailView::setChargeCardInfoView(const EntityItem& item) {
  // Only the two top-up record types have a prefix; a null prefix marks every other item.
  const char* format = item.itemTypeId == kItemTypePhoneChargeRecord ? "充值手机："
                       : item.itemTypeId == kItemTypeQQChargeRecord  ? "充值QQ号："
                                                                     : nullptr;
  // Hiding the block and setting its constraint to 0 makes layoutSubviews give it no height, so
  // the description moves up under the state row.
  if (!format) {
    if (viewChargeCardInfo) viewChargeCardInfo->setHidden(true);
    if (constraintChargeCardInfoViewHeight) constraintChargeCardInfoViewHeight->setConstant(0);
    return;
  }
  // The prefix is followed by the item's itemDetail string.
  if (labelChargeCardNum) labelChargeCardNum->setText(std::string(format) + item.itemDetail);
  if (labelSubmitTime) {
    // A missing submitTime clears the label instead of leaving older text.
    labelSubmitTime->setText(item.submitTime ? submitDateString(*item.submitTime, "提交日期：yyyy-MM-dd") : "");
  }
}

void EntityItemDetailView::setItemIntroduce(const EntityItem& item) {
  if (!labelItemDetail) return;
  // The label wraps at its current frame width.
  labelItemDetail->setPreferredMaxLayoutWidth(labelItemDetail->frame().size.width);
  labelItemDetail->setText(item.introduce);
}

void EntityItemDetailView::setShareView(const EntityItem& item) {
  // Only the refused state 1 hides the share area; every other state leaves it as built.
  if (item.entityItemState() != 1) return;
  if (viewShare) viewShare->setHidden(true);
  if (constraintViewShareHeight) constraintViewShareHeight->setConstant(0);
}

void EntityItemDetailView::onClickProblemBack(UIControl&) {
  postMyItemNotification(kNotificationMyItemShowFeedbackView, baseItem);
}

void EntityItemDetailView::onClickShareItem(UIControl&) {
  postMyItemNotification(kNotificationMyItemShowShareView, baseItem);
}

// The parts below the state row stack downwards, each taking the height
// its constraint or its text gives; the panel wraps them and stays centred.
void EntityItemDetailView::layoutSubviews() {
  MyItemDetailView::layoutSubviews();
  // If any part is missing, the custom stacking is skipped and only the base layout applies.
  if (!contentView || !viewChargeCardInfo || !labelItemDetail || !viewShare || !viewActions) return;
  const CGFloat width = contentView->frame().size.width;
  // Stacking starts at 190, the builder's top for the top-up block, just below the state row at
  // 159 to 181.
  CGFloat y = 190;
  const CGFloat chargeHeight = constraintChargeCardInfoViewHeight ? constraintChargeCardInfoViewHeight->constant() : 0;
  viewChargeCardInfo->setFrame(CGRectMake(0, y, width, chargeHeight));
  y += chargeHeight + 6;
  const CGRect detail = labelItemDetail->frame();
  const CGFloat detailHeight =
      labelItemDetail->text().empty() ? 0 : labelItemDetail->sizeThatFits(CGSizeMake(detail.size.width, 10000)).height;
  labelItemDetail->setFrame(CGRectMake(detail.origin.x, y, detail.size.width, detailHeight));
  y += detailHeight + 8;
  const CGFloat shareHeight = constraintViewShareHeight ? constraintViewShareHeight->constant() : 0;
  viewShare->setFrame(CGRectMake(0, y, width, shareHeight));
  y += shareHeight;
  viewActions->setFrame(CGRectMake(0, y, width, 44));
  // Example for a physical good with a 40-point description: 190 + 0 + 6 = 196, then + 40 + 8 =
  // 244, the share area brings it to 288, and the actions plus 6 give a panel 338 high.
  y += 44 + 6;
  const CGRect bounds = this->bounds();
  // The panel is centred both ways inside the view's bounds, using the stacked height.
  contentView->setFrame(CGRectMake((bounds.size.width - width) / 2, (bounds.size.height - y) / 2, width, y));
}

}  // namespace kelvo
