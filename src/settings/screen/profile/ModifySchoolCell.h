// A row of the school chooser: the school's name, with the characters of
// the search term coloured red. From its interface file "ModifySchoolCell"
// under the reuse identifier "ModifySchoolIndentifier". Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class ModifySchoolCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "ModifySchoolCell";
  static constexpr const char* kReuseIdentifier = "ModifySchoolIndentifier";
  static constexpr CGFloat kHeight = 30;

  using UITableViewCell::UITableViewCell;
  static void registerNib();

  // `name` with every case-insensitive occurrence of each character of
  // `searchText` in red; plain for an empty term.
  void setLabelTextWithRed(const std::string& name, const std::string& searchText);
  const std::shared_ptr<UILabel>& labelSchool() const { return labelSchool_; }

 private:
  std::shared_ptr<UILabel> labelSchool_;
};

}  // namespace kelvo
