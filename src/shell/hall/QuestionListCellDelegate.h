// What a question row reports to its list. Held weakly by the row; main
// thread.
#pragma once

#include <memory>

namespace kelvo {

class QuestionListCell;
struct KXRemixImage;

class QuestionListCellDelegate {
 public:
  virtual ~QuestionListCellDelegate() = default;
  virtual void questionListCellDidLongPress(QuestionListCell& cell) = 0;
  virtual void questionListCellTouchUserHead(QuestionListCell& cell) = 0;
  // YES: the shown picture; NO: the placeholder of a hidden one.
  virtual void questionListCell(QuestionListCell& cell, bool isTouchQuestionImage) = 0;
  // A picture inside the question's text.
  virtual void questionListCellTouchedContentImage(QuestionListCell& cell,
                                                   const std::shared_ptr<KXRemixImage>& image) = 0;
};

}  // namespace kelvo
