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
#include "user/lists/UserListRows.h"

namespace kelvo {

class FirstLoadView;
class KVCObject;
class KXActionSheetDelegate;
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
  static constexpr const char* kUncollectTitle = "取消收藏";
  static constexpr const char* kUncollectingTitle = "取消收藏中";
  // 0 nothing loaded (also after a failed first page), 1 ready, 2 first
  // page loading, 3 refresh, 4 next page.
  enum State : std::int32_t { kNotLoaded = 0, kReady = 1, kFirstLoading = 2, kRefreshing = 3, kLoadingMore = 4 };

  using Items = std::vector<std::shared_ptr<KVCObject>>;
  using PageCompletion = std::function<void(const std::shared_ptr<ServiceResultObject>& result, const Items& items)>;
  using UncollectCompletion = std::function<void(const std::shared_ptr<ServiceResultObject>& result)>;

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
  // On appearing: after a collect made since the list was loaded (the
  // collection service's reload mark), the mark goes back to 0 and the
  // list refreshes from offset 0.
  void refreshIfCollectedSince();

  // The pages' rows, by their item and cell classes: the cell's height for
  // the item at the row, 0 for none.
  template <typename Item, typename Cell>
  CGFloat rowHeightOf(const NSIndexPath& indexPath) const {
    auto item = user_list_rows::itemAt<Item>(collections_, indexPath.row);
    return item ? Cell::getCellHeight(*item) : 0;
  }
  // A reused row, or one loaded from the cell's interface file with this
  // page as owner and handed to `loaded`.
  template <typename Cell>
  std::shared_ptr<Cell> reusedOrLoadedRow(UITableView& tableView, const std::function<void(Cell&)>& loaded = {}) {
    auto cell = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier(Cell::kReuseIdentifier));
    if (cell) return cell;
    cell = user_list_rows::loadRow<Cell>(Cell::kName, self());
    if (loaded) loaded(*cell);
    return cell;
  }
  // A selected row: the screen `screenFor` makes for its item is pushed on
  // the container, then the base's selection deselects the row.
  template <typename Item>
  void openRow(UITableView& tableView, const NSIndexPath& indexPath,
               const std::function<std::shared_ptr<UIViewController>(const std::shared_ptr<Item>& item)>& screenFor) {
    if (auto item = user_list_rows::itemAt<Item>(collections_, indexPath.row)) pushOnOwner(screenFor(item));
    MyCollectionsBaseViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
  }

  // A long press on a row: `select` keeps the row's item, then the menu
  // (cancel, uncollect) opens in the container's view and tells `delegate`
  // the choice. Nothing without a container.
  void showUncollectMenu(const std::shared_ptr<KXActionSheetDelegate>& delegate, const std::function<void()>& select);
  // Uncollect chosen: a loading view while `request` runs the page's
  // service call; its answer dismisses it, then a failure toasts its detail
  // and a success removes `questionId` (nothing for none).
  void uncollect(const std::optional<std::string>& questionId,
                 const std::function<void(UncollectCompletion completion)>& request);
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
