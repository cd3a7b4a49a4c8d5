// The row a teacher question shows while no teacher has answered: a title,
// a text, an icon in a ring and a four-step progress bar, drawn from one of
// WaitingViewManager's six display states. Made from its interface file
// "TeacherWaitingCell" by the teacher answer screen, which keeps it; updated
// by the screen's WaitingViewManager. Main thread.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class UIImageView;
class UILabel;

class TeacherWaitingCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "TeacherWaitingCell";
  static constexpr const char* kReuseIdentifier = "TeacherWaitingCellIdentifier";
  static constexpr CGFloat kHeight = 130;
  static constexpr const char* kProgressFull = "image_teacher_waiting_progress_full";
  static constexpr const char* kProgressEmpty = "image_teacher_waiting_progress_empty";
  // Registers the interface file.
  static void registerNib();

  explicit TeacherWaitingCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                              std::string reuseIdentifier = kReuseIdentifier);
  ~TeacherWaitingCell() override;

  // Draws display state 1 to 6; any other value changes nothing.
  void setWaitingDisplayStatus(int state);
  // The text, its label resized with its origin kept: 160 x 30 (two lines)
  // for state 5, 170 x 13 for any other.
  void setWaitingContent(const std::string& text, int state);
  // Slots 1 to `n` full and the rest empty for n in 1..4; any other n hides
  // the bar.
  void setWaitingProgress(int n);

  // Outlets.
  std::shared_ptr<UIImageView> imageViewWaitingIcon;
  std::shared_ptr<UIImageView> imageViewWaitingCircle;
  std::shared_ptr<UILabel> labelWaitingTitle;
  std::shared_ptr<UILabel> labelWaitingContent;
  std::shared_ptr<UIView> viewProgress;
  std::array<std::shared_ptr<UIImageView>, 4> imageViewProgress;
};

}  // namespace kelvo
