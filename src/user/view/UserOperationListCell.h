// One entry of the visitor's menu on the user home: icon, title, right-hand
// text and an optional extra picture, with a grey pressed look and no
// selected look. Made from the interface file "UserOperationListCell"; held
// by its table; main thread.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class UIImage;
class UIImageView;
class UILabel;

class UserOperationListCell : public KXTableViewCell {
 public:
  static constexpr const char* kName = "UserOperationListCell";
  static constexpr CGFloat kHeight = 44;

  explicit UserOperationListCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                 std::string reuseIdentifier = kName)
      : KXTableViewCell(style, std::move(reuseIdentifier)) {}
  static void registerNib();

  // Hides the extra picture, then sets icon, title and right-hand text.
  void setContentWithIconImage(const std::shared_ptr<UIImage>& icon, const std::string& title,
                               const std::string& content);
  // Shows the extra picture.
  void setOtherImage(const std::shared_ptr<UIImage>& image);

  // Pressed: RGB 236/239/241; otherwise white.
  void setHighlighted(bool highlighted, bool animated = false) override;
  // A selected row keeps no selected look.
  void setSelected(bool selected, bool animated = false) override;

  // Outlets.
  std::shared_ptr<UIImageView> optIconImage;
  std::shared_ptr<UILabel> optTextLabel;
  std::shared_ptr<UILabel> optContentLabel;
  std::shared_ptr<UIView> bgView;
  std::shared_ptr<UIImageView> rightImage;
};

}  // namespace kelvo
