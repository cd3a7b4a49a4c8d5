// The module lists of the message box: replies (module 1), system notices
// (3), best answers (4), discussions (5), requests for help (6), adoptions
// (7), community replies (8) and photo-search results (109). Each is the
// shared list under its own class name (so its title and empty text are its
// own) with its module's page request, cells and taps; all are made with
// the interface file "BaseMessageViewController" by the message centre and
// the push handler. A page that the list accepts (code 0) marks its module
// read; the reply list marks messages one by one. Held by the navigation
// stack; main thread.
#pragma once

#include <memory>
#include <string>

#include "messages/cells/AdoptCell.h"
#include "messages/cells/AdoptHeadKelvitoCell.h"
#include "messages/cells/ReplyNormalCell.h"
#include "messages/cells/SystemMsgCell.h"
#include "messages/screen/BaseMessageViewController.h"

namespace kelvo {

class KXLoadingView;

// Reads module `moduleId` after an accepted page: the server marks it read
// and its badge drops to 0.
void readMessageModule(std::int64_t moduleId);

class ReplyViewController : public BaseMessageViewController, public ReplyNormalCellDelegate {
 public:
  static constexpr const char* kCleaningTitle = "清除未读消息中";
  using BaseMessageViewController::BaseMessageViewController;
  ~ReplyViewController() override;

  // The clean button and the banner over the table.
  void viewDidLoad() override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  // Marks every reply read on the server; on success the list and badge.
  void onButtonClean(UIControl& sender) override;
  // A reply's web link is a recommended answer's page.
  bool messageGotoWapIfNeed(const ModuleMessage& message) override;
  void touchNormalCell(ReplyNormalCell& cell, const std::shared_ptr<UIImage>& image) override;

  const std::shared_ptr<KXLoadingView>& loadingView() const { return loadingView_; }

 protected:
  void requestData(bool isFirst, PageBlock block) override;
  void fillCell(UITableViewCell& cell, std::int64_t row) override;

 private:
  std::shared_ptr<KXLoadingView> loadingView_;
};

class SystemMsgViewController : public BaseMessageViewController, public SystemMsgCellDelegate {
 public:
  using BaseMessageViewController::BaseMessageViewController;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void touchCell(SystemMsgCell& cell, const std::shared_ptr<UIImage>& image) override;

 protected:
  // Logged in: the server's pages. Logged out: the broadcasts, all read at
  // once, without a request.
  void requestData(bool isFirst, PageBlock block) override;
  void fillCell(UITableViewCell& cell, std::int64_t row) override;

 private:
  void openActivity(const KxSystemMessage& message);
};

class BestViewController : public BaseMessageViewController, public AdoptCellDelegate {
 public:
  using BaseMessageViewController::BaseMessageViewController;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void touchNormalCell(AdoptCell& cell, const std::shared_ptr<UIImage>& image) override;
  void touchNormalCellUserHead(AdoptCell& cell) override;

 protected:
  void requestData(bool isFirst, PageBlock block) override;
  void fillCell(UITableViewCell& cell, std::int64_t row) override;
};

class DisMsgViewController : public BaseMessageViewController, public ReplyNormalCellDelegate {
 public:
  using BaseMessageViewController::BaseMessageViewController;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void touchNormalCell(ReplyNormalCell& cell, const std::shared_ptr<UIImage>& image) override;

 protected:
  void requestData(bool isFirst, PageBlock block) override;
  void fillCell(UITableViewCell& cell, std::int64_t row) override;
};

class AskHelpViewController : public BaseMessageViewController {
 public:
  using BaseMessageViewController::BaseMessageViewController;
  void viewDidLoad() override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  // Starts a pull-down refresh.
  void onButtonClean(UIControl& sender) override;

 protected:
  void requestData(bool isFirst, PageBlock block) override;
  void fillCell(UITableViewCell& cell, std::int64_t row) override;
};

class AdoptViewController : public BaseMessageViewController,
                            public AdoptCellDelegate,
                            public AdoptHeadKelvitoCellDelegate {
 public:
  using BaseMessageViewController::BaseMessageViewController;
  ~AdoptViewController() override;
  // Loads the header row once.
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void touchNormalCell(AdoptCell& cell, const std::shared_ptr<UIImage>& image) override;
  void didKelvitoCellClickGoStore(AdoptHeadKelvitoCell& cell) override;

  const std::shared_ptr<AdoptHeadKelvitoCell>& kelvitoCell() const { return kelvitoCell_; }

 protected:
  void requestData(bool isFirst, PageBlock block) override;
  // `row` counts messages (the header is not one).
  void fillCell(UITableViewCell& cell, std::int64_t row) override;

 private:
  std::shared_ptr<AdoptHeadKelvitoCell> kelvitoCell_;
};

class CommunityMsgViewController : public BaseMessageViewController {
 public:
  using BaseMessageViewController::BaseMessageViewController;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

 protected:
  void requestData(bool isFirst, PageBlock block) override;
  void fillCell(UITableViewCell& cell, std::int64_t row) override;
};

class OCRMessageViewController : public BaseMessageViewController {
 public:
  using BaseMessageViewController::BaseMessageViewController;
  // Reads the records again each time the list comes into view.
  void viewDidAppear(bool animated) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  // Opens the record; a record that found nothing is closed.
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

 protected:
  // The photo-search manager's messages, at once.
  void requestData(bool isFirst, PageBlock block) override;
};

}  // namespace kelvo
