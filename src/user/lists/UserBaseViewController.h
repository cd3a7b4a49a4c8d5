// The paged list under the user's own questions and answers: a title bar,
// a table filled ten items at a time from `dataOffset`, the first-load
// placeholder over the content until the first page has come, pull-down
// refresh and pull-up paging, and the empty-list tip. Subclasses supply the
// page request (requestData) and the merge rule (megerData), the title, the
// tip and the rows. Made from the interface file "UserBaseViewController";
// held by the navigation stack for one visit. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/view/FirstLoadViewDelegate.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class FirstLoadView;
class KVCObject;
class KXRefreshViewManager;
class KXTableView;
class ServiceResultObject;
class UIButton;
class UIImageView;
class UILabel;

class UserBaseViewController : public BaseViewController,
                               public UITableViewDataSource,
                               public UITableViewDelegate,
                               public FirstLoadViewDelegate {
 public:
  static constexpr const char* kNibName = "UserBaseViewController";
  static constexpr std::int64_t kPageSize = 10;
  static constexpr CGFloat kTitleBarHeight = 64;

  using Items = std::vector<std::shared_ptr<KVCObject>>;
  // The page's result and items; the items are read only for code 0.
  using PageCompletion = std::function<void(const std::shared_ptr<ServiceResultObject>& result, const Items& items)>;

  explicit UserBaseViewController(std::string nibName = kNibName);
  ~UserBaseViewController() override;
  // Registers the interface file. Part of the library's registration.
  static void registerNib();

  // Empty list at offset 0, the refresh manager on the table, the back
  // button's title and skin, then the first page.
  void viewDidLoad() override;
  // The failed placeholder's tap: the first page again.
  void reloadData(FirstLoadView& view) override;

  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) override;

  const Items& contentArray() const { return contentArray_; }
  std::int64_t dataOffset() const { return dataOffset_; }
  bool isAllLoaded() const { return isAllLoaded_; }
  const std::shared_ptr<KXRefreshViewManager>& refreshManager() const { return refreshManager_; }
  const std::shared_ptr<FirstLoadView>& firstLoadView() const { return firstLoadView_; }

  // Outlets.
  std::shared_ptr<UIButton> buttonBack;
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UIView> viewContent;
  std::shared_ptr<KXTableView> tableViewContent;
  std::shared_ptr<UIView> viewTips;
  std::shared_ptr<UILabel> labelTips;
  std::shared_ptr<UIImageView> emptyTip;

 protected:
  // The page hook: fetch the page at dataOffset() and hand over (result,
  // items). The base has no request of its own and answers nothing.
  virtual void requestData(PageCompletion completion);
  // The merge hook: append what `page` adds to `list`. The base adds nothing.
  virtual void megerData(Items& list, const Items& page);

  // The placeholder over the content, offset 0, then the page; a failure
  // stays in the placeholder with its reload on tap.
  void requestFirstPageData();
  // Pull-down refresh: offset 0, the list replaced by the page; a failure
  // toasts and keeps the list.
  void requestNormalPageData();
  // Pull-up paging from the current offset.
  void requestMorePageData();

  Items& mutableContentArray() { return contentArray_; }
  void setDataOffset(std::int64_t offset) { dataOffset_ = offset; }
  // The tip shows while a page holds nothing.
  void setTipsState(bool hasItems);

  std::shared_ptr<UserBaseViewController> self() { return sharedFromThisAs<UserBaseViewController>(); }

 private:
  void initData();
  // Merges the page, moves the offset to the list's length, reloads and
  // ends the refresh.
  void setData(const Items& page);
  void failToast(const std::shared_ptr<ServiceResultObject>& result);

  Items contentArray_;
  std::int64_t dataOffset_ = 0;
  bool isAllLoaded_ = false;
  std::shared_ptr<KXRefreshViewManager> refreshManager_;
  std::shared_ptr<FirstLoadView> firstLoadView_;
};

}  // namespace kelvo
