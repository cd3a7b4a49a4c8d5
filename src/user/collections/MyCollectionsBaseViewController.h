// One page of the collections screen: a paged list of collected items with
// the first-load placeholder, pull-down refresh and pull-up paging (made
// once the first page has come), the empty-list tip, and removal by id.
// Nothing is requested until the container reports the page as current
// (loadFirstPageData), and the loading state lets one request run at a
// time. Pages supply the request (requestData) and the rows. Held by the
// collections container for one visit; the container is not owned. Main
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/view/FirstLoadViewDelegate.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class FirstLoadView;
class KVCObject;
class KXRefreshViewManager;
class KXTableView;
class ServiceResultObject;
class UIImageView;
class UILabel;

class MyCollectionsBaseViewController : public UIViewController,
                                        public UITableViewDataSource,
                                        public UITableViewDelegate,
                                        public FirstLoadViewDelegate {
 public:
  static constexpr std::int64_t kPageSize = 10;
  // 0 nothing loaded (also after a failed first page), 1 ready, 2 first
  // page loading, 3 refresh, 4 next page.
  enum State : std::int32_t { kNotLoaded = 0, kReady = 1, kFirstLoading = 2, kRefreshing = 3, kLoadingMore = 4 };

  using Items = std::vector<std::shared_ptr<KVCObject>>;
  using PageCompletion = std::function<void(const std::shared_ptr<ServiceResultObject>& result, const Items& items)>;

  explicit MyCollectionsBaseViewController(std::string nibName);
  ~MyCollectionsBaseViewController() override;
  // Registers `nibName` as a page's interface file: the table over the
  // page with the empty-list tip.
  static void registerPageNib(const std::string& nibName);

  void viewDidLoad() override;
  // The first call only: autoRefresh.
  void loadFirstPageData();
  void autoRefresh();
  bool getIsCurrentState(std::int32_t state) const { return controllerState_ == state; }
  void requestFirstPageCollections();
  void requestCollections();
  void requestMoreCollections();
  // Appends each item of `from` whose questionId the list lacks, in order.
  static void mergeArticles(Items& list, const Items& from);
  // The tip shows exactly while the list is empty.
  void setTips();
  // Removes the first item of that questionId: offset down by 1, its row
  // deleted without animation, the tip updated. Nothing when none matches,
  // so a removal reported twice removes one row.
  void deleteQuestion(const std::string& questionId);
  void reloadData(FirstLoadView& view) override;

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) override;

  std::int32_t controllerState() const { return controllerState_; }
  std::int64_t offset() const { return offset_; }
  void setOffset(std::int64_t offset) { offset_ = offset; }
  const Items& collections() const { return collections_; }
  bool isDataAllLoaded() const { return isDataAllLoaded_; }
  bool isFirstLoad() const { return isFirstLoad_; }
  const std::shared_ptr<KXRefreshViewManager>& refreshManager() const { return refreshManager_; }
  const std::shared_ptr<FirstLoadView>& firstLoadView() const { return firstLoadView_; }
  std::shared_ptr<UIViewController> ownerViewController() const { return ownerViewController_.lock(); }
  void setOwnerViewController(const std::shared_ptr<UIViewController>& owner) { ownerViewController_ = owner; }

  // Outlets.
  std::shared_ptr<KXTableView> collectionTableView;
  std::shared_ptr<UIView> viewNoCollectionTips;
  std::shared_ptr<UILabel> labelTips;
  std::shared_ptr<UIImageView> emptyTipImage;

 protected:
  // The page hook: fetch the page at offset() (limit 10) and hand over
  // (result, items). The base answers nothing.
  virtual void requestData(PageCompletion completion);
  // Pushes `screen` on the container's navigation controller.
  void pushOnOwner(const std::shared_ptr<UIViewController>& screen);
  std::shared_ptr<MyCollectionsBaseViewController> self() {
    return sharedFromThisAs<MyCollectionsBaseViewController>();
  }

 private:
  void addSubviews();
  // The success work, a run-loop pass later.
  void finishLoad(const Items& page, bool replace);
  void failLoad(const std::shared_ptr<ServiceResultObject>& result);

  std::int32_t controllerState_ = kNotLoaded;
  std::int64_t offset_ = 0;
  Items collections_;
  bool isDataAllLoaded_ = false;
  bool isFirstLoad_ = true;
  std::shared_ptr<KXRefreshViewManager> refreshManager_;
  std::shared_ptr<FirstLoadView> firstLoadView_;
  std::weak_ptr<UIViewController> ownerViewController_;
};

}  // namespace kelvo
