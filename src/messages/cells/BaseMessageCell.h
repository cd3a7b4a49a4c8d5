// The cell every message-box row but the photo-search one derives from: it
// paints the message's unread state as its background picture and presses
// that picture while the row is selected or highlighted. Made from the
// cells' interface files, held by its table; main thread.
#pragma once

#include <memory>
#include <string>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class ModuleMessage;
class UIImageView;

class BaseMessageCell : public KXTableViewCell {
 public:
  static constexpr const char* kUnreadBackground = "image_common_cell_background_unread";
  static constexpr const char* kReadBackground = "image_common_cell_background.png";
  static constexpr const char* kPressedBackground = "image_common_cell_background_down.png";

  explicit BaseMessageCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});
  ~BaseMessageCell() override;

  // The unread picture while the message's unReadNum is above 0, else the
  // read one; the pressed picture as the highlighted image.
  void setBackgroundImageWithMessage(const ModuleMessage& message);
  void setSelected(bool selected, bool animated = false) override;
  void setHighlighted(bool highlighted, bool animated = false) override;

  // Outlet: fills the cell behind its content.
  std::shared_ptr<UIImageView> imageViewBackground;

  // The background outlet over the whole cell, below everything else; the
  // cells' interface files call it first.
  static void addBackground(BaseMessageCell& cell);
};

}  // namespace kelvo
