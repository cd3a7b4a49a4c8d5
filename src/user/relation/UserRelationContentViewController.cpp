#include "user/relation/UserRelationContentViewController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "account/model/User.h"
#include "account/model/UserRelation.h"
#include "account/relation/UserRelationService.h"
#include "account/session/UserCenter.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/control/KXTableView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "kit/view/FirstLoadView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenTable.h"
#include "user/relation/MyRelationViewController.h"

namespace kelvo {
namespace {

std::string relationFailureDetail(const std::shared_ptr<ServiceResultObject>& result) {
  return result && result->detail ? *result->detail : std::string();
}

// Only code 0 is a success for the relation service.
bool relationSucceeded(const std::shared_ptr<ServiceResultObject>& result) { return result && result->code == 0; }

const char* relationTipFor(std::int64_t ownerType, std::int64_t relationType) {
  if (ownerType == UserRelationContentViewController::kOwnRelations) {
    return relationType == UserRelationContentViewController::kFollowers
               ? "暂时没有人关注你，认真答题就能赢得别人的关注哦。"
               : "关注你感兴趣的人，可以快速查看他最近的动态哦。";
  }
  return relationType == UserRelationContentViewController::kFollowers ? "还没有人关注过TA哦" : "TA没有关注过其他人哦";
}

// The page: the table filling it and the tip over it.
NibObjects buildRelationPage(const std::shared_ptr<KVCObject>& owner) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat w = bounds.size.width;
  auto root = UIView::create(bounds);
  root->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));
  auto table = KXTableView::create(root->bounds());
  table->setBackgroundColor(UIColor::clearColor());
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  root->addSubview(table);
  auto tips = UIView::create(CGRectMake(0, 80, w, 60));
  tips->setHidden(true);
  root->addSubview(tips);
  auto label = UILabel::create(CGRectMake(30, 0, w - 60, 60));
  label->setTextAlignment(NSTextAlignment::Center);
  label->setNumberOfLines(3);
  label->setFont(UIFont::systemFontOfSize(14));
  label->setTextColor(UIColor::grayColor());
  tips->addSubview(label);
  if (auto page = std::dynamic_pointer_cast<UserRelationContentViewController>(owner)) {
    page->contentTableView = table;
    page->viewTips = tips;
    page->labelTips = label;
    page->setView(root);
  }
  return {root};
}

}  // namespace

UserRelationContentViewController::UserRelationContentViewController() : UIViewController(kName) {}

UserRelationContentViewController::~UserRelationContentViewController() {
  if (firstLoadView_) firstLoadView_->setDelegate(std::weak_ptr<FirstLoadViewDelegate>());
  if (auto panel = loadingView_.lock()) panel->dismiss();
}

void UserRelationContentViewController::registerNib() {
  UINib::registerBuilder(kName, buildRelationPage);
  MyRelationCell::registerNib();
}

void UserRelationContentViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  datas_.clear();
  selectUser_ = nullptr;
  labelTips->setText(relationTipFor(relationOwnerType_, relationType_));
  contentTableView->setDataSource(self());
  contentTableView->setDelegate(self());
}

void UserRelationContentViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  if (refreshManager_) return;
  refreshManager_ = KXRefreshViewManager::initWithScrollView(contentTableView, KXRefreshViewManager::kStyleBoth);
  std::weak_ptr<UserRelationContentViewController> weak = self();
  refreshManager_->setHeaderBeginBlock([weak](KXRefreshViewManager&) {
    if (auto me = weak.lock()) me->requestNormalPageData();
  });
  refreshManager_->setFooterBeginBlock([weak](KXRefreshViewManager&) {
    if (auto me = weak.lock()) me->requestMoreData();
  });
  refreshManager_->setIsAllLoadedBlock([weak](KXRefreshViewManager&) {
    auto me = weak.lock();
    return me && me->isAllLoaded_;
  });
}

void UserRelationContentViewController::startLoad() {
  if (firstLoadView_) return;
  const CGSize size = view()->frame().size;
  firstLoadView_ = FirstLoadView::initWithLoadingText("", CGRectMake(0, 0, size.width, size.height));
  firstLoadView_->setDelegate(std::weak_ptr<FirstLoadViewDelegate>(self()));
  view()->addSubview(firstLoadView_);
  requestFirstPageData();
}

void UserRelationContentViewController::reloadData(FirstLoadView&) { requestFirstPageData(); }

void UserRelationContentViewController::showTips(bool show) { viewTips->setHidden(!show); }

void UserRelationContentViewController::requestData(PageBlock block) {
  auto service = UserRelationService::getInstance();
  const std::optional<std::string> ownerId =
      relationOwner_ ? std::optional<std::string>(relationOwner_->userId) : std::nullopt;
  std::weak_ptr<UserRelationContentViewController> weak = self();
  const std::uint64_t generation = listGeneration_;
  auto done = [weak, generation, block = std::move(block)](const UserRelationService::Users& users,
                                                           const std::shared_ptr<ServiceResultObject>& result) {
    auto me = weak.lock();
    if (!me) return;
    if (generation != me->listGeneration_) {
      if (me->refreshManager_) me->refreshManager_->endRefresh();
      return;
    }
    block(users, result);
  };
  if (relationType_ == kFollowers) {
    service->startGetMyFans(ownerId, dataOffset_, kPageSize, self(), std::move(done));
  } else {
    service->startGetMyFollowing(ownerId, dataOffset_, kPageSize, self(), std::move(done));
  }
}

void UserRelationContentViewController::requestFirstPageData() {
  firstLoadView_->startLoading();
  dataOffset_ = 0;
  ++listGeneration_;
  requestData([this](const Users& users, const std::shared_ptr<ServiceResultObject>& result) {
    if (!relationSucceeded(result)) {
      firstLoadView_->loadFailWithDetail(relationFailureDetail(result));
      if (refreshManager_) refreshManager_->endRefresh();
      return;
    }
    isAllLoaded_ = false;
    firstLoadView_->loadSuccess();
    if (users.empty()) {
      showTips(true);
      return;
    }
    showTips(false);
    isAllLoaded_ = static_cast<std::int64_t>(users.size()) < kPageSize;
    showPageLater(users, false);
  });
}

void UserRelationContentViewController::requestNormalPageData() {
  dataOffset_ = 0;
  ++listGeneration_;
  requestData([this](const Users& users, const std::shared_ptr<ServiceResultObject>& result) {
    if (!relationSucceeded(result)) {
      KXToast::makeToast(relationFailureDetail(result), 0);
      if (refreshManager_) refreshManager_->endRefresh();
      return;
    }
    isAllLoaded_ = false;
    if (users.empty()) {
      showTips(true);
    } else {
      showTips(false);
      isAllLoaded_ = static_cast<std::int64_t>(users.size()) < kPageSize;
    }
    showPageLater(users, true);
  });
}

void UserRelationContentViewController::requestMoreData() {
  requestData([this](const Users& users, const std::shared_ptr<ServiceResultObject>& result) {
    if (!relationSucceeded(result)) {
      KXToast::makeToast(relationFailureDetail(result), 0);
      if (refreshManager_) refreshManager_->endRefresh();
      return;
    }
    isAllLoaded_ = static_cast<std::int64_t>(users.size()) < kPageSize;
    showPageLater(users, false);
  });
}

void UserRelationContentViewController::showPageLater(const Users& users, bool replacing) {
  std::weak_ptr<UserRelationContentViewController> weak = self();
  dispatchMainAsync([weak, users, replacing] {
    auto me = weak.lock();
    if (!me) return;
    if (replacing) me->datas_.clear();
    me->datas_.insert(me->datas_.end(), users.begin(), users.end());
    me->dataOffset_ = static_cast<std::int64_t>(me->datas_.size());
    me->contentTableView->reloadData();
    if (me->refreshManager_) me->refreshManager_->endRefresh();
  });
}

std::int64_t UserRelationContentViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(datas_.size());
}

CGFloat UserRelationContentViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return MyRelationCell::kHeight;
}

std::shared_ptr<UITableViewCell> UserRelationContentViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell =
      std::dynamic_pointer_cast<MyRelationCell>(tableView.dequeueReusableCellWithIdentifier(MyRelationCell::kReuseIdentifier));
  if (!cell) {
    for (const auto& object : loadNibNamed(MyRelationCell::kName, self())) {
      if (auto row = std::dynamic_pointer_cast<MyRelationCell>(object)) cell = row;
    }
  }
  if (!cell) return nullptr;
  cell->setDelegate(self());
  const auto row = static_cast<std::size_t>(indexPath.row);
  cell->setCellData(row < datas_.size() ? datas_[row] : nullptr, relationType_ == kFollowing, isShowFollowElement_);
  return cell;
}

void UserRelationContentViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                         const NSIndexPath& indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row < datas_.size()) openProfile(datas_[row]);
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void UserRelationContentViewController::myRelationCellapHead(MyRelationCell& cell) {
  auto user = cell.user();
  if (!user || UserCenter::myUserCenter()->isMyself(*user)) {
    selectUser_ = nullptr;
    return;
  }
  openProfile(user);
}

void UserRelationContentViewController::openProfile(const std::shared_ptr<User>& user) {
  selectUser_ = user;
  auto owner = ownerViewController_.lock();
  auto navigation = owner ? owner->navigationController() : nullptr;
  auto profile = ScreenTable::create("OtherUserViewController", "initWithOtherUser:",
                                     {std::static_pointer_cast<KVCObject>(user)});
  if (navigation && profile) navigation->pushViewController(profile, true);
}

void UserRelationContentViewController::cancelFollowOther(MyRelationCell& cell) {
  auto user = cell.user();
  if (!user) return;
  std::weak_ptr<UserRelationContentViewController> weak = self();
  KXAlertView::initWithTitle("真的要取消关注" + user->username() + "吗？", "", "取消", "确定",
                             [weak, user](std::int64_t index) {
                               if (auto me = weak.lock(); me && index == 1) me->deFriendOther(user);
                             })
      ->show();
}

void UserRelationContentViewController::deFriendOther(const std::shared_ptr<User>& user) {
  auto panel = KXLoadingView::initWithTitle("");
  panel->show();
  loadingView_ = panel;
  std::weak_ptr<UserRelationContentViewController> weak = self();
  UserRelationService::getInstance()->startDefriendUser(
      user, self(), [weak, user](const std::shared_ptr<ServiceResultObject>& result) {
        auto me = weak.lock();
        if (!me) return;
        if (auto shown = std::exchange(me->loadingView_, {}).lock()) shown->dismiss();
        if (!relationSucceeded(result)) {
          KXToast::makeToast(relationFailureDetail(result), 0);
          return;
        }
        const auto found = std::find(me->datas_.begin(), me->datas_.end(), user);
        if (found == me->datas_.end()) return;
        me->datas_.erase(found);
        --me->dataOffset_;
        me->contentTableView->reloadData();
      });
}

void UserRelationContentViewController::dismissOtherUserViewController() {
  auto user = std::exchange(selectUser_, nullptr);
  if (!user) return;
  if (relationType_ == kFollowing && user->relation && !user->relation->isFollowing) {
    const auto found = std::find(datas_.begin(), datas_.end(), user);
    if (found != datas_.end()) {
      datas_.erase(found);
      // The next page starts one earlier, as after an unfollow from the row.
      --dataOffset_;
    }
  }
  contentTableView->reloadData();
}

void UserRelationContentViewController::scrollViewDidScroll(UIScrollView&) {
  if (refreshManager_) refreshManager_->scrollViewDidScroll();
}

void UserRelationContentViewController::scrollViewDidEndDragging(UIScrollView&, bool) {
  if (refreshManager_) refreshManager_->scrollViewDidEndDragging();
}

void UserRelationContentViewController::scrollViewWillEndDragging(UIScrollView&, CGPoint velocity,
                                                                  CGPoint& targetContentOffset) {
  if (refreshManager_) refreshManager_->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
}

}  // namespace kelvo
