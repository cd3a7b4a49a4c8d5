// The head of the filter sheet: the reward-only toggle "高悬赏" (type 1) on
// the left and the unanswered-only toggle "0回答" (type 2) on the right.
// Held by the sheet's content view; main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class FilterHeadItemView;

class FilterHeadView : public UIView {
 public:
  static constexpr std::int64_t kRewardType = 1;
  static constexpr std::int64_t kNoAnswerType = 2;

  static std::shared_ptr<FilterHeadView> create(CGRect frame) { return make<FilterHeadView>(frame); }

  // The toggle of item `type`; NO for any other type.
  bool getIsSelected(std::int64_t type) const;
  void setIsSelected(std::int64_t type, bool selected);
  // Both toggles off.
  void resetItemState();
  const std::shared_ptr<FilterHeadItemView>& rewardItem() const { return rewardItem_; }
  const std::shared_ptr<FilterHeadItemView>& noAnswerItem() const { return noAnswerItem_; }

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<FilterHeadItemView> itemOf(std::int64_t type) const;

  std::shared_ptr<FilterHeadItemView> rewardItem_;
  std::shared_ptr<FilterHeadItemView> noAnswerItem_;
};

}  // namespace kelvo
