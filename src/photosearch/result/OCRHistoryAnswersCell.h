// The row of a search whose answer was adopted (display state 4, adopted):
// the page indicator on top and the answer list below, no buttons.
#pragma once

#include <memory>

#include "photosearch/result/OCRBaseTableViewCell.h"

namespace kelvo {

class OCRHistoryAnswersCell : public OCRBaseTableViewCell {
 public:
  static constexpr const char* kNibName = "OCRHistoryAnswersCell";
  static constexpr CGFloat kTopHeight = 30;
  static void registerNib();

  // Puts the answer list into `bottomView`, replacing the one put before.
  void setOCRAnswerView(const std::shared_ptr<UIView>& view);
  const std::shared_ptr<KXTabTipView>& tabTipView() const { return tabTipView_; }

  // Outlets.
  std::shared_ptr<UIView> bottomView;
  std::shared_ptr<UIView> topView;

  // The loaded cell's set-up: the 5-position indicator in `topView`.
  void awakeFromNib();

 private:
  std::shared_ptr<KXTabTipView> tabTipView_;
};

}  // namespace kelvo
