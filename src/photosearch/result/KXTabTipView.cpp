/*
 * Builds the indicator once. initWithNums lays out the transparent 18-point positions left to
 * right, each with a centred 6-point grey dot. It then adds the 14-point green marker with a
 * centred label on top and calls goIndex(0). After that, goIndex only moves the marker to a
 * position's centre and rewrites the label; the positions themselves never change.
 */
#include "photosearch/result/KXTabTipView.h"

#include <algorithm>
#include <string>

#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {

std::shared_ptr<KXTabTipView> KXTabTipView::viewWithNums(std::int64_t nums) {
  auto view = make<KXTabTipView>(CGRectZero);
  view->initWithNums(nums);
  return view;
}

void KXTabTipView::initWithNums(std::int64_t nums) {
  // A negative count becomes 0. That gives no positions and a zero-width frame, and goIndex
  // returns early, so the marker stays at the origin showing "0".
  counts_ = std::max<std::int64_t>(0, nums);
  currentIndex_ = 0;
  setFrame(CGRectMake(0, 0, static_cast<CGFloat>(counts_) * kPositionSide, kPositionSide));
  for (std::int64_t i = 0; i < counts_; ++i) {
    auto position = UIView::create(CGRectMake(0, 0, kPositionSide, kPositionSide));
    position->setBackgroundColor(UIColor::clearColor());
    // (18 − 6) / 2 = 6, which centres the dot in its position.
    const CGFloat inset = (kPositionSide - kDotSide) / 2;
    auto dot = UIView::create(CGRectMake(inset, inset, kDotSide, kDotSide));
    dot->layer()->setCornerRadius(kDotSide / 2);
    dot->setClipsToBounds(true);
    dot->setBackgroundColor(UIColor::colorWithRed(213 / 255.0, 213 / 255.0, 213 / 255.0, 1));
    position->addSubview(dot);
    insertNormalView(position);
  }

  highLightView_ = UIView::create(CGRectMake(0, 0, kMarkerSide, kMarkerSide));
  highLightView_->layer()->setCornerRadius(kMarkerSide / 2);
  highLightView_->setClipsToBounds(true);
  highLightView_->setBackgroundColor(UIColor::colorWithRed(50 / 255.0, 228 / 255.0, 196 / 255.0, 1));
  indexLabel_ = UILabel::create(CGRectMake(0, 0, 8, 8));
  indexLabel_->setText("0");
  indexLabel_->setBackgroundColor(UIColor::clearColor());
  indexLabel_->setTextColor(UIColor::whiteColor());
  indexLabel_->setFont(UIFont::systemFontOfSize(8));
  indexLabel_->setTextAlignment(NSTextAlignment::Center);
  indexLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
  highLightView_->addSubview(indexLabel_);
  // There are only centre constraints, so the label takes its text's own size, centred in the
  // marker.
  for (auto attribute : {NSLayoutAttribute::CenterX, NSLayoutAttribute::CenterY}) {
    highLightView_->addConstraint(NSLayoutConstraint::constraintWithItem(
        indexLabel_, attribute, NSLayoutRelation::Equal, highLightView_, attribute, 1, 0));
  }
  // The marker is added after the positions, so it draws above the dots.
  addSubview(highLightView_);
  goIndex(0);
}

void KXTabTipView::insertNormalView(const std::shared_ptr<UIView>& view) {
  CGRect frame = view->frame();
  // Each position is placed by the count already inserted: the third one (size 2) gets x = 2 × 18
  // = 36.
  frame.origin = CGPointMake(static_cast<CGFloat>(normalViewArr_.size()) * frame.size.width, 0);
  view->setFrame(frame);
  normalViewArr_.push_back(view);
  addSubview(view);
}

void KXTabTipView::goIndex(std::int64_t index) {
  if (normalViewArr_.empty() || !highLightView_) return;
  // A search may find more answers than there are positions: the marker
  // stays on the nearest position instead of reading past the list.
  const auto position = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(normalViewArr_.size()) - 1);
  highLightView_->setCenter(normalViewArr_[static_cast<std::size_t>(position)]->center());
  indexLabel_->setText(std::to_string(std::max<std::int64_t>(index, 0) + 1));
  // Lays the marker out now, so the label, whose size follows its new text, is re-centred at once.
  highLightView_->layoutIfNeeded();
}

}  // namespace kelvo
