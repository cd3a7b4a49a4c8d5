// The row of a thread while its first load runs: a spinner on the first
// row's background. From the interface file "CommunityCommentLoadingCell"; held by its table.
// Main thread.
#pragma once

#include <memory>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class UIActivityIndicatorView;
class UIImageView;
class UILabel;

class CommunityCommentLoadingCell : public KXTableViewCell {
 public:
  using KXTableViewCell::KXTableViewCell;
  static constexpr const char* kName = "CommunityCommentLoadingCell";
  static constexpr CGFloat kHeight = 150;

  static void registerNib();
  ~CommunityCommentLoadingCell() override;
  void awakeFromNib() override;

  // Outlets.
  std::shared_ptr<UIImageView> imageViewBackground;
  std::shared_ptr<UIActivityIndicatorView> activityIndicator;
};

}  // namespace kelvo
