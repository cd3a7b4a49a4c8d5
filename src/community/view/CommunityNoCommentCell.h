// The row of a thread without floors once the first load is back; its text
// is set by the thread screen. From the interface file "CommunityNoCommentCell"; held by its table.
// Main thread.
#pragma once

#include <memory>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class UIActivityIndicatorView;
class UIImageView;
class UILabel;

class CommunityNoCommentCell : public KXTableViewCell {
 public:
  using KXTableViewCell::KXTableViewCell;
  static constexpr const char* kName = "CommunityNoCommentCell";
  static constexpr CGFloat kHeight = 150;

  static void registerNib();
  ~CommunityNoCommentCell() override;
  void awakeFromNib() override;

  // Outlets.
  std::shared_ptr<UIImageView> imageViewBackground;
  std::shared_ptr<UILabel> contentLabel;
};

}  // namespace kelvo
