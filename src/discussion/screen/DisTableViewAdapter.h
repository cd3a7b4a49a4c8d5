// The discussion table's data source and delegate: a cell kind and a
// height per row (the special row, the user's own rows on the right, the
// others on the left), the first-load placeholder, the load-earlier view
// fed the table's scroll events until everything is loaded, and the cells'
// events passed on to the screen or to the logic object. Owned by the
// discussion screen (std::make_shared); main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "discussion/screen/DiscussPromptCell.h"
#include "discussion/screen/VipRefreshView.h"
#include "discussion/screen/bubble/LeftFlexoCell.h"
#include "discussion/screen/bubble/LeftWebFlexoCell.h"
#include "discussion/screen/bubble/RightFlexoCell.h"
#include "kit/view/FirstLoadViewDelegate.h"
#include "platform/uikit/UITableView.h"

namespace kelvo {

class DisTableViewAdapter;
class DiscussViewController;
class FirstLoadView;
class InquiryPlayerManager;
class UserAnswer;
class ViewingInquiry;

// The logic object; held weakly.
class DisTableViewAdapterDelegate {
 public:
  virtual ~DisTableViewAdapterDelegate() = default;
  virtual void disTableViewAdapterDelegateDidRetryGetBaseData(DisTableViewAdapter& adapter) = 0;
  virtual void disTableViewAdapterDelegateDidGetMoreDiscusses(DisTableViewAdapter& adapter) = 0;
  virtual void disTableViewAdapterDelegateDidRecommendAnswer(DisTableViewAdapter& adapter) = 0;
  virtual void disTableViewAdapterDelegateDidAppreciateAnswer(DisTableViewAdapter& adapter) = 0;
};

class DisTableViewAdapter : public UITableViewDataSource,
                            public UITableViewDelegate,
                            public SpecialCellDelegate,
                            public RightFlexoCellDelegate,
                            public LeftFlexoCellDelegate,
                            public LeftWebFlexoCellDelegate,
                            public FirstLoadViewDelegate,
                            public VipRefreshViewDelegate,
                            public std::enable_shared_from_this<DisTableViewAdapter> {
 public:
  // A drag by more than this between two scroll events counts as a move.
  static constexpr double kScrollStep = 3;
  // The question-bank answer row's height before its cell exists.
  static constexpr double kWebRowHeight = 71;

  DisTableViewAdapter();
  ~DisTableViewAdapter() override;

  // Called by the logic object.
  void startLoadBaseData();
  void loadBaseDataSuccess();
  void loadBaseDataFail();
  void addRefreshView();
  void loadDone();
  void reloadTableViewData();

  std::shared_ptr<DisTableViewAdapterDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<DisTableViewAdapterDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<DiscussViewController> discussController() const { return discussController_.lock(); }
  void setDiscussController(const std::shared_ptr<DiscussViewController>& screen) { discussController_ = screen; }
  const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
  void setTableView(std::shared_ptr<UITableView> table) { tableView_ = std::move(table); }
  const std::vector<std::shared_ptr<ViewingInquiry>>& discussData() const { return discussData_; }
  void setDiscussData(std::vector<std::shared_ptr<ViewingInquiry>> rows) { discussData_ = std::move(rows); }
  const std::shared_ptr<UserAnswer>& userAnswer() const { return userAnswer_; }
  void setUserAnswer(std::shared_ptr<UserAnswer> answer) { userAnswer_ = std::move(answer); }
  const std::shared_ptr<InquiryPlayerManager>& playerManager() const { return playerManager_; }
  void setPlayerManager(std::shared_ptr<InquiryPlayerManager> manager) { playerManager_ = std::move(manager); }
  bool isLoading() const { return isLoading_; }
  void setIsLoading(bool loading) { isLoading_ = loading; }
  bool isAllLoaded() const { return isAllLoaded_; }
  // Once YES it stays so for the visit.
  void setIsAllLoaded(bool allLoaded) { isAllLoaded_ = isAllLoaded_ || allLoaded; }
  const std::shared_ptr<FirstLoadView>& firstLoadView() const { return firstLoadView_; }
  const std::shared_ptr<VipRefreshView>& vipRefreshView() const { return vipRefreshView_; }
  // The one question-bank answer row, kept once made.
  const std::shared_ptr<LeftWebFlexoCell>& leftWebFlexoCell() const { return leftWebFlexoCell_; }
  // Whether a viewer hears the voice of other people's rows.
  bool isHideAudio() const;

  // The table.
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) override;

  // The cells, the placeholder and the load-earlier view.
  void specialCellAdopt(SpecialCell& cell) override;
  void specialCellRecommend(SpecialCell& cell) override;
  void specialCellAppreciate(SpecialCell& cell) override;
  void rightFlexoCellTouchImage(RightFlexoCell& cell, const std::shared_ptr<KXImageView>& image) override;
  void leftFlexoCellTouchUser(LeftFlexoCell& cell) override;
  void leftFlexoCellTouchImageView(LeftFlexoCell& cell, const std::shared_ptr<KXImageView>& image) override;
  void leftFlexoCellDidLongPress(LeftFlexoCell& cell) override;
  void leftWebFlexoCell(LeftWebFlexoCell& cell, double height) override;
  void reloadData(FirstLoadView& view) override;
  void vipRefreshViewDidBeginRefresh(VipRefreshView& view) override;
  bool vipRefreshViewDataSourceIsLoading(VipRefreshView& view) override { return isLoading_; }
  bool vipRefreshViewDataSourceIsAllLoaded(VipRefreshView& view) override { return isAllLoaded_; }

 private:
  std::shared_ptr<ViewingInquiry> rowAt(const NSIndexPath& indexPath) const;
  bool isMine(const ViewingInquiry& row) const;
  static bool isBankAnswer(const ViewingInquiry& row);
  std::shared_ptr<UITableViewCell> dequeueOrLoad(UITableView& tableView, const char* identifier, const char* nib);
  void scrollToBottom();

  std::weak_ptr<DisTableViewAdapterDelegate> delegate_;
  std::weak_ptr<DiscussViewController> discussController_;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<FirstLoadView> firstLoadView_;
  std::vector<std::shared_ptr<ViewingInquiry>> discussData_;
  std::shared_ptr<UserAnswer> userAnswer_;
  std::shared_ptr<InquiryPlayerManager> playerManager_;
  bool isLoading_ = false;
  bool isAllLoaded_ = false;
  std::shared_ptr<VipRefreshView> vipRefreshView_;
  std::shared_ptr<LeftWebFlexoCell> leftWebFlexoCell_;
  double lastPositionY_ = 0;
};

}  // namespace kelvo
