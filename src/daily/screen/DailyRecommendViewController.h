// The articles of one daily category, ten at a time as the server orders
// them, with a pull-up footer for the next ten; a tap opens the article
// with jump-back on (its category link comes back here). The list comes
// from DailyManager, which keeps it for the article screens' previous and
// next paging. Every appearance shows the loading cover and loads the first
// page afresh. Made from its interface file "DailyRecommendViewController"
// (initWithCateTitle:cateId:) and pushed; one per visit. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/view/FirstLoadViewDelegate.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class DailyPaper;
class FirstLoadView;
class KXRefreshViewManager;
class UIControl;
class UILabel;
class UIView;

class DailyRecommendViewController : public BaseViewController,
                                     public FirstLoadViewDelegate,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate {
 public:
  static constexpr const char* kName = "DailyRecommendViewController";

  DailyRecommendViewController();
  DailyRecommendViewController(std::string cateTitle, std::int64_t cateId);
  ~DailyRecommendViewController() override;
  // Registers the screen (with its initWithCateTitle:cateId: maker), its
  // interface file and its row's file.
  static void registerClass();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  void onTouchBack(UIControl& sender);
  // FirstLoadViewDelegate: the cover's retry tap.
  void reloadData(FirstLoadView& view) override;

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) override;

  // Outlets of the interface file.
  std::shared_ptr<UITableView> dailyTableView;
  std::shared_ptr<UILabel> lableTitle;
  std::shared_ptr<UIView> contentView;

  const std::vector<std::shared_ptr<DailyPaper>>& dailyArray() const { return dailyArray_; }
  // The number of articles listed: the next page's offset.
  std::int64_t dataOffset() const { return dataOffset_; }
  bool isAllLoad() const { return isAllLoad_; }
  const std::shared_ptr<FirstLoadView>& firstLoadView() const { return firstLoadView_; }
  const std::shared_ptr<KXRefreshViewManager>& refreshManager() const { return refreshManager_; }

 private:
  void initFirstLoadView();
  void requestDailyData();
  void loadMoreDailyData();
  void setData(const std::vector<std::shared_ptr<DailyPaper>>& items);

  std::shared_ptr<KXRefreshViewManager> refreshManager_;
  std::int64_t dataOffset_ = 0;
  std::int64_t cateId_ = 0;
  std::string titleString_;
  std::vector<std::shared_ptr<DailyPaper>> dailyArray_;
  std::shared_ptr<FirstLoadView> firstLoadView_;
  bool isAllLoad_ = false;
};

}  // namespace kelvo
