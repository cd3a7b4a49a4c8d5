// Told of the question row's taps and of its picture growing once loaded.
// Held weakly by the row; main thread.
#pragma once

#include <memory>

namespace kelvo {

class QuestionContentCell;
class UIView;

class QuestionContentCellDelegate {
 public:
  virtual ~QuestionContentCellDelegate() = default;
  virtual void questionContentCellDidClickButtonSupply(QuestionContentCell& cell) = 0;
  virtual void questionContentCell(QuestionContentCell& cell, const std::shared_ptr<UIView>& tappedView) = 0;
  // The question's picture loaded and the row took its new height: the
  // screen reloads its table.
  virtual void didQuestionContentCellFinishLoadImage(QuestionContentCell& cell) = 0;
};

}  // namespace kelvo
