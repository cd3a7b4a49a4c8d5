/*
 * Draws a progress bar from three subviews, in order: a stretchable track image, a fill image
 * inset 1 pt inside it, and a centred 10-pt label over both. The second initWithFrame creates the
 * bar and writes the starting "0/limit" text. setProccessValue caps both numbers, sets the fill's
 * width and rewrites the label.
 */
#include "user/home/ProccessBarView.h"

#include <algorithm>
#include <string>

#include "foundation/util/KXImageCompressor.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {

void ProccessBarView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  const CGFloat w = frame.size.width;
  const CGFloat h = frame.size.height;
  background_ = UIImageView::create(CGRectMake(0, 0, w, h));
  background_->setImage(
      KXImageCompressor::resizableImage(UIImage::imageNamed(kTrackImage), UIEdgeInsetsMake(0, 50, 0, 50)));
  // The fill sits 1 pt inside the track on every side.
  bar_ = UIImageView::create(CGRectMake(1, 1, w - 2, h - 2));
  // With no fill image the bar view stays empty.
  if (auto fill = UIImage::imageNamed(kFillImage)) {
    bar_->setImage(fill->resizableImageWithCapInsets(UIEdgeInsetsMake(0, 20, 0, 20), UIImageResizingMode::Stretch));
  }
  label_ = UILabel::create(CGRectMake(0, 0, w, h));
  label_->setTextAlignment(NSTextAlignment::Center);
  label_->setFont(UIFont::systemFontOfSize(10));
  label_->setBackgroundColor(UIColor::clearColor());
  addSubview(background_);
  addSubview(bar_);
  addSubview(label_);
}

std::shared_ptr<ProccessBarView> ProccessBarView::initWithFrame(CGRect frame, std::int64_t limit) {
  auto bar = create(frame);
  bar->label_->setText("0/" + std::to_string(limit));
  bar->label_->setTextColor(UIColor::blackColor());
  bar->label_->setAlpha(0.45);
  return bar;
}

void ProccessBarView::setProccessValue(std::int64_t value, std::int64_t limit) {
  // Example: value 150 and limit 300 give 0.5, so a 147-pt view gets (147 - 4) x 0.5 = 71.5 pt.
  // Value 5 and limit 1000 give 0.005, which is raised to 0.05.
  value = std::min(value, kMaxShown);
  limit = std::min(limit, kMaxShown);
  // A limit of 0 or a value past it would divide by zero or draw past the
  // track: the fill stays within the track, and never below the least fill.
  CGFloat fill = limit > 0 ? static_cast<CGFloat>(value) / static_cast<CGFloat>(limit) : 0;
  fill = std::clamp(fill, kMinFill, CGFloat{1});
  CGRect frame = bar_->frame();
  frame.size.width = fill * (this->frame().size.width - 4);
  bar_->setFrame(frame);
  label_->setText(std::to_string(value) + "/" + std::to_string(limit));
}

}  // namespace kelvo
