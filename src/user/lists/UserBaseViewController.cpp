/*
 * Runs a paged list screen whose rows and requests come from subclasses. viewDidLoad empties the
 * list, wires the table and a refresh manager, then asks for the first page. Each of the three
 * page requests sends requestData a completion that holds the screen weakly. On success the
 * completion sets isAllLoaded_ at once and queues setData on the main queue. setData merges the
 * page, sets the offset to the list's length, reloads the table and ends the refresh. The first
 * load reports success and failure through a placeholder view; later pages report failure with a
 * toast.
 */
#include "user/lists/UserBaseViewController.h"

#include <utility>

#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/CommonUtil.h"
#include "kit/control/KXTableView.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "kit/view/FirstLoadView.h"
#include "kit/view/TitledListInterface.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/KVCObject.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/titles/ButtonBackSetter.h"

namespace kelvo {
namespace {

// An absent result or detail gives an empty string for the toast or placeholder.
std::string resultDetail(const std::shared_ptr<ServiceResultObject>& result) {
  return result && result->detail ? *result->detail : std::string();
}

// Only a present result with code 0 counts; the page is not read otherwise.
bool pageSucceeded(const std::shared_ptr<ServiceResultObject>& result) { return result && result->code == 0; }

// A page of nine or fewer is the last one.
bool isLastPage(const UserBaseViewController::Items& page) {
  return static_cast<std::int64_t>(page.size()) < UserBaseViewController::kPageSize;
}

// The interface file: the title bar with the back button, and under it the
// content holding the table and the empty-list tip.
NibObjects buildListInterface(const std::shared_ptr<KVCObject>& owner) {
  // The built parts are handed to the owning screen's outlets. An owner that is not a
  // UserBaseViewController gets none, but the root view is still returned.
  auto list = TitledListInterface::make(UserBaseViewController::kTitleBarHeight, 80);
  if (auto screen = std::dynamic_pointer_cast<UserBaseViewController>(owner)) {
    screen->buttonBack = list.back;
    screen->labelTitle = list.title;
    screen->viewContent = list.content;
    screen->tableViewContent = list.table;
    screen->viewTips = list.tips;
    screen->labelTips = list.tipLabel;
    screen->emptyTip = list.tipImage;
    // The back button's tap runs pushBackView on the screen.
    addScreenAction(*list.back, screen, &BaseViewController::pushBackView, UIControlEventTouchUpInside);
    screen->setView(list.root);
  }
  return {list.root};
}

}  // namespace

UserBaseViewController::UserBaseViewController(std::string nibName) : BaseViewController(std::move(nibName)) {}

UserBaseViewController::~UserBaseViewController() {
  // Clears the placeholder's delegate so it cannot call back into a screen that is going away.
  if (firstLoadView_) firstLoadView_->setDelegate(std::weak_ptr<FirstLoadViewDelegate>());
}

void UserBaseViewController::registerNib() { UINib::registerBuilder(kNibName, buildListInterface); }

void UserBaseViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Empties the list before the table gets this screen as its data source, so the first row count
  // is 0.
  initData();
  tableViewContent->setDataSource(self());
  tableViewContent->setDelegate(self());
  refreshManager_ = KXRefreshViewManager::initForPagedList(
      tableViewContent, std::weak_ptr<UserBaseViewController>(self()), &UserBaseViewController::requestNormalPageData,
      &UserBaseViewController::requestMorePageData, &UserBaseViewController::isAllLoaded);
  ButtonBackSetter::getInstance()->setButtonBack(*buttonBack, *this);
  requestFirstPageData();
}

void UserBaseViewController::initData() {
  dataOffset_ = 0;
  isAllLoaded_ = false;
  contentArray_.clear();
}

void UserBaseViewController::reloadData(FirstLoadView&) { requestFirstPageData(); }

void UserBaseViewController::setTipsState(bool hasItems) { viewTips->setHidden(hasItems); }

void UserBaseViewController::requestFirstPageData() {
  // The placeholder is made once and reused for every first-page request, including the reload
  // after a failure.
  if (!firstLoadView_) {
    firstLoadView_ = FirstLoadView::initWithLoadingText("", CommonUtil::getRealFitRectx(0, 0, 320, 504));
    firstLoadView_->setDelegate(std::weak_ptr<FirstLoadViewDelegate>(self()));
    viewContent->addSubview(firstLoadView_);
  }
  firstLoadView_->startLoading();
  // Reset before requestData so the subclass asks for the page at offset 0.
  dataOffset_ = 0;
  std::weak_ptr<UserBaseViewController> weak = self();
  requestData([weak](const std::shared_ptr<ServiceResultObject>& result, const Items& page) {
    auto me = weak.lock();
    if (!me) return;
    if (!pageSucceeded(result)) {
      me->firstLoadView_->loadFailWithDetail(resultDetail(result));
      me->refreshManager_->endRefresh();
      return;
    }
    me->setTipsState(!page.empty());
    me->firstLoadView_->loadSuccess();
    me->isAllLoaded_ = isLastPage(page);
    // The list is only changed in a later main-queue turn, and only if the screen still exists
    // then.
    dispatchMainAsync([weak, page] {
      if (auto again = weak.lock()) again->setData(page);
    });
  });
}

void UserBaseViewController::requestNormalPageData() {
  // The offset goes to 0 before the request while the old list stays until a successful reply.
  dataOffset_ = 0;
  std::weak_ptr<UserBaseViewController> weak = self();
  requestData([weak](const std::shared_ptr<ServiceResultObject>& result, const Items& page) {
    auto me = weak.lock();
    if (!me) return;
    if (!pageSucceeded(result)) {
      me->failToast(result);
      return;
    }
    me->setTipsState(!page.empty());
    me->isAllLoaded_ = isLastPage(page);
    dispatchMainAsync([weak, page] {
      auto again = weak.lock();
      if (!again) return;
      // The old list is cleared just before the merge, so the refreshed page replaces it rather
      // than being appended.
      again->contentArray_.clear();
      again->setData(page);
    });
  });
}

void UserBaseViewController::requestMorePageData() {
  std::weak_ptr<UserBaseViewController> weak = self();
  requestData([weak](const std::shared_ptr<ServiceResultObject>& result, const Items& page) {
    auto me = weak.lock();
    if (!me) return;
    if (!pageSucceeded(result)) {
      me->failToast(result);
      return;
    }
    // Paging leaves the tip alone; an empty extra page does not bring it back.
    me->isAllLoaded_ = isLastPage(page);
    dispatchMainAsync([weak, page] {
      if (auto again = weak.lock()) again->setData(page);
    });
  });
}

void UserBaseViewController::failToast(const std::shared_ptr<ServiceResultObject>& result) {
  // The toast shows the result's detail, empty if there is none, and the refresh ends so the
  // control stops spinning.
  KXToast::makeToast(resultDetail(result), 0);
  refreshManager_->endRefresh();
}

void UserBaseViewController::setData(const Items& page) {
  megerData(contentArray_, page);
  // The next page starts after the merged list: for example, 10 items then a page of 4 gives
  // offset 14, and 4 is below 10, so everything is loaded.
  dataOffset_ = static_cast<std::int64_t>(contentArray_.size());
  tableViewContent->reloadData();
  refreshManager_->endRefresh();
}

// The base sends no request, so its completion is never called.
void UserBaseViewController::requestData(PageCompletion) {}

void UserBaseViewController::megerData(Items&, const Items&) {}

void UserBaseViewController::scrollViewDidScroll(UIScrollView&) {
  // Scroll events before viewDidLoad has made the manager are dropped.
  if (refreshManager_) refreshManager_->scrollViewDidScroll();
}

void UserBaseViewController::scrollViewDidEndDragging(UIScrollView&, bool) {
  if (refreshManager_) refreshManager_->scrollViewDidEndDragging();
}

void UserBaseViewController::scrollViewWillEndDragging(UIScrollView&, CGPoint velocity, CGPoint& targetContentOffset) {
  if (refreshManager_) refreshManager_->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
}

}  // namespace kelvo
