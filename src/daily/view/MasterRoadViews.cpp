/*
 * Builds the requirement card of an expert-road stage from views made in code. ExpProgressView
 * draws a bar and its count from a current value and a maximum. MasterExpView puts a name label in
 * front of one such bar. MasterCardView stacks one named row per non-null requirement, rebuilding
 * the rows on each resetState, and swaps them for a completed badge that it keeps as a hidden
 * subview. MasterProgressView is a separate thin line whose coloured part follows a fraction from
 * 0 to 1.
 */
#include "daily/view/MasterRoadViews.h"

#include <algorithm>
#include <string>

#include "account/master/Master.h"
#include "account/master/MasterConfig.h"
#include "account/model/StarData.h"
#include "foundation/data/ColorExtension.h"
#include "foundation/style/ColorStyle.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {
namespace {

constexpr std::int64_t kNameColour = 0x7D939E;
constexpr std::int64_t kBarColour = 0xD0D9E1;
constexpr std::int64_t kFillColour = 0x50CCB6;
// The bar's figures lie over the fill and over the bare bar at once: white
// reads on neither, a deep shade of the fill reads on both.
constexpr std::int64_t kFiguresColour = 0x1F5F55;

}  // namespace

// ---- ExpProgressView ----

void ExpProgressView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  // Subviews use the view's own coordinates, so they start at 0,0 whatever the frame's origin.
  const CGRect whole = CGRectMake(0, 0, frame.size.width, frame.size.height);
  viewBackground = UIView::create(whole);
  viewBackground->setBackgroundColor(ColorExtension::colorWithHex(kBarColour, 1));
  viewBackground->layer()->setCornerRadius(2);
  addSubview(viewBackground);
  // Added after the bar so the fill draws over it, and the label comes after both so the figures
  // stay on top.
  viewLighted = UIView::create(whole);
  viewLighted->setBackgroundColor(ColorExtension::colorWithHex(kFillColour, 1));
  viewLighted->layer()->setCornerRadius(2);
  addSubview(viewLighted);
  label = UILabel::create(whole);
  label->setFont(UIFont::systemFontOfSize(10));
  label->setTextColor(ColorExtension::colorWithHex(kFiguresColour, 1));
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextAlignment(NSTextAlignment::Center);
  label->setText("0/0");
  addSubview(label);
}

void ExpProgressView::resetProgress(std::int64_t current, std::int64_t maximum) {
  curNum_ = std::min(current, maximum);
  // The maximum must be stored before updateProgress runs, because that method clamps the current
  // value against maxNum_.
  maxNum_ = maximum;
  updateProgress(current);
}

void ExpProgressView::updateProgress(std::int64_t current) {
  // The stored count never exceeds the maximum, so a surplus such as 7 of 5 still reads as
  // completed.
  curNum_ = std::min(current, maxNum_);
  const CGFloat w = viewBackground->frame().size.width;
  // Nothing required is reached already: the bar shows full rather than
  // dividing by the missing requirement.
  const CGFloat fill =
      maxNum_ <= 0 ? w : std::clamp<CGFloat>(w * static_cast<CGFloat>(current) / static_cast<CGFloat>(maxNum_), 0, w);
  // Only the width changes, so the fill stays left-aligned over the bar: 3 of 4 on a 99-point bar
  // gives 74.25 points, and a negative current gives 0.
  CGRect lighted = viewLighted->frame();
  lighted.size.width = fill;
  viewLighted->setFrame(lighted);
  // The clamped count is below the maximum only while the current is, so the figures (cast to int)
  // show until then; a maximum of 0 with a current of 0 or more shows the completed text at once.
  label->setText(curNum_ < maxNum_ ? std::to_string(static_cast<int>(curNum_)) + "/" +
                                         std::to_string(static_cast<int>(maxNum_))
                                   : std::string("已完成"));
}

// ---- MasterExpView ----

void MasterExpView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setBackgroundColor(UIColor::clearColor());
  const CGFloat h = frame.size.height;
  // A fixed 60-point name column; the bar takes the remaining width less one point and sits one
  // point lower.
  labelName = UILabel::create(CGRectMake(0, 0, 60, h));
  labelName->setBackgroundColor(UIColor::clearColor());
  labelName->setTextColor(ColorExtension::colorWithHex(kNameColour, 1));
  labelName->setFont(UIFont::systemFontOfSize(12));
  labelName->setTextAlignment(NSTextAlignment::Center);
  addSubview(labelName);
  expView = ExpProgressView::create(CGRectMake(60, 1, frame.size.width - 61, h));
  addSubview(expView);
}

// ---- MasterCardView ----

void MasterCardView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  // The badge fills the card and resizes with it, because resetState sets the card's height from
  // its row count.
  completedView = UIView::create(CGRectMake(0, 0, frame.size.width, frame.size.height));
  completedView->setBackgroundColor(UIColor::clearColor());
  completedView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  // Icon and text are 45 high with their top at middle minus 22.5, so they are centred vertically,
  // and flexible margins keep them centred as the height changes.
  const CGFloat middle = frame.size.height / 2;
  auto icon = UIImageView::create(CGRectMake(5, middle - 22.5, 45, 45));
  icon->setImage(UIImage::imageNamed("image_master_road_completed_icon"));
  icon->setContentMode(UIViewContentMode::ScaleAspectFit);
  icon->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
  completedView->addSubview(icon);
  auto text = UILabel::create(CGRectMake(55, middle - 22.5, 100, 45));
  text->setBackgroundColor(UIColor::clearColor());
  text->setTextColor(ColorExtension::colorWithHex(kFillColour, 1));
  text->setTextAlignment(NSTextAlignment::Center);
  text->setFont(UIFont::systemFontOfSize(30));
  text->setText("已完成");
  text->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
  completedView->addSubview(text);
  // Hidden from the start: showCompleted reveals it and resetState hides it again.
  completedView->setHidden(true);
  // Rows are later inserted below this badge, so it stays in front of them.
  insertSubview(completedView, kCompletedIndex);
}

void MasterCardView::removeRows() {
  // Detaches each row and empties the list, so no old row stays on screen or in expViews when the
  // card is rebuilt or completed.
  for (const auto& row : expViews) row->removeFromSuperview();
  expViews.clear();
}

void MasterCardView::resetState(std::int64_t type, const std::shared_ptr<Master>& info,
                                const std::shared_ptr<MasterConfig>& config) {
  // Hides the badge first, so a card that was shown as completed turns back into rows.
  completedView->setHidden(true);
  removeRows();
  cardType = type;
  CGFloat y = 0;
  if (config) {
    // Achieved values count for a current expert or on a stage with starType below 1; in every
    // other case each row starts at 0, whatever the record holds.
    const bool counts = (info && info->isMaster) || config->starType < 1;
    for (const auto& required : config->starRequirement) {
      if (!required) continue;
      std::int64_t achieved = 0;
      if (info) {
        // Takes the first match by valueId; a missing record or no match leaves 0.
        for (const auto& item : info->starData) {
          if (item && item->valueId == required->valueId) {
            achieved = item->value;
            break;
          }
        }
      }
      // Rows are 160 wide, the card width MasterRoadView uses, and 16 high inside a 26-point step.
      auto row = MasterExpView::create(CGRectMake(0, y, 160, 16));
      row->labelName->setText(required->name);
      row->resetProgress(counts ? achieved : 0, required->value);
      insertSubviewBelow(row, completedView);
      expViews.push_back(row);
      y += kRowHeight;
    }
  }
  CGRect frame = this->frame();
  // The height becomes the row count times 26 (three rows give 78), or 0 with no rows, while the
  // origin stays.
  frame.size.height = y;
  setFrame(frame);
}

void MasterCardView::showCompleted() {
  // The rows are removed rather than covered, so only the badge remains.
  removeRows();
  completedView->setHidden(false);
}

// ---- MasterProgressView ----

void MasterProgressView::initWithFrame(CGRect frame) {
  // The height is forced to 5 whatever the caller asks, both for the base init and for the frame
  // set afterwards.
  frame.size.height = kHeight;
  UIView::initWithFrame(frame);
  setFrame(frame);
  setBackgroundColor(UIColor::clearColor());
  viewBackgroud = UIView::create(CGRectMake(0, 0, frame.size.width, kHeight));
  viewBackgroud->setBackgroundColor(UIColor::whiteColor());
  addSubview(viewBackgroud);
  // A 3-point line one point down inside the 5-point white strip, spanning the full width until
  // setProgress runs.
  viewForceground = UIView::create(CGRectMake(0, 1, frame.size.width, 3));
  viewForceground->setBackgroundColor(ColorStyle::masterViewProgressRedColor());
  addSubview(viewForceground);
}

void MasterProgressView::setProgress(double progress) {
  // Out-of-range values leave both the stored fraction and the line unchanged; 0 and 1 themselves
  // are accepted.
  if (progress > 1 || progress < 0) return;
  progress_ = progress;
  CGRect line = viewForceground->frame();
  // The width is the strip's width times the fraction: 0.25 of 320 gives 80.
  line.size.width = viewBackgroud->frame().size.width * progress;
  viewForceground->setFrame(line);
}

}  // namespace kelvo
