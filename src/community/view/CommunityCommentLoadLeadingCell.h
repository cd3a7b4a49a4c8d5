// The row above the floors that loads earlier ones: a button and a spinner
// shown while the load runs. From the interface file
// "CommunityCommentLoadLeadingCell"; held by its table, the delegate
// weakly. Main thread.
#pragma once

#include <memory>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class CommunityCommentLoadLeadingCell;
class UIActivityIndicatorView;
class UIButton;
class UIControl;

// Held weakly.
class CommunityCommentLoadLeadingCellDelegate {
 public:
  virtual ~CommunityCommentLoadLeadingCellDelegate() = default;
  virtual void communityCommentLoadLeadingCellButtonDidClick(CommunityCommentLoadLeadingCell& cell) = 0;
};

class CommunityCommentLoadLeadingCell : public KXTableViewCell {
 public:
  using KXTableViewCell::KXTableViewCell;
  static constexpr const char* kName = "CommunityCommentLoadLeadingCell";
  static constexpr CGFloat kHeight = 58;
  static constexpr const char* kLoadingTitle = "加载中";
  static constexpr const char* kIdleTitle = "加载之前的评论";

  static void registerNib();
  ~CommunityCommentLoadLeadingCell() override;

  void onButtonClick(UIControl& sender);
  // The loading look on (title "加载中", button off, spinner on) and off.
  void start();
  void finish();

  std::shared_ptr<CommunityCommentLoadLeadingCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<CommunityCommentLoadLeadingCellDelegate>& delegate) { delegate_ = delegate; }

  // Outlets.
  std::shared_ptr<UIButton> button;
  std::shared_ptr<UIActivityIndicatorView> activityIndicator;

 private:
  std::weak_ptr<CommunityCommentLoadLeadingCellDelegate> delegate_;
};

}  // namespace kelvo
