/*
 * Builds the notification settings cell in code for its interface file and fills one row: title,
 * switch state and a background picture picked by the row's position code. The builder lays out
 * the label and background, then awakeFromNib styles the switch, attaches it and makes the cell
 * its delegate. Switch flips pass through the cell to a weakly held delegate.
 */
#include "settings/screen/notification/NotificationSettingCell.h"

#include "kit/control/CustomSwitchButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"

namespace kelvo {
namespace {

constexpr CGFloat kNotifRowHeight = 44;
constexpr CGFloat kNotifSwitchWidth = 60;
constexpr CGFloat kNotifSwitchHeight = 28;

}  // namespace

void NotificationSettingCell::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    // The cell is laid out at kDefaultWidth. The background's flexible width and the switch's
    // flexible left margin let both follow the table's real width.
    auto cell = make<NotificationSettingCell>(CGRectMake(0, 0, kDefaultWidth, kNotifRowHeight),
                                              UITableViewCellStyle::Default, kReuseIdentifier);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setBackgroundColor(UIColor::clearColor());
    const CGFloat width = kDefaultWidth;
    cell->imageViewBg_ = UIImageView::create(CGRectMake(0, 0, width, kNotifRowHeight));
    cell->imageViewBg_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    cell->contentView()->addSubview(cell->imageViewBg_);
    cell->labelTitle_ = UILabel::create(CGRectMake(25, 0, width - 120, kNotifRowHeight));
    cell->labelTitle_->setFont(UIFont::systemFontOfSize(16));
    cell->labelTitle_->setTextColor(UIColor::darkGrayColor());
    cell->contentView()->addSubview(cell->labelTitle_);
    // The switch keeps a 25-point right margin and is centred vertically: (44 − 28) / 2 = 8 points
    // from the top.
    cell->switchButton_ = CustomSwitchButton::create(
        CGRectMake(width - 25 - kNotifSwitchWidth, (kNotifRowHeight - kNotifSwitchHeight) / 2, kNotifSwitchWidth,
                   kNotifSwitchHeight));
    cell->switchButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    // The switch is attached to the content view in awakeFromNib, not here, so this call must come
    // after switchButton_ is set.
    cell->awakeFromNib();
    return {cell};
  });
}

void NotificationSettingCell::awakeFromNib() {
  switchButton_->setStyleWithOffImage(UIImage::imageNamed("image_switch_off"), UIImage::imageNamed("image_switch_on"),
                                      UIImage::imageNamed("button_setting_switch"),
                                      UIImage::imageNamed("image_switch_mask"));
  contentView()->addSubview(switchButton_);
  // shared_from_this needs the cell to be owned by a shared pointer already, which make provides
  // in the builder.
  switchButton_->setDelegate(std::dynamic_pointer_cast<CustomSwitchButtonDelegate>(shared_from_this()));
}

std::string NotificationSettingCell::backgroundName(int positionType) {
  switch (positionType) {
    case kOnlyRow:
      return "button_setting";
    case kFirstRow:
      return "image_setting_cell_top";
    case kMiddleRow:
      return "image_setting_cell_normal";
    case kLastRow:
      return "image_setting_cell_down";
    default:
      // Any code outside 0–3 gives an empty name, which setContentData turns into no background
      // picture.
      return "";
  }
}

void NotificationSettingCell::setContentData(const std::string& title, bool switchValue, int positionType) {
  labelTitle_->setText(title);
  switchButton_->setOn(switchValue);
  const std::string name = backgroundName(positionType);
  imageViewBg_->setImage(name.empty() ? nullptr : UIImage::imageNamed(name));
}

void NotificationSettingCell::switchButton(CustomSwitchButton&, bool didValueChanged) {
  // If the delegate is gone, the flip is dropped; the switch keeps its new state.
  if (auto delegate = delegate_.lock()) delegate->notificationSettingCell(*this, didValueChanged);
}

}  // namespace kelvo
