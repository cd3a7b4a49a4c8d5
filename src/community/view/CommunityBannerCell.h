// The banner a board may show as the first row of its list: the picture, a
// touch area that posts "bannerSelected" with the banner, and, for a banner
// that may be closed, a close control that hides it for the server day and
// deletes the row. Loaded fresh from the interface file "CommunityBannerCell"
// for each request of the row, never reused. Held by its table; the table is
// not retained. Main thread.
#pragma once

#include <memory>

#include "kit/control/KXTableViewCell.h"

namespace kelvo {

class BaseBanner;
class KXImageView;
class UIControl;
class UITableView;

class CommunityBannerCell : public KXTableViewCell {
 public:
  static constexpr const char* kName = "CommunityBannerCell";
  static constexpr const char* kSelectedNotification = "bannerSelected";

  static void registerNib();
  ~CommunityBannerCell() override;

  void awakeFromNib() override;
  void setCellContent(const std::shared_ptr<BaseBanner>& banner, const std::shared_ptr<UITableView>& tableView);
  // The banner's height + 10.
  static CGFloat getCellHeight(const BaseBanner& banner);
  void onClickContentButton(UIControl& sender);
  void onClickCloseBanner(UIControl& sender);

  const std::shared_ptr<BaseBanner>& banner() const { return banner_; }

  // Outlets.
  std::shared_ptr<KXImageView> imageViewContent;
  std::shared_ptr<UIControl> viewDelete;

 private:
  std::shared_ptr<BaseBanner> banner_;
  std::weak_ptr<UITableView> tableView_;
};

}  // namespace kelvo
