/*
 * Builds one page of the my-community screen in code and serves it. The builder reuses the base
 * topic page and lays a hidden empty-tip overlay over it, then wires that overlay into the page's
 * outlets. requestData fetches either the user's own threads or the threads they replied to,
 * depending on isMine_. The destructor cancels both kinds of fetch under the same key that
 * requestData passes. Rows, taps, the more menu and deletions all go through the base, with the
 * changes here. The more button shows only on own threads, and a long press on a reply gives a
 * toast instead of the menu. A thread or a picture opens on the owner screen, and the tip is
 * refreshed after every removal.
 */
#include "user/community/UserCommunityContentViewController.h"

#include "analytics/KXUMSAgent.h"
#include "community/model/CommunityArticle.h"
#include "community/screen/CommunityDetailViewController.h"
#include "community/service/CommunityGettingService.h"
#include "kit/control/KXTableView.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXToast.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "user/community/UserArticleCell.h"
#include "user/lists/UserListRows.h"

namespace kelvo {
namespace {

// Any board id: the page asks no board, shows no banner and no filter.
constexpr std::int64_t kNoBoard = 0;

// The interface file: the topic page with the empty tip over it.
NibObjects buildUserCommunityPage(const std::shared_ptr<KVCObject>& owner) {
  // When the owner is not this class the cast gives null, and the outlets below stay unset.
  auto screen = std::dynamic_pointer_cast<UserCommunityContentViewController>(owner);
  auto root = CommunityBlockViewController::buildPageView(screen);
  const CGFloat w = root->bounds().size.width;
  // The tip covers the whole page and resizes with it; it stays hidden until setTips finds the
  // list empty.
  auto tips = UIView::create(root->bounds());
  tips->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  tips->setHidden(true);
  auto label = UILabel::create(CGRectMake(20, 120, w - 40, 40));
  label->setTextAlignment(NSTextAlignment::Center);
  label->setTextColor(UIColor::darkGrayColor());
  label->setFont(UIFont::systemFontOfSize(15));
  label->setNumberOfLines(0);
  tips->addSubview(label);
  root->addSubview(tips);
  // Without an owner the page view is still returned, just without its outlets.
  if (screen) {
    screen->viewTips = tips;
    screen->labelTips = label;
  }
  return {root};
}

}  // namespace

// An empty nib name falls back to kName, so the builder registered below is used.
UserCommunityContentViewController::UserCommunityContentViewController(std::string nibName, bool isMine)
    : CommunityBlockViewController(nibName.empty() ? std::string(kName) : std::move(nibName), kNoBoard),
      isMine_(isMine) {}

UserCommunityContentViewController::~UserCommunityContentViewController() {
  auto service = CommunityGettingService::getInstance();
  // The key is the base subobject's address, the same pointer requestData hands the service, so
  // these calls match the requests it started.
  const void* object = static_cast<CommunityBlockViewController*>(this);
  // Both kinds are stopped, whichever one isMine_ made the page start.
  service->stopGetUserArticles(object);
  service->stopGetUserReplyArticles(object);
}

void UserCommunityContentViewController::registerClass() {
  UINib::registerBuilder(kName, buildUserCommunityPage);
  // Registering the page also registers the row's builder, which topicRowNibName names.
  UserArticleCell::registerNib();
}

const char* UserCommunityContentViewController::topicRowNibName() const { return UserArticleCell::kName; }

const char* UserCommunityContentViewController::topicRowReuseIdentifier() const {
  return UserArticleCell::kReuseIdentifier;
}

std::shared_ptr<UIView> UserCommunityContentViewController::moreMenuAnchorView() const {
  auto container = containerController();
  // With no container yet there is no anchor, and the anchor is null.
  return container ? container->view() : nullptr;
}

void UserCommunityContentViewController::viewDidLoad() {
  CommunityBlockViewController::viewDidLoad();
  // labelTips comes from the builder; the tip text is picked by page kind.
  labelTips->setText(std::string(isMine_ ? kMineTip : kRepliedTip));
}

void UserCommunityContentViewController::requestData(RequestCompletion completion) {
  auto service = CommunityGettingService::getInstance();
  // Aliasing constructor: it shares ownership of self() but points at the base subobject, giving
  // the same address the destructor stops.
  const std::shared_ptr<void> object(self(), static_cast<CommunityBlockViewController*>(this));
  // The result and the received articles reach the base's completion unchanged.
  auto block = [completion](const std::shared_ptr<ServiceResultObject>& result, const Articles& received) {
    completion(result, received);
  };
  if (isMine_) {
    // Paging comes from the base's offset(), kPageSize threads per request.
    service->startGetUserArticles(offset(), kPageSize, object, block);
  } else {
    service->startGetUserReplyArticles(offset(), kPageSize, object, block);
  }
}

void UserCommunityContentViewController::setTips() { viewTips->setHidden(!articles().empty()); }

std::shared_ptr<UITableViewCell> UserCommunityContentViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto row = topicRow(tableView, articleAtRow(indexPath.row));
  // The more button shows only on the own-threads page; a row of another class is left as is.
  if (auto mine = std::dynamic_pointer_cast<UserArticleCell>(row)) mine->buttonMore->setHidden(!isMine_);
  return row;
}

void UserCommunityContentViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath) {
  auto article = articleAtRow(indexPath.row);
  // A row with no article does nothing, not even the deselect.
  if (!article) return;
  const char* event = isMine_ ? kMineRowEvent : kRepliedRowEvent;
  // The event id is logged as both name and label.
  KXUMSAgent::getInstance()->logEvent(event, event);
  auto owner = ownerViewController();
  // With no owner or no navigation controller nothing is pushed, but the row is still deselected.
  if (auto navigation = owner ? owner->navigationController() : nullptr) {
    auto detail = std::make_shared<CommunityDetailViewController>();
    detail->setArticle(article);
    navigation->pushViewController(detail, true);
  }
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void UserCommunityContentViewController::communityListCellDidTouchImage(CommunityListCell& cell) {
  user_list_rows::showPicturePreview(cell.imageViewContent, ownerViewController());
}

void UserCommunityContentViewController::communityListCellDidLongPress(CommunityListCell& cell) {
  // Replies cannot be deleted here, so this page shows the toast and never the menu.
  if (!isMine_) {
    KXToast::makeToast(kNoReplyDeleteToast, 0);
    return;
  }
  CommunityBlockViewController::communityListCellDidLongPress(cell);
}

void UserCommunityContentViewController::handleDidDeleteArticleNotification(const Notification& notification) {
  CommunityBlockViewController::handleDidDeleteArticleNotification(notification);
  // The base removes the row first, so the tip sees the shortened list.
  setTips();
}

void UserCommunityContentViewController::communityListMoreMenuHandlerDidDeleteCommunityArticle(
    CommunityListMoreMenuHandler& handler, const std::shared_ptr<CommunityArticle>& article) {
  CommunityBlockViewController::communityListMoreMenuHandlerDidDeleteCommunityArticle(handler, article);
  // The same check as after a notification, for a deletion made through the menu.
  setTips();
}

}  // namespace kelvo
