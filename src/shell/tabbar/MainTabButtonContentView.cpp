#include "shell/tabbar/MainTabButtonContentView.h"

#include "foundation/data/ColorExtension.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "shell/tabbar/MainTabBadge.h"

namespace kelvo {
namespace {

constexpr std::int64_t kMarkColor = 0xF2603E;
constexpr CGFloat kImageSide = 25;

}  // namespace

void MainTabButtonContentView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setBackgroundColor(UIColor::clearColor());

  imageView_ = UIImageView::create(CGRectMake(0, 0, kImageSide, kImageSide));
  imageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  addSubview(imageView_);

  label_ = UILabel::create();
  label_->setFont(UIFont::systemFontOfSize(10));
  label_->setTextAlignment(NSTextAlignment::Center);
  label_->setBackgroundColor(UIColor::clearColor());
  addSubview(label_);

  labelBadge_ = UILabel::create(CGRectMake(0, 0, 16, 14));
  labelBadge_->setBackgroundColor(ColorExtension::colorWithHex(kMarkColor, 1));
  labelBadge_->setTextColor(UIColor::whiteColor());
  labelBadge_->setFont(UIFont::systemFontOfSize(9));
  labelBadge_->setTextAlignment(NSTextAlignment::Center);
  labelBadge_->layer()->setCornerRadius(7);
  labelBadge_->setClipsToBounds(true);
  labelBadge_->setHidden(true);
  addSubview(labelBadge_);

  redPoint_ = UIView::create(CGRectMake(0, 0, 8, 8));
  redPoint_->setBackgroundColor(ColorExtension::colorWithHex(kMarkColor, 1));
  redPoint_->layer()->setCornerRadius(4);
  redPoint_->setHidden(true);
  addSubview(redPoint_);
}

void MainTabButtonContentView::layoutSubviews() {
  UIView::layoutSubviews();
  const CGRect b = bounds();
  const CGFloat midX = b.size.width / 2;
  const CGFloat imageCenterY = b.size.height / 2 - 5;
  imageView_->setCenter(CGPointMake(midX, imageCenterY));
  const CGFloat imageTop = imageCenterY - kImageSide / 2;
  const CGFloat imageRight = midX + kImageSide / 2;
  label_->setFrame(CGRectMake(0, imageTop + kImageSide + 1, b.size.width, 12));
  labelBadge_->setCenter(CGPointMake(imageRight - 2, imageTop + 2));
  redPoint_->setCenter(CGPointMake(imageRight - 2, imageTop + 3));
}

void MainTabButtonContentView::setState(std::int64_t state) {
  state_ = state;
  if (auto image = images_.find(state); image != images_.end()) imageView_->setImage(image->second);
  if (auto color = colors_.find(state); color != colors_.end()) label_->setTextColor(color->second);
}

void MainTabButtonContentView::setImage(std::shared_ptr<UIImage> image, std::int64_t state) {
  if (!image) return;
  images_[state] = image;
  if (state == state_) imageView_->setImage(std::move(image));
}

std::shared_ptr<UIImage> MainTabButtonContentView::imageForState(std::int64_t state) const {
  auto image = images_.find(state);
  return image == images_.end() ? nullptr : image->second;
}

void MainTabButtonContentView::setColor(std::optional<UIColor> color, std::int64_t state) {
  if (!color) return;
  colors_.insert_or_assign(state, *color);
  if (state == state_) label_->setTextColor(*color);
}

std::optional<UIColor> MainTabButtonContentView::colorForState(std::int64_t state) const {
  auto color = colors_.find(state);
  if (color == colors_.end()) return std::nullopt;
  return color->second;
}

void MainTabButtonContentView::setBadge(std::uint64_t badge) {
  badge_ = badge;
  labelBadge_->setHidden(badge == 0);
  if (badge > 0) labelBadge_->setText(mainTabBadgeText(badge));
}

std::shared_ptr<UIView> MainTabButtonContentView::hitTest(CGPoint point, UIEvent* event) {
  if (!pointInside(point, event)) return nullptr;
  return superview();
}

}  // namespace kelvo
