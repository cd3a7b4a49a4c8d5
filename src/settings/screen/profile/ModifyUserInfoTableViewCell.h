// A row of the personal info screen: title on the left, the saved value on
// the right, over a background picture that highlights with the cell. From
// its interface file "ModifyUserInfoTableViewCell" under the reuse
// identifier "ModifyInfoIdentifier". Main thread.
#pragma once

#include "settings/screen/profile/ProfileInterface.h"

namespace kelvo {

class ModifyUserInfoTableViewCell : public ProfileInterface::RowCell {
 public:
  static constexpr const char* kNibName = "ModifyUserInfoTableViewCell";
  static constexpr const char* kReuseIdentifier = "ModifyInfoIdentifier";

  using RowCell::RowCell;
  static void registerNib();

  const std::shared_ptr<UIImageView>& cellBackgroundImage() const { return background(); }
  const std::shared_ptr<UILabel>& cellName() const { return name(); }
  const std::shared_ptr<UILabel>& cellInfo() const { return value(); }
};

}  // namespace kelvo
