#include "shell/tabbar/MainTabQuestionButtonContentView.h"

#include <algorithm>

#include "foundation/data/ColorExtension.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "shell/tabbar/MainTabBadge.h"

namespace kelvo {

void MainTabQuestionButtonContentView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setUserInteractionEnabled(false);
  labelBadge_ = UILabel::create(CGRectMake(0, 0, 12, 12));
  labelBadge_->setBackgroundColor(ColorExtension::colorWithHex(0xF2603E, 1));
  labelBadge_->setTextColor(UIColor::whiteColor());
  labelBadge_->setFont(UIFont::systemFontOfSize(10));
  labelBadge_->setTextAlignment(NSTextAlignment::Center);
  labelBadge_->layer()->setCornerRadius(6);
  labelBadge_->setClipsToBounds(true);
  labelBadge_->setHidden(true);
  addSubview(labelBadge_);
}

void MainTabQuestionButtonContentView::layoutSubviews() {
  UIView::layoutSubviews();
  const CGRect b = bounds();
  labelBadge_->setFrame(CGRectMake(0, 0, labelWidth_, 12));
  labelBadge_->setCenter(CGPointMake(b.size.width * 0.65, b.size.height / 2 * 0.6));
}

void MainTabQuestionButtonContentView::setBadge(std::uint64_t badge) {
  badge_ = badge;
  labelBadge_->setHidden(badge == 0);
  if (badge == 0) return;
  const std::string text = mainTabBadgeText(badge);
  labelBadge_->setText(text);
  const std::string measured = (badge >= 10 && badge <= 99) ? text + "  " : text;
  labelWidth_ = std::max<CGFloat>(12, sizeWithFont(measured, labelBadge_->font()).width);
  setNeedsLayout();
}

}  // namespace kelvo
