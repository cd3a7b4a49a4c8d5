// A row of the location chooser (a province, city or area): the name over a
// background picture that highlights with the cell. From its interface file
// "ModifyCityTableViewCell" under the reuse identifier "ModifyCityIdentifier".
// Main thread.
#pragma once

#include "settings/screen/profile/ProfileInterface.h"

namespace kelvo {

class ModifyCityTableViewCell : public ProfileInterface::RowCell {
 public:
  static constexpr const char* kNibName = "ModifyCityTableViewCell";
  static constexpr const char* kReuseIdentifier = "ModifyCityIdentifier";

  using RowCell::RowCell;
  static void registerNib();

  const std::shared_ptr<UIImageView>& imageBackground() const { return background(); }
  const std::shared_ptr<UILabel>& labelName() const { return name(); }
};

}  // namespace kelvo
