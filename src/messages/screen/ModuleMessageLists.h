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
#include "messages/cells/AtAskCell.h"
#include "messages/cells/CommunityCell.h"
#include "messages/cells/DiscussNormalCell.h"
#include "messages/cells/OCRMessageCell.h"
#include "messages/cells/ReplyNormalCell.h"
#include "messages/cells/SystemMsgCell.h"
#include "messages/model/CommunityMessage.h"
#include "messages/model/ModuleMessage.h"
#include "messages/ocr/OCRMessage.h"
#include "messages/screen/BaseMessageViewController.h"

namespace kelvo {

class KXLoadingView;

// Reads module `moduleId` after an accepted page: the server marks it read
// and its badge drops to 0.
void readMessageModule(std::int64_t moduleId);

// The interface file and reuse identifier of a list's cell; a cell type that
// names its own serves as its own.
struct BestAnswerCellFile {
  static constexpr const char* kNibName = AdoptCell::kBestNibName;
  static constexpr const char* kReuseIdentifier = AdoptCell::kBestReuseIdentifier;
};
struct AdoptCellFile {
  static constexpr const char* kNibName = AdoptCell::kAdoptNibName;
  static constexpr const char* kReuseIdentifier = AdoptCell::kAdoptReuseIdentifier;
};

// What the module lists share: each row is a `Message` of the list shown in
// a `Cell`, reused under `File::kReuseIdentifier` or made from the interface
// file `File::kNibName` with the list as owner, then filled. A row that holds
// no `Message` is 0 high and its tap only deselects it. A module supplies its
// page request, its row's height, how its cell is filled and what a tap opens.
template <typename Cell, typename Message, typename File = Cell>
class ModuleMessageList : public BaseMessageViewController {
 public:
  using BaseMessageViewController::BaseMessageViewController;

  CGFloat tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override {
    auto message = messageAt<Message>(indexPath.row);
    return message ? rowHeight(*message) : 0;
  }
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override {
    return messageCell(tableView, indexPath.row);
  }
  // Deselects the row, then opens its message.
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override {
    BaseMessageViewController::tableViewDidSelectRowAtIndexPath(tableView, indexPath);
    if (auto message = messageAt<Message>(indexPath.row)) openMessage(tableView, indexPath, *message);
  }

 protected:
  // The cell of the message at `row`, filled.
  std::shared_ptr<Cell> messageCell(UITableView& tableView, std::int64_t row) {
    auto cell = std::dynamic_pointer_cast<Cell>(tableView.dequeueReusableCellWithIdentifier(File::kReuseIdentifier));
    if (!cell) cell = loadMessageCell();
    fillCell(*cell, row);
    return cell;
  }
  void fillCell(UITableViewCell& cell, std::int64_t row) override {
    auto* shown = dynamic_cast<Cell*>(&cell);
    auto message = messageAt<Message>(row);
    if (shown && message) fillRow(*shown, *message);
  }
  // A new cell from the interface file.
  virtual std::shared_ptr<Cell> loadMessageCell() { return std::dynamic_pointer_cast<Cell>(loadCell(File::kNibName)); }

  virtual CGFloat rowHeight(const Message& message) = 0;
  virtual void fillRow(Cell& cell, Message& message) = 0;
  // A tap on the row at `indexPath`, already deselected.
  virtual void openMessage(UITableView& tableView, const NSIndexPath& indexPath, Message& message) = 0;
};

class ReplyViewController : public ModuleMessageList<ReplyNormalCell, ReplyMessage>, public ReplyNormalCellDelegate {
 public:
  static constexpr const char* kCleaningTitle = "清除未读消息中";
  using ModuleMessageList::ModuleMessageList;
  ~ReplyViewController() override;

  // The clean button and the banner over the table.
  void viewDidLoad() override;
  // Marks every reply read on the server; on success the list and badge.
  void onButtonClean(UIControl& sender) override;
  // A reply's web link is a recommended answer's page.
  bool messageGotoWapIfNeed(const ModuleMessage& message) override;
  void touchNormalCell(ReplyNormalCell& cell, const std::shared_ptr<UIImage>& image) override;

  const std::shared_ptr<KXLoadingView>& loadingView() const { return loadingView_; }

 protected:
  void requestData(bool isFirst, PageBlock block) override;
  CGFloat rowHeight(const ReplyMessage& message) override;
  void fillRow(ReplyNormalCell& cell, ReplyMessage& message) override;
  // Reads the reply alone, then opens it by its kind.
  void openMessage(UITableView& tableView, const NSIndexPath& indexPath, ReplyMessage& message) override;

 private:
  std::shared_ptr<KXLoadingView> loadingView_;
};

class SystemMsgViewController : public ModuleMessageList<SystemMsgCell, KxSystemMessage>, public SystemMsgCellDelegate {
 public:
  using ModuleMessageList::ModuleMessageList;
  void touchCell(SystemMsgCell& cell, const std::shared_ptr<UIImage>& image) override;

 protected:
  // Logged in: the server's pages. Logged out: the broadcasts, all read at
  // once, without a request.
  void requestData(bool isFirst, PageBlock block) override;
  std::shared_ptr<SystemMsgCell> loadMessageCell() override;
  CGFloat rowHeight(const KxSystemMessage& message) override;
  void fillRow(SystemMsgCell& cell, KxSystemMessage& message) override;
  void openMessage(UITableView& tableView, const NSIndexPath& indexPath, KxSystemMessage& message) override;

 private:
  void openActivity(const KxSystemMessage& message);
};

class BestViewController : public ModuleMessageList<AdoptCell, BestAnswerMessage, BestAnswerCellFile>,
                           public AdoptCellDelegate {
 public:
  using ModuleMessageList::ModuleMessageList;
  void touchNormalCell(AdoptCell& cell, const std::shared_ptr<UIImage>& image) override;
  void touchNormalCellUserHead(AdoptCell& cell) override;

 protected:
  void requestData(bool isFirst, PageBlock block) override;
  CGFloat rowHeight(const BestAnswerMessage& message) override;
  void fillRow(AdoptCell& cell, BestAnswerMessage& message) override;
  void openMessage(UITableView& tableView, const NSIndexPath& indexPath, BestAnswerMessage& message) override;
};

class DisMsgViewController : public ModuleMessageList<DiscussNormalCell, DiscussMessage>,
                             public ReplyNormalCellDelegate {
 public:
  using ModuleMessageList::ModuleMessageList;
  void touchNormalCell(ReplyNormalCell& cell, const std::shared_ptr<UIImage>& image) override;

 protected:
  void requestData(bool isFirst, PageBlock block) override;
  // A type the list does not show keeps its place for paging, unseen (0).
  CGFloat rowHeight(const DiscussMessage& message) override;
  void fillRow(DiscussNormalCell& cell, DiscussMessage& message) override;
  void openMessage(UITableView& tableView, const NSIndexPath& indexPath, DiscussMessage& message) override;
};

class AskHelpViewController : public ModuleMessageList<AtAskCell, AtAskMessage> {
 public:
  using ModuleMessageList::ModuleMessageList;
  void viewDidLoad() override;
  // Starts a pull-down refresh.
  void onButtonClean(UIControl& sender) override;

 protected:
  void requestData(bool isFirst, PageBlock block) override;
  CGFloat rowHeight(const AtAskMessage& message) override;
  void fillRow(AtAskCell& cell, AtAskMessage& message) override;
  void openMessage(UITableView& tableView, const NSIndexPath& indexPath, AtAskMessage& message) override;
};

// Its first row is the store's header; the messages follow it.
class AdoptViewController : public ModuleMessageList<AdoptCell, AdoptMessage, AdoptCellFile>,
                            public AdoptCellDelegate,
                            public AdoptHeadKelvitoCellDelegate {
 public:
  using ModuleMessageList::ModuleMessageList;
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
  // Rows here count messages (the header is not one).
  CGFloat rowHeight(const AdoptMessage& message) override;
  void fillRow(AdoptCell& cell, AdoptMessage& message) override;
  void openMessage(UITableView& tableView, const NSIndexPath& indexPath, AdoptMessage& message) override;

 private:
  std::shared_ptr<AdoptHeadKelvitoCell> kelvitoCell_;
};

class CommunityMsgViewController : public ModuleMessageList<CommunityCell, CommunityMessage> {
 public:
  using ModuleMessageList::ModuleMessageList;

 protected:
  void requestData(bool isFirst, PageBlock block) override;
  CGFloat rowHeight(const CommunityMessage& message) override;
  void fillRow(CommunityCell& cell, CommunityMessage& message) override;
  void openMessage(UITableView& tableView, const NSIndexPath& indexPath, CommunityMessage& message) override;
};

class OCRMessageViewController : public ModuleMessageList<OCRMessageCell, OCRMessage> {
 public:
  using ModuleMessageList::ModuleMessageList;
  // Reads the records again each time the list comes into view.
  void viewDidAppear(bool animated) override;

 protected:
  // The photo-search manager's messages, at once.
  void requestData(bool isFirst, PageBlock block) override;
  CGFloat rowHeight(const OCRMessage& message) override;
  void fillRow(OCRMessageCell& cell, OCRMessage& message) override;
  // Opens the record; a record that found nothing is closed.
  void openMessage(UITableView& tableView, const NSIndexPath& indexPath, OCRMessage& message) override;
};

}  // namespace kelvo
