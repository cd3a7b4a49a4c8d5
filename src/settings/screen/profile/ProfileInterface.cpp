#include "settings/screen/profile/ProfileInterface.h"

#include "foundation/style/ColorStyle.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITableView.h"

namespace kelvo::ProfileInterface {
namespace {

constexpr CGFloat kProfileBackWidth = 55;
constexpr CGFloat kProfileTextInset = 20;

}  // namespace

Frame build(const std::string& title) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat width = bounds.size.width;
  Frame frame;
  frame.view = UIView::create(bounds);
  frame.view->setBackgroundColor(UIColor::colorWithWhite(0.94, 1));
  auto bar = UIView::create(CGRectMake(0, 0, width, kBarHeight));
  bar->setBackgroundColor(ColorStyle::readableGreenColor());
  frame.view->addSubview(bar);
  frame.title = UILabel::create(CGRectMake(80, 20, width - 160, 44));
  frame.title->setTextAlignment(NSTextAlignment::Center);
  frame.title->setTextColor(UIColor::whiteColor());
  frame.title->setFont(UIFont::boldSystemFontOfSize(18));
  frame.title->setText(title);
  bar->addSubview(frame.title);
  frame.back = UIButton::create(CGRectMake(0, 20, kProfileBackWidth, 44));
  frame.back->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  bar->addSubview(frame.back);
  frame.content = UIView::create(CGRectMake(0, kBarHeight, width, bounds.size.height - kBarHeight));
  frame.view->addSubview(frame.content);
  return frame;
}

std::shared_ptr<UITableView> makeTable(const std::shared_ptr<UIView>& content) {
  auto table = UITableView::create(content->bounds());
  table->setBackgroundColor(UIColor::clearColor());
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  content->addSubview(table);
  return table;
}

std::shared_ptr<UIButton> makeBarButton(const Frame& frame, const std::string& title) {
  const CGFloat width = frame.view->bounds().size.width;
  auto button = UIButton::create(CGRectMake(width - 60, 20, 60, 44));
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  frame.title->superview()->addSubview(button);
  return button;
}

RowPictures rowPictures(std::size_t row, std::size_t count, bool singleButton) {
  if (singleButton && count == 1) return {"button_setting.png", "button_setting_down.png"};
  if (row == 0) return {"image_setting_cell_top.png", "image_setting_cell_top_down.png"};
  if (row + 1 == count) return {"image_setting_cell_down.png", "image_setting_cell_down_down.png"};
  return {"image_setting_cell_normal.png", "image_setting_cell_normal_down.png"};
}

void setRowPictures(UIImageView& view, const RowPictures& pictures) {
  view.setImage(UIImage::imageNamed(pictures.normal));
  view.setHighlightedImage(UIImage::imageNamed(pictures.highlighted));
}

void RowCell::buildParts(bool withValue) {
  const CGFloat width = kDefaultWidth;
  setBackgroundColor(UIColor::clearColor());
  background_ = UIImageView::create(CGRectMake(0, 0, width, kRowHeight));
  background_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  contentView()->addSubview(background_);
  name_ = UILabel::create(CGRectMake(kProfileTextInset, 0, withValue ? 90 : width - 2 * kProfileTextInset, kRowHeight));
  name_->setFont(UIFont::systemFontOfSize(16));
  name_->setTextColor(UIColor::darkGrayColor());
  contentView()->addSubview(name_);
  if (withValue) {
    value_ = UILabel::create(CGRectMake(110, 0, width - 110 - kProfileTextInset, kRowHeight));
    value_->setFont(UIFont::systemFontOfSize(14));
    value_->setTextColor(UIColor::grayColor());
    value_->setTextAlignment(NSTextAlignment::Right);
    contentView()->addSubview(value_);
  }
}

void RowCell::setHighlighted(bool highlighted, bool animated) {
  UITableViewCell::setHighlighted(highlighted, animated);
  if (background_) background_->setHighlighted(highlighted);
}

}  // namespace kelvo::ProfileInterface
