#include "community/screen/CommunityBlockViewController.h"

#include <algorithm>

#include "account/banner/BannerCenter.h"
#include "account/banner/BaseBanner.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "community/model/CommunityArticle.h"
#include "community/screen/CommunityDetailViewController.h"
#include "community/service/CommunityGettingService.h"
#include "community/view/CommunityBannerCell.h"
#include "community/view/CommunityViewsRegistration.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/control/KXTableView.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "kit/view/FirstLoadView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "qa/subject/SubjectManager.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"

namespace kelvo {
namespace {

constexpr CGFloat kFilterBarHeight = 40;
constexpr CGFloat kFilterButtonWidth = 60;
constexpr CGFloat kFilterButtonHeight = 28;

std::string detailText(const std::shared_ptr<ServiceResultObject>& result) {
  return result && result->detail ? *result->detail : std::string();
}

// The page's row event by board; none for other boards.
const char* boardRowEvent(std::int64_t board) {
  switch (board) {
    case 1:
      return "3508";
    case 2:
      return "3511";
    case 3:
      return "3509";
    case 4:
      return "3510";
    default:
      return nullptr;
  }
}

}  // namespace

CommunityBlockViewController::CommunityBlockViewController(std::string nibName, std::int64_t blockType)
    : BaseViewController(nibName.empty() ? std::string(kName) : std::move(nibName)), blockType_(blockType) {
  banner_ = BannerCenter::defaultBannerCenter()->getSingleBannerWithLocationId(blockType_);
}

CommunityBlockViewController::~CommunityBlockViewController() {
  CommunityGettingService::getInstance()->stopGetCommunityArticles(this);
  auto center = NotificationCenter::defaultCenter();
  for (auto token : observers_) center->removeObserver(token);
  if (firstLoadView_) firstLoadView_->setDelegate(std::weak_ptr<FirstLoadViewDelegate>());
}

// The interface file: the topic table over the whole page and the filter
// button, which the study board shows in a header row above its topics, so
// that it never lies over a row's grade tag or text.
std::shared_ptr<UIView> CommunityBlockViewController::buildPageView(
    const std::shared_ptr<CommunityBlockViewController>& screen) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto root = UIView::create(CGRectMake(0, 0, bounds.size.width, bounds.size.height - 108));
  root->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));
  auto table = KXTableView::create(root->bounds());
  table->setBackgroundColor(UIColor::clearColor());
  table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  root->addSubview(table);
  auto bar = UIView::create(CGRectMake(0, 0, bounds.size.width, kFilterBarHeight));
  bar->setBackgroundColor(UIColor::whiteColor());
  auto filter = UIButton::create(CGRectMake(bounds.size.width - kFilterButtonWidth - 10,
                                            (kFilterBarHeight - kFilterButtonHeight) / 2, kFilterButtonWidth,
                                            kFilterButtonHeight));
  filter->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
  filter->setBackgroundColor(UIColor::colorWithRed(0.16, 0.5, 0.75, 1));
  filter->setTitle(std::string("筛选"), UIControlStateNormal);
  filter->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  filter->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  filter->layer()->setCornerRadius(kFilterButtonHeight / 2);
  bar->addSubview(filter);
  table->setTableHeaderView(bar);
  if (screen) {
    screen->setView(root);
    screen->contentTableView = table;
    screen->buttonFilter = filter;
    addScreenAction(*filter, screen, &CommunityBlockViewController::onButtonFilter, UIControlEventTouchUpInside);
  }
  return root;
}

void CommunityBlockViewController::showFilterButton(bool shown) {
  buttonFilter->setHidden(!shown);
  // The table holds the row while it shows; a board without the button
  // never shows it again.
  if (!shown) contentTableView->setTableHeaderView(nullptr);
}

void CommunityBlockViewController::registerClass() {
  registerCommunityViews();
  UINib::registerBuilder(kName, [](const std::shared_ptr<KVCObject>& owner) -> NibObjects {
    return {buildPageView(std::dynamic_pointer_cast<CommunityBlockViewController>(owner))};
  });
  nameScreenActions("CommunityBlockViewController",
                    screenAction("onButtonFilter:", &CommunityBlockViewController::onButtonFilter));
}

void CommunityBlockViewController::observe(const std::string& name,
                                           void (CommunityBlockViewController::*method)(const Notification&)) {
  std::weak_ptr<CommunityBlockViewController> weak = self();
  observers_.push_back(NotificationCenter::defaultCenter()->addObserver(name, nullptr, [weak, method](const Notification& n) {
    if (auto me = weak.lock()) ((*me).*method)(n);
  }));
}

void CommunityBlockViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  contentTableView->setDataSource(self());
  contentTableView->setDelegate(self());
  initDataWithType();
  observe(CommunityDetailViewController::kDeletedNotification,
          &CommunityBlockViewController::handleDidDeleteArticleNotification);
}

void CommunityBlockViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (contentTableView && !articles_.empty()) contentTableView->reloadData();
}

void CommunityBlockViewController::viewDidAppear(bool animated) { BaseViewController::viewDidAppear(animated); }

void CommunityBlockViewController::didReceiveMemoryWarning() { BaseViewController::didReceiveMemoryWarning(); }

void CommunityBlockViewController::initDataWithType() {
  isDataAllLoaded_ = false;
  offset_ = 0;
  articles_.clear();
  if (blockType_ == kStudyBlock) {
    gradeId_ = SubjectManager::sharedManager()->getCommunitySelectedIndex();
    showFilterButton(true);
    if (!studyObserved_) {
      studyObserved_ = true;
      observe(kSelectGrade, &CommunityBlockViewController::onSelectGrade);
      observe(kSelectCancel, &CommunityBlockViewController::onSelectCancel);
    }
  } else {
    gradeId_ = -1;
    showFilterButton(false);
  }
}

void CommunityBlockViewController::loadFirstPageData() {
  if (!isFirstLoad_) return;
  isFirstLoad_ = false;
  autoRefresh();
}

void CommunityBlockViewController::reloadData(FirstLoadView&) { requestFirstPageArticles(); }

void CommunityBlockViewController::autoRefresh() {
  if (controllerState_ == kNotLoaded) {
    requestFirstPageArticles();
  } else if (controllerState_ == kIdle && refreshManager_) {
    refreshManager_->beginRefresh();
  }
}

void CommunityBlockViewController::requestFirstPageArticles() {
  if (!firstLoadView_) {
    firstLoadView_ = FirstLoadView::initWithLoadingText("", CGRectMake(0, 0, view()->frame().size.width, view()->frame().size.height));
    firstLoadView_->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));
    firstLoadView_->setOpaque(true);
    firstLoadView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    firstLoadView_->setDelegate(std::weak_ptr<CommunityBlockViewController>(self()));
    view()->addSubview(firstLoadView_);
  }
  firstLoadView_->startLoading();
  controllerState_ = kFirstLoading;
  std::weak_ptr<CommunityBlockViewController> weak = self();
  requestData([weak](const std::shared_ptr<ServiceResultObject>& result, const Articles& received) {
    auto me = weak.lock();
    if (!me) return;
    if (!result || result->code != 0) {
      me->controllerState_ = kNotLoaded;
      me->firstLoadView_->loadFailWithDetail(detailText(result));
      if (me->refreshManager_) me->refreshManager_->endRefresh();
      return;
    }
    me->isDataAllLoaded_ = static_cast<std::int64_t>(received.size()) < kPageSize;
    me->controllerState_ = kIdle;
    me->firstLoadView_->loadSuccess();
    me->offset_ = static_cast<std::int64_t>(received.size());
    dispatchMainAsync([weak, received] {
      auto again = weak.lock();
      if (!again) return;
      again->addSubviews();
      again->finishLoad(received, false);
    });
  });
}

void CommunityBlockViewController::addSubviews() {
  refreshManager_ = KXRefreshViewManager::initWithScrollView(contentTableView, KXRefreshViewManager::kStyleBoth);
  std::weak_ptr<CommunityBlockViewController> weak = self();
  refreshManager_->setHeaderBeginBlock([weak](KXRefreshViewManager&) {
    auto me = weak.lock();
    if (!me || me->controllerState_ != kIdle) return;
    me->requestArticles();
    me->banner_ = BannerCenter::defaultBannerCenter()->getSingleBannerWithLocationId(me->blockType_);
  });
  refreshManager_->setFooterBeginBlock([weak](KXRefreshViewManager&) {
    auto me = weak.lock();
    if (me && me->controllerState_ == kIdle) me->requestMoreArticles();
  });
  refreshManager_->setIsAllLoadedBlock([weak](KXRefreshViewManager&) {
    auto me = weak.lock();
    return me && me->isDataAllLoaded_;
  });
}

void CommunityBlockViewController::finishLoad(const Articles& received, bool replace) {
  if (replace) articles_.clear();
  mergeArticles(articles_, received);
  contentTableView->reloadData();
  if (refreshManager_) refreshManager_->endRefresh();
  setTips();
}

void CommunityBlockViewController::requestArticles() {
  controllerState_ = kRefreshing;
  offset_ = 0;
  std::weak_ptr<CommunityBlockViewController> weak = self();
  requestData([weak](const std::shared_ptr<ServiceResultObject>& result, const Articles& received) {
    auto me = weak.lock();
    if (!me) return;
    me->controllerState_ = kIdle;
    if (!result || result->code != 0) {
      KXToast::makeToast(detailText(result), 0);
      if (me->refreshManager_) me->refreshManager_->endRefresh();
      return;
    }
    me->isDataAllLoaded_ = static_cast<std::int64_t>(received.size()) < kPageSize;
    me->offset_ = static_cast<std::int64_t>(received.size());
    dispatchMainAsync([weak, received] {
      if (auto again = weak.lock()) again->finishLoad(received, true);
    });
  });
}

void CommunityBlockViewController::requestMoreArticles() {
  controllerState_ = kLoadingMore;
  std::weak_ptr<CommunityBlockViewController> weak = self();
  requestData([weak](const std::shared_ptr<ServiceResultObject>& result, const Articles& received) {
    auto me = weak.lock();
    if (!me) return;
    me->controllerState_ = kIdle;
    if (!result || result->code != 0) {
      if (me->refreshManager_) me->refreshManager_->endRefresh();
      KXToast::makeToast(detailText(result), 0);
      return;
    }
    me->isDataAllLoaded_ = static_cast<std::int64_t>(received.size()) < kPageSize;
    me->offset_ += static_cast<std::int64_t>(received.size());
    dispatchMainAsync([weak, received] {
      if (auto again = weak.lock()) again->finishLoad(received, false);
    });
  });
}

void CommunityBlockViewController::requestData(RequestCompletion completion) {
  CommunityGettingService::getInstance()->startGetCommunityArticles(
      blockType_, gradeId_, offset_, kPageSize, std::shared_ptr<void>(self(), this),
      [completion](const std::shared_ptr<ServiceResultObject>& result, const Articles& received) {
        if (result) KXUMSAgent::getInstance()->logRequestIfFail(kRequestFailEvent, result->code);
        completion(result, received);
      });
}

void CommunityBlockViewController::mergeArticles(Articles& list, const Articles& from) {
  for (const auto& article : from) {
    if (!article) continue;
    const bool known = std::any_of(list.begin(), list.end(), [&](const std::shared_ptr<CommunityArticle>& held) {
      return held->articleID() == article->articleID();
    });
    if (!known) list.push_back(article);
  }
}

void CommunityBlockViewController::handleDidDeleteArticleNotification(const Notification& notification) {
  auto deleted = notification.userInfoObject<CommunityArticle>(CommunityDetailViewController::kDeletedArticleKey);
  if (!deleted) return;
  const auto found = std::find(articles_.begin(), articles_.end(), deleted);
  if (found == articles_.end()) return;
  articles_.erase(found);
  contentTableView->reloadData();
}

void CommunityBlockViewController::onSelectGrade(const Notification& notification) {
  if (const auto* index = std::any_cast<std::int64_t>(&notification.object)) selectGrade(*index);
}

void CommunityBlockViewController::onSelectCancel(const Notification&) { cancelSelect(); }

void CommunityBlockViewController::selectGrade(std::int64_t gradeIndex) {
  view()->setUserInteractionEnabled(true);
  gradeId_ = gradeIndex;
  autoRefresh();
}

void CommunityBlockViewController::cancelSelect() { view()->setUserInteractionEnabled(true); }

void CommunityBlockViewController::onButtonFilter(UIControl&) {
  if (controllerState_ != kIdle) return;
  view()->setUserInteractionEnabled(false);
  NotificationCenter::defaultCenter()->post(kShowFilter);
}

bool CommunityBlockViewController::showsBanner() const { return banner_ && banner_->isNeedShow; }

std::shared_ptr<CommunityArticle> CommunityBlockViewController::articleAtRow(std::int64_t row) const {
  const std::int64_t index = row - (showsBanner() ? 1 : 0);
  if (index < 0 || index >= static_cast<std::int64_t>(articles_.size())) return nullptr;
  return articles_[static_cast<std::size_t>(index)];
}

std::int64_t CommunityBlockViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(articles_.size()) + (showsBanner() ? 1 : 0);
}

CGFloat CommunityBlockViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (showsBanner() && indexPath.row == 0) return CommunityBannerCell::getCellHeight(*banner_);
  auto article = articleAtRow(indexPath.row);
  return article ? CommunityListCell::getCellContentHeight(*article) : 0;
}

std::shared_ptr<CommunityListCell> CommunityBlockViewController::topicRow(
    UITableView& tableView, const std::shared_ptr<CommunityArticle>& article) {
  auto cell = std::dynamic_pointer_cast<CommunityListCell>(
      tableView.dequeueReusableCellWithIdentifier(topicRowReuseIdentifier()));
  if (!cell) {
    for (const auto& object : loadNibNamed(topicRowNibName(), self())) {
      if ((cell = std::dynamic_pointer_cast<CommunityListCell>(object))) break;
    }
  }
  cell->setCellContent(article);
  cell->setDelegate(self());
  return cell;
}

std::shared_ptr<UITableViewCell> CommunityBlockViewController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  if (showsBanner() && indexPath.row == 0) {
    auto row = std::dynamic_pointer_cast<CommunityBannerCell>(loadNibNamed(CommunityBannerCell::kName, nullptr).at(0));
    row->setCellContent(banner_, contentTableView);
    return row;
  }
  return topicRow(tableView, articleAtRow(indexPath.row));
}

void CommunityBlockViewController::reportSelection(const std::shared_ptr<CommunityArticle>& article,
                                                   const char* eventId, bool isFriend) {
  if (eventId) KXUMSAgent::getInstance()->logEvent(eventId, eventId);
  Notification note;
  note.name = kArticleSelected;
  note.object = article;
  note.userInfoPtr = std::make_shared<const Value>(Value{{kIsFriendKey, isFriend ? 1 : 0}});
  NotificationCenter::defaultCenter()->post(note);
}

void CommunityBlockViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath) {
  auto article = articleAtRow(indexPath.row);
  if (!article) return;
  reportSelection(article, boardRowEvent(blockType_), false);
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void CommunityBlockViewController::scrollViewDidScroll(UIScrollView&) {
  if (refreshManager_) refreshManager_->scrollViewDidScroll();
}

void CommunityBlockViewController::scrollViewDidEndDragging(UIScrollView&, bool) {
  if (refreshManager_) refreshManager_->scrollViewDidEndDragging();
}

void CommunityBlockViewController::scrollViewWillEndDragging(UIScrollView&, CGPoint velocity,
                                                             CGPoint& targetContentOffset) {
  if (refreshManager_) refreshManager_->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
}

void CommunityBlockViewController::communityListCellDidTouchUser(CommunityListCell& cell) {
  std::optional<NSIndexPath> path;
  for (const auto& shown : contentTableView->visibleCells()) {
    if (shown.get() == &cell) path = contentTableView->indexPathForCell(shown);
  }
  if (!path) return;
  auto article = articleAtRow(path->row);
  if (!article) return;
  Notification note;
  note.name = kTouchHead;
  note.object = article;
  NotificationCenter::defaultCenter()->post(note);
}

void CommunityBlockViewController::communityListCellDidTouchImage(CommunityListCell& cell) {
  Notification note;
  note.name = kTouchImage;
  note.object = cell.imageViewContent;
  NotificationCenter::defaultCenter()->post(note);
}

void CommunityBlockViewController::communityListCellDidLongPress(CommunityListCell& cell) {
  const auto& article = cell.article();
  if (!article || !article->user() || !UserCenter::myUserCenter()->isMyself(*article->user())) return;
  auto anchor = moreMenuAnchorView();
  if (!anchor) return;
  moreMenuHandler_ = CommunityListMoreMenuHandler::handlerWithArticle(article, anchor);
  moreMenuHandler_->setDelegate(self());
  moreMenuHandler_->show();
}

std::shared_ptr<UIView> CommunityBlockViewController::moreMenuAnchorView() const {
  auto container = containerController_.lock();
  auto host = container ? container->parentViewController() : nullptr;
  return host ? host->view() : nullptr;
}

void CommunityBlockViewController::communityListMoreMenuHandlerDidDeleteCommunityArticle(
    CommunityListMoreMenuHandler&, const std::shared_ptr<CommunityArticle>& article) {
  const auto found = std::find(articles_.begin(), articles_.end(), article);
  if (found != articles_.end()) articles_.erase(found);
  offset_ -= 1;
  contentTableView->reloadData();
}

void CommunityBlockViewController::communityListMoreMenuHandlerDidFinish(CommunityListMoreMenuHandler&) {}

}  // namespace kelvo
