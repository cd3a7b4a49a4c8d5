/*
 * Splits the head's width into two equal halves, with the reward toggle on the left and the
 * no-answer toggle on the right, each as tall as the head. itemOf maps a type number to its toggle
 * and gives null for any other number, so getIsSelected answers false and setIsSelected does
 * nothing for an unknown type.
 */
#include "shell/filter/FilterHeadView.h"

#include "shell/filter/FilterHeadItemView.h"

namespace kelvo {

void FilterHeadView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  // For example, a head 270 wide gives two 135-wide items, the second starting at x 135.
  const CGFloat half = frame.size.width / 2;
  rewardItem_ = FilterHeadItemView::create(CGRectMake(0, 0, half, frame.size.height));
  // The title must be set here, because setTitleString is also what wires the toggle's tap.
  rewardItem_->setTitleString("高悬赏");
  addSubview(rewardItem_);
  noAnswerItem_ = FilterHeadItemView::create(CGRectMake(half, 0, half, frame.size.height));
  noAnswerItem_->setTitleString("0回答");
  addSubview(noAnswerItem_);
}

std::shared_ptr<FilterHeadItemView> FilterHeadView::itemOf(std::int64_t type) const {
  if (type == kRewardType) return rewardItem_;
  if (type == kNoAnswerType) return noAnswerItem_;
  return nullptr;
}

bool FilterHeadView::getIsSelected(std::int64_t type) const {
  auto item = itemOf(type);
  return item && item->getIsSelected();
}

void FilterHeadView::setIsSelected(std::int64_t type, bool selected) {
  if (auto item = itemOf(type)) item->setButtonIsSelected(selected);
}

void FilterHeadView::resetItemState() {
  rewardItem_->setButtonIsSelected(false);
  noAnswerItem_->setButtonIsSelected(false);
}

}  // namespace kelvo
