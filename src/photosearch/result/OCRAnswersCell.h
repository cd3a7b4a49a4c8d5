// The row of a search with answers not yet adopted (display state 4): the
// page indicator on top, the answer list in the middle, adopt and ask
// buttons below.
#pragma once

#include <memory>

#include "photosearch/result/OCRBaseTableViewCell.h"

namespace kelvo {

class UIControl;

class OCRAnswersCell : public OCRBaseTableViewCell {
 public:
  static constexpr const char* kNibName = "OCRAnswersCell";
  static constexpr CGFloat kTopHeight = 30;
  static constexpr CGFloat kButtonBarHeight = 60;
  static void registerNib();

  // Puts the answer list into `middleView`, replacing the one put before.
  void setOCRAnswerView(const std::shared_ptr<UIView>& view);
  const std::shared_ptr<KXTabTipView>& tabTipView() const { return tabTipView_; }

  // Post "com.ocr.adoptAnswersMsg" / "com.ocr.askOthersMsg" once each.
  void adoptAnswersAction(UIControl& sender);
  void askOthersAction(UIControl& sender);

  // Outlets.
  std::shared_ptr<UIView> middleView;
  std::shared_ptr<UIView> topView;

  // The loaded cell's set-up: the 5-position indicator in `topView`.
  void awakeFromNib();

 private:
  std::shared_ptr<KXTabTipView> tabTipView_;
};

}  // namespace kelvo
