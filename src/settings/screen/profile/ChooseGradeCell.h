// A row of the grade chooser (a stage or a grade): the name over a background
// picture that highlights with the cell. From its interface file
// "ChooseGradeCell" under the reuse identifier "ChooseGradeIdentifier". Main
// thread.
#pragma once

#include "settings/screen/profile/ProfileInterface.h"

namespace kelvo {

class ChooseGradeCell : public ProfileInterface::RowCell {
 public:
  static constexpr const char* kNibName = "ChooseGradeCell";
  static constexpr const char* kReuseIdentifier = "ChooseGradeIdentifier";

  using RowCell::RowCell;
  static void registerNib();

  const std::shared_ptr<UIImageView>& imageBackground() const { return background(); }
  const std::shared_ptr<UILabel>& labelName() const { return name(); }
};

}  // namespace kelvo
