// What every list of the message box shares: the interface file
// "BaseMessageViewController" (title bar, clean button, table, empty-list
// panel, banner), the title and empty-list text from the bundle list
// "MessageViewControllers" by the screen's class name, paging by 10 from
// `dataOffset`, the first-load view over the first page, pull-down refresh
// and pull-up paging, the merge of a page without repeating a `messageId`,
// and the opening of a message's web page. Each module's list is a subclass
// registered under its own name (ModuleMessageLists.h) that supplies the
// page request, the rows and the taps. Held by the navigation stack; main
// thread.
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
class KXImageView;
class KXRefreshViewManager;
class KXTableView;
class ModuleMessage;
class ServiceResultObject;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;

class BaseMessageViewController : public BaseViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public FirstLoadViewDelegate {
 public:
  static constexpr const char* kNibName = "BaseMessageViewController";
  static constexpr std::int64_t kPageSize = 10;
  static constexpr CGFloat kTitleBarHeight = 64;

  // The rows: message-box messages, or the photo-search list's records.
  using Messages = std::vector<std::shared_ptr<KVCObject>>;
  // A page's messages and result. A null result hands over messages held
  // on the phone: the list shows exactly them and is all loaded. Otherwise
  // the page counts only for code 0.
  using PageBlock = std::function<void(const Messages& messages, const std::shared_ptr<ServiceResultObject>& result)>;

  // initWithNibName:bundle:; every list loads kNibName, whatever the name.
  explicit BaseMessageViewController(std::string nibName = kNibName);
  ~BaseMessageViewController() override;
  // Registers the interface file (the lists register themselves, by name).
  static void registerNib();

  // Title and empty text, the table's bottom inset, the refresh manager,
  // the back button's skin, then the first page.
  void viewDidLoad() override;
  // The failed first-load view's tap: the first page again.
  void reloadData(FirstLoadView& view) override;

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  // Deselects the row without animation; the lists call it first.
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
  void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset) override;

  // The clean button's action: nothing here.
  virtual void onButtonClean(UIControl& sender);
  // Opens the message's web page when it has one; true when it did.
  virtual bool messageGotoWapIfNeed(const ModuleMessage& message);

  const Messages& messageArray() const { return messageArray_; }
  std::int64_t dataOffset() const { return dataOffset_; }
  bool isAllLoaded() const { return isAllLoaded_; }
  const std::shared_ptr<KXRefreshViewManager>& refreshManager() const { return refreshManager_; }
  const std::shared_ptr<FirstLoadView>& firstLoadView() const { return firstLoadView_; }
  // The message of a row; null outside the list or for another kind.
  template <typename T>
  std::shared_ptr<T> messageAt(std::int64_t row) const {
    if (row < 0 || row >= static_cast<std::int64_t>(messageArray_.size())) return nullptr;
    return std::dynamic_pointer_cast<T>(messageArray_[static_cast<std::size_t>(row)]);
  }

  // The pull-down and pull-up requests as the refresh manager starts them.
  void requestNormalPageDataForTesting() { requestNormalPageData(); }
  void requestMorePageDataForTesting() { requestMorePageData(); }

  // Outlets.
  std::shared_ptr<UIButton> buttonBack;
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UIButton> buttonClean;
  std::shared_ptr<KXTableView> tableViewContent;
  std::shared_ptr<UIView> viewTips;
  std::shared_ptr<UILabel> labelTips;
  std::shared_ptr<UIView> viewAdoptTips;
  std::shared_ptr<UIView> viewContent;
  std::shared_ptr<UIImageView> tipImage;

  // Whether a page counts for the list (and may mark its module read):
  // code 0 exactly.
  static bool acceptsPage(const ServiceResultObject& result);

  // The merge: appends each message of `page` whose messageId no message
  // of `list` has (those appended from this page included). A message
  // without an id (0) is never a repeat.
  static void megerData(Messages& list, const Messages& page);

 protected:
  // The page request of the module, at dataOffset() for kPageSize
  // messages; calls `block` once on the main thread. Nothing in the base.
  virtual void requestData(bool isFirst, PageBlock block);

  void requestFirstPageData();
  void requestNormalPageData();
  void requestMorePageData();
  // The empty-list panel shows when `count` is 0 or less.
  void setTipsState(std::int64_t count);
  // Merges the page, moves the offset to the list's length, reloads and
  // ends the refresh.
  void setData(const Messages& page);

  Messages& mutableMessageArray() { return messageArray_; }
  // Fills a row's cell with its message; the lists that mark a row read on
  // a tap refill its cell through it. Nothing in the base.
  virtual void fillCell(UITableViewCell& cell, std::int64_t row);
  // Marks the message read on screen: unReadNum 0 and, when its row is
  // visible, the cell refilled.
  void markRowRead(UITableView& tableView, const NSIndexPath& indexPath, ModuleMessage& message);
  // The full-screen preview of a cell's picture from its full-size address.
  void previewPicture(const KXImageView& picture);
  // Makes a cell from its interface file with the list as owner.
  std::shared_ptr<UITableViewCell> loadCell(const std::string& nibName);
  // Pushes a screen on the list's navigation controller with animation.
  void pushScreen(const std::shared_ptr<UIViewController>& screen);

 private:
  // Local messages replace the list; it is all loaded.
  void showLocalMessages(const Messages& messages);
  void failToast(const std::shared_ptr<ServiceResultObject>& result);

  Messages messageArray_;
  std::int64_t dataOffset_ = 0;
  bool isAllLoaded_ = false;
  std::shared_ptr<KXRefreshViewManager> refreshManager_;
  std::shared_ptr<FirstLoadView> firstLoadView_;
};

}  // namespace kelvo
