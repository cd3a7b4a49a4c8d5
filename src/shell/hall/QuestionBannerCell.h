// The banner row above the hall's questions, from the interface file
// "QuestionBannerCell": an auto-playing pager of the banners' pictures and,
// when the first banner allows it, a close control that hides the group
// until the next server day and removes the row. A tap posts
// "notificationClickMainViewBanner" with the banner. Held by its table; the
// table is not retained; a row that goes stops its pager. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "kit/image/ImageViewPagerDelegate.h"
#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class BaseBanner;
class KXImageViewPager;
class UIControl;
class UITableView;

class QuestionBannerCell : public UITableViewCell, public ImageViewPagerDelegate {
 public:
  static constexpr const char* kNibName = "QuestionBannerCell";
  static constexpr const char* kClickNotification = "notificationClickMainViewBanner";
  using Banners = std::vector<std::shared_ptr<BaseBanner>>;

  static void registerNib();
  static std::shared_ptr<QuestionBannerCell> create(CGRect frame) { return make<QuestionBannerCell>(frame); }
  ~QuestionBannerCell() override;

  void setCellContent(const Banners& banners, const std::shared_ptr<UITableView>& tableView);
  // The first banner's height + 10; 0 for no banner.
  static CGFloat getCellHeight(const Banners& banners);
  void imageViewPagerDidTap(int index) override;
  void onClickClose(UIControl& sender);

  const Banners& banners() const { return banners_; }

  // Outlets.
  std::shared_ptr<KXImageViewPager> imageViewPaperContent;
  std::shared_ptr<UIControl> viewDelete;
  std::shared_ptr<UIView> viewContent;

 private:
  Banners banners_;
  std::weak_ptr<UITableView> tableView_;
};

}  // namespace kelvo
