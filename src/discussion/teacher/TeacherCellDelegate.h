// What the teacher question and answer cells report to their screen: a tap
// on the picture or on the author's head, and a tap on an inline picture of
// the text. Held weakly by the cells; main thread.
#pragma once

#include <memory>

namespace kelvo {

class KXImageView;
class UIImage;
class UITableViewCell;
class User;

class TeacherCellDelegate {
 public:
  virtual ~TeacherCellDelegate() = default;
  // teacherCell:imageDidTapped: - the cell's picture view was tapped.
  virtual void teacherCell(UITableViewCell& cell, const std::shared_ptr<KXImageView>& imageView) = 0;
  // teacherCell:headIconDidTapped: - the head of `user`, the author shown.
  virtual void teacherCell(UITableViewCell& cell, const std::shared_ptr<User>& user) = 0;
};

class FormulaTouchDelegate {
 public:
  virtual ~FormulaTouchDelegate() = default;
  // The downloaded image of a tapped inline picture (null until it arrived).
  virtual void showContentFormula(const std::shared_ptr<UIImage>& image) = 0;
};

}  // namespace kelvo
