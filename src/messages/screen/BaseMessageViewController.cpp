/*
 * Holds the shared behaviour of the message-box lists. It builds their single interface in code
 * and runs three page flows (first load, pull-down, pull-up) through the subclass's requestData.
 * Every flow follows the same reply rules: a null result means local messages that replace the
 * list, and a code other than 0 shows a failure. An accepted page is merged on a later main-queue
 * turn by setData, which moves dataOffset_ to the list's length. The screen itself is the table's
 * data source and delegate: set in viewDidLoad, cleared in the destructor.
 */
#include "messages/screen/BaseMessageViewController.h"

#include <utility>

#include "foundation/data/StringExtension.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/CommonUtil.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/util/StringStyle.h"
#include "kit/image/ImagePreView.h"
#include "kit/image/KXImageView.h"
#include "kit/control/KXTableView.h"
#include "kit/view/TitledListInterface.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "kit/view/FirstLoadView.h"
#include "messages/model/ModuleMessage.h"
#include "messages/service/MessageGettingService.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/KVCObject.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITableViewCell.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/titles/ButtonBackSetter.h"
#include "shell/base/titles/MessageLabelSetter.h"

namespace kelvo {
namespace {

// Failure text: the result's detail, or "" when there is no result or no detail.
std::string pageDetail(const std::shared_ptr<ServiceResultObject>& result) {
  return result && result->detail ? *result->detail : std::string();
}

// A short page ends paging: with kPageSize 10, a page of 7 (or an empty page) marks the list all
// loaded, while a page of 10 leaves more to ask for.
bool isLastMessagePage(const BaseMessageViewController::Messages& page) {
  return static_cast<std::int64_t>(page.size()) < BaseMessageViewController::kPageSize;
}

// Rows that are not ModuleMessage, such as photo-search records, get id 0, which megerData never
// treats as a repeat.
std::int64_t messageIdOf(const std::shared_ptr<KVCObject>& object) {
  auto message = std::dynamic_pointer_cast<ModuleMessage>(object);
  return message ? message->messageId : 0;
}

// The title bar with the back button and the clean button; under it the
// content with the table, the empty-list panel and the banner a list may
// put over its table.
NibObjects buildMessageListInterface(const std::shared_ptr<KVCObject>& owner) {
  auto list = TitledListInterface::make(BaseMessageViewController::kTitleBarHeight, 100);
  const CGFloat w = list.root->bounds().size.width;
  // The clean button sits 75 points in from the right edge of the title bar and starts hidden, so
  // only a list that unhides it offers it.
  auto clean = UIButton::create(CGRectMake(w - 75, 27, 70, 30));
  clean->setTitle("全部已读", UIControlStateNormal);
  clean->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  clean->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  clean->setHidden(true);
  list.titleBar->addSubview(clean);
  // The banner: a tip above the first row, shown by the reply list.
  auto banner = UIView::create(CGRectMake(0, 0, w, 80));
  banner->setBackgroundColor(UIColor::colorWithRed(0.93, 0.98, 0.96, 1));
  auto bannerText = UILabel::create(CGRectMake(12, 25, w - 24, 30));
  bannerText->setFont(UIFont::systemFontOfSize(12));
  bannerText->setTextColor(UIColor::colorWithWhite(0.4, 1));
  bannerText->setText("满意的回答记得采纳哦，采纳后回答者会得到奖励");
  banner->addSubview(bannerText);

  // The outlets are set only when the owner is a message list; the back button is bound to
  // pushBackView and the clean button to onButtonClean, which subclasses may override.
  auto screen = std::dynamic_pointer_cast<BaseMessageViewController>(owner);
  if (screen) {
    screen->buttonBack = list.back;
    screen->labelTitle = list.title;
    screen->buttonClean = clean;
    screen->tableViewContent = list.table;
    screen->viewTips = list.tips;
    screen->labelTips = list.tipLabel;
    screen->tipImage = list.tipImage;
    screen->viewAdoptTips = banner;
    screen->viewContent = list.content;
    addScreenAction(*list.back, screen, &BaseViewController::pushBackView, UIControlEventTouchUpInside);
    addScreenAction(*clean, screen, &BaseMessageViewController::onButtonClean, UIControlEventTouchUpInside);
  }
  // Any screen that loads this file gets its view; the outlets only a list.
  if (auto controller = std::dynamic_pointer_cast<UIViewController>(owner)) controller->setView(list.root);
  return {list.root};
}

}  // namespace

// Every list has the one interface file, whatever name its opener gives (a
// command link names the class).
BaseMessageViewController::BaseMessageViewController(std::string)
    : BaseViewController(kNibName) {}

// Stops the message request keyed by this screen as a KVCObject pointer, then detaches the
// first-load view and the table so neither calls back into the screen being destroyed.
BaseMessageViewController::~BaseMessageViewController() {
  MessageGettingService::getInstance()->stopGetMessages(static_cast<const KVCObject*>(this));
  if (firstLoadView_) firstLoadView_->setDelegate(std::weak_ptr<FirstLoadViewDelegate>());
  if (tableViewContent) {
    tableViewContent->setDataSource(nullptr);
    tableViewContent->setDelegate(nullptr);
  }
}

void BaseMessageViewController::registerNib() { UINib::registerBuilder(kNibName, buildMessageListInterface); }

// Order matters: the data source and the refresh manager must exist before requestFirstPageData,
// whose failure path uses refreshManager_. The reset lets a reloaded view start again from an
// empty first page.
void BaseMessageViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedFromThisAs<BaseMessageViewController>();
  tableViewContent->setDataSource(self);
  tableViewContent->setDelegate(self);
  tableViewContent->setContentInset(UIEdgeInsetsMake(0, 0, 10, 0));
  auto setter = MessageLabelSetter::getInstance();
  setter->setTitleText(*labelTitle, *this);
  setter->setTipsText(*labelTips, *this);
  messageArray_.clear();
  isAllLoaded_ = false;
  dataOffset_ = 0;
  // The manager calls back through a weak pointer: pull-down runs requestNormalPageData, pull-up
  // runs requestMorePageData, and it is handed isAllLoaded to ask whether the list is complete.
  refreshManager_ = KXRefreshViewManager::initForPagedList(
      tableViewContent, std::weak_ptr<BaseMessageViewController>(self),
      &BaseMessageViewController::requestNormalPageData, &BaseMessageViewController::requestMorePageData,
      &BaseMessageViewController::isAllLoaded);
  ButtonBackSetter::getInstance()->setButtonBack(*buttonBack, *this);
  requestFirstPageData();
}

void BaseMessageViewController::reloadData(FirstLoadView&) { requestFirstPageData(); }

// The first-load view is made once and reused. Each call restarts its loading state and resets the
// offset to 0, so requestData asks for the first page.
void BaseMessageViewController::requestFirstPageData() {
  auto self = sharedFromThisAs<BaseMessageViewController>();
  if (!firstLoadView_) {
    firstLoadView_ = FirstLoadView::initWithLoadingText("", CommonUtil::getRealFitRectx(0, 0, 320, 504));
    viewContent->addSubview(firstLoadView_);
    firstLoadView_->setDelegate(std::weak_ptr<FirstLoadViewDelegate>(self));
  }
  firstLoadView_->startLoading();
  dataOffset_ = 0;
  std::weak_ptr<BaseMessageViewController> weak = self;
  requestData(true, [weak](const Messages& messages, const std::shared_ptr<ServiceResultObject>& result) {
    auto me = weak.lock();
    if (!me) return;
    // A null result hands over messages held on the phone, which become the whole list.
    if (!result) {
      me->showLocalMessages(messages);
      me->setTipsState(static_cast<std::int64_t>(messages.size()));
      me->firstLoadView_->loadSuccess();
      return;
    }
    // Only code 0 counts; any other code puts the first-load view into its failure state with the
    // detail, and tapping it retries through reloadData.
    if (!acceptsPage(*result)) {
      me->firstLoadView_->loadFailWithDetail(pageDetail(result));
      me->refreshManager_->endRefresh();
      return;
    }
    me->setTipsState(static_cast<std::int64_t>(messages.size()));
    me->firstLoadView_->loadSuccess();
    // Here only a short page changes isAllLoaded_, and only to true; the reset in viewDidLoad
    // supplies the false.
    if (isLastMessagePage(messages)) me->isAllLoaded_ = true;
    // The merge waits for a later main-queue turn; the page is captured by value and the screen
    // may be gone by then, hence the second lock.
    dispatchMainAsync([weak, messages] {
      if (auto again = weak.lock()) again->setData(messages);
    });
  });
}

// Pull-down sets the offset to 0 so the subclass asks for page one again; the old rows stay on
// screen until the new page is accepted.
void BaseMessageViewController::requestNormalPageData() {
  dataOffset_ = 0;
  std::weak_ptr<BaseMessageViewController> weak = sharedFromThisAs<BaseMessageViewController>();
  requestData(false, [weak](const Messages& messages, const std::shared_ptr<ServiceResultObject>& result) {
    auto me = weak.lock();
    if (!me) return;
    if (!result) {
      me->showLocalMessages(messages);
      me->setTipsState(static_cast<std::int64_t>(messages.size()));
      return;
    }
    // A refused refresh keeps the current rows and shows the detail as a toast.
    if (!acceptsPage(*result)) {
      me->failToast(result);
      return;
    }
    me->setTipsState(static_cast<std::int64_t>(messages.size()));
    me->isAllLoaded_ = isLastMessagePage(messages);
    dispatchMainAsync([weak, messages] {
      auto again = weak.lock();
      if (!again) return;
      // Clearing right before the merge makes the refreshed page replace the list instead of being
      // merged with the old rows.
      again->messageArray_.clear();
      again->setData(messages);
    });
  });
}

// Pull-up leaves dataOffset_ where setData put it, at the list's length, so the subclass asks for
// the page after the rows already shown.
void BaseMessageViewController::requestMorePageData() {
  std::weak_ptr<BaseMessageViewController> weak = sharedFromThisAs<BaseMessageViewController>();
  requestData(false, [weak](const Messages& messages, const std::shared_ptr<ServiceResultObject>& result) {
    auto me = weak.lock();
    if (!me) return;
    // Local messages replace the whole list here too rather than extending it.
    if (!result) {
      me->showLocalMessages(messages);
      return;
    }
    if (!acceptsPage(*result)) {
      me->failToast(result);
      return;
    }
    me->isAllLoaded_ = isLastMessagePage(messages);
    dispatchMainAsync([weak, messages] {
      if (auto again = weak.lock()) again->setData(messages);
    });
  });
}

void BaseMessageViewController::showLocalMessages(const Messages& messages) {
  messageArray_ = messages;
  isAllLoaded_ = true;
  tableViewContent->reloadData();
  // endRefresh ends whichever pull started the request.
  refreshManager_->endRefresh();
}

void BaseMessageViewController::failToast(const std::shared_ptr<ServiceResultObject>& result) {
  KXToast::makeToast(pageDetail(result), 0);
  refreshManager_->endRefresh();
}

void BaseMessageViewController::setTipsState(std::int64_t count) { viewTips->setHidden(count > 0); }

// Example: with 10 rows held, a page of 10 of which 2 are already held adds 8, so dataOffset_
// becomes 18 and the next pull-up asks from row 18.
void BaseMessageViewController::setData(const Messages& page) {
  megerData(messageArray_, page);
  dataOffset_ = static_cast<std::int64_t>(messageArray_.size());
  tableViewContent->reloadData();
  refreshManager_->endRefresh();
}

// Each message of the page is compared with every row in list, including rows appended earlier in
// this loop, so a page that repeats an id keeps only its first copy.
void BaseMessageViewController::megerData(Messages& list, const Messages& page) {
  for (const auto& message : page) {
    const std::int64_t id = messageIdOf(message);
    // A message the server sent without an id cannot be told from a repeat:
    // keeping it loses nothing, while matching on 0 would keep only the first.
    if (id == 0) {
      list.push_back(message);
      continue;
    }
    bool held = false;
    for (const auto& kept : list) {
      if (messageIdOf(kept) == id) {
        held = true;
        break;
      }
    }
    if (!held) list.push_back(message);
  }
}

// The base asks for nothing and never calls the block, so a list that does not override it stays
// in the loading state.
void BaseMessageViewController::requestData(bool, PageBlock) {}

// Exactly code 0; any other code, 1 included, is refused.
bool BaseMessageViewController::acceptsPage(const ServiceResultObject& result) { return result.code == 0; }

std::int64_t BaseMessageViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(messageArray_.size());
}

std::shared_ptr<UITableViewCell> BaseMessageViewController::tableViewCellForRowAtIndexPath(UITableView&,
                                                                                           const NSIndexPath&) {
  // A blank cell; the lists supply their own rows.
  return std::make_shared<UITableViewCell>();
}

void BaseMessageViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
}

void BaseMessageViewController::onButtonClean(UIControl&) {}

void BaseMessageViewController::fillCell(UITableViewCell&, std::int64_t) {}

void BaseMessageViewController::markRowRead(UITableView& tableView, const NSIndexPath& indexPath,
                                            ModuleMessage& message) {
  // Only the on-screen state changes; nothing is sent to the server here.
  message.unReadNum = 0;
  // cellForRowAtIndexPath yields a cell only for a visible row, so only that row is refilled now.
  if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) fillCell(*cell, indexPath.row);
}

// The preview gets the full-size form of the picture's image URL, or none when the view has no
// URL, along with the image it already shows.
void BaseMessageViewController::previewPicture(const KXImageView& picture) {
  const auto url = picture.imageURL() ? std::optional<std::string>(StringStyle::getOringinURLString(*picture.imageURL()))
                                      : std::nullopt;
  auto preview = ImagePreView::imagePreViewWithImageURL(url, sharedFromThisAs<UIViewController>(), picture.image());
  if (preview) preview->showRealImage();
}

bool BaseMessageViewController::messageGotoWapIfNeed(const ModuleMessage& message) {
  // A missing or empty wapURL means the message has no page; the caller then handles the tap
  // itself.
  if (!message.wapURL || message.wapURL->empty()) return false;
  // The browser is made through the screen table from its class name and initialiser, with the URL
  // as the only argument.
  pushScreen(ScreenTable::create("WapBrowserViewController", "initWithTargetURL:", {*message.wapURL}));
  return true;
}

// Null when the file yields no objects or its first object is not a cell.
std::shared_ptr<UITableViewCell> BaseMessageViewController::loadCell(const std::string& nibName) {
  const auto objects = loadNibNamed(nibName, sharedFromThisAs<KVCObject>());
  return objects.empty() ? nullptr : std::dynamic_pointer_cast<UITableViewCell>(objects.front());
}

void BaseMessageViewController::pushScreen(const std::shared_ptr<UIViewController>& screen) {
  auto navigation = navigationController();
  // Nothing is pushed when the screen could not be made or the list has no navigation controller.
  if (screen && navigation) navigation->pushViewController(screen, true);
}

// The scroll callbacks forward to the refresh manager, which exists only once viewDidLoad has run;
// before that they do nothing.
void BaseMessageViewController::scrollViewDidScroll(UIScrollView&) {
  if (refreshManager_) refreshManager_->scrollViewDidScroll();
}

void BaseMessageViewController::scrollViewDidEndDragging(UIScrollView&, bool) {
  if (refreshManager_) refreshManager_->scrollViewDidEndDragging();
}

void BaseMessageViewController::scrollViewWillEndDragging(UIScrollView&, CGPoint velocity,
                                                          CGPoint& targetContentOffset) {
  if (refreshManager_) refreshManager_->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
}

}  // namespace kelvo
