// A table row drawn on the shared card background, which turns to its
// pressed picture exactly while the row is selected or highlighted. The
// background view comes from the row's interface file. Held by its table;
// main thread.
#pragma once

#include <memory>
#include <string>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class UIImageView;

class KXCommonCell : public KXTableViewCell {
 public:
  explicit KXCommonCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});
  ~KXCommonCell() override;

  void awakeFromNib() override;
  void setSelected(bool selected, bool animated = false) override;
  void setHighlighted(bool highlighted, bool animated = false) override;

  // Outlet.
  std::shared_ptr<UIImageView> imageViewBackground;
};

}  // namespace kelvo
