#include "user/collections/MyCollectionsBaseViewController.h"

#include "foundation/service/ServiceResultObject.h"
#include "kit/control/KXTableView.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "kit/view/FirstLoadView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/Question.h"
#include "qa/model/SystemQuestion.h"
#include "qa/service/CollectQuestionService.h"

namespace kelvo {
namespace {

std::optional<std::string> collectionIdOf(const KVCObject& item) {
  if (const auto* question = dynamic_cast<const Question*>(&item)) return question->questionId;
  if (const auto* bank = dynamic_cast<const SystemQuestion*>(&item)) return bank->questionId;
  return std::nullopt;
}

bool isShortPage(const MyCollectionsBaseViewController::Items& page) {
  return static_cast<std::int64_t>(page.size()) < MyCollectionsBaseViewController::kPageSize;
}

UIColor pageBackground() { return UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1); }

}  // namespace

MyCollectionsBaseViewController::MyCollectionsBaseViewController(std::string nibName)
    : UIViewController(std::move(nibName)) {}

MyCollectionsBaseViewController::~MyCollectionsBaseViewController() {
  if (firstLoadView_) firstLoadView_->setDelegate(std::weak_ptr<FirstLoadViewDelegate>());
}

void MyCollectionsBaseViewController::registerPageNib(const std::string& nibName) {
  UINib::registerBuilder(nibName, [](const std::shared_ptr<KVCObject>& owner) -> NibObjects {
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    auto root = UIView::create(CGRectMake(0, 0, bounds.size.width, bounds.size.height - 108));
    root->setBackgroundColor(pageBackground());
    auto table = KXTableView::create(root->bounds());
    table->setBackgroundColor(UIColor::clearColor());
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(table);
    auto tips = UIView::create(CGRectMake(0, 80, bounds.size.width, 120));
    tips->setHidden(true);
    root->addSubview(tips);
    auto image = UIImageView::create(CGRectMake((bounds.size.width - 60) / 2, 0, 60, 60));
    image->setImage(UIImage::imageNamed("image_answer_num_bg"));
    tips->addSubview(image);
    auto label = UILabel::create(CGRectMake(20, 70, bounds.size.width - 40, 40));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(2);
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(UIColor::grayColor());
    tips->addSubview(label);
    if (auto page = std::dynamic_pointer_cast<MyCollectionsBaseViewController>(owner)) {
      page->collectionTableView = table;
      page->viewNoCollectionTips = tips;
      page->labelTips = label;
      page->emptyTipImage = image;
      page->setView(root);
    }
    return {root};
  });
}

void MyCollectionsBaseViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  isDataAllLoaded_ = false;
  offset_ = 0;
  collections_.clear();
  collectionTableView->setDataSource(self());
  collectionTableView->setDelegate(self());
}

void MyCollectionsBaseViewController::loadFirstPageData() {
  if (!isFirstLoad_) return;
  isFirstLoad_ = false;
  autoRefresh();
}

void MyCollectionsBaseViewController::autoRefresh() {
  if (controllerState_ == kNotLoaded) {
    requestFirstPageCollections();
  } else if (controllerState_ == kReady && refreshManager_) {
    refreshManager_->beginRefresh();
  }
}

void MyCollectionsBaseViewController::reloadData(FirstLoadView&) { requestFirstPageCollections(); }

void MyCollectionsBaseViewController::requestFirstPageCollections() {
  if (!firstLoadView_) {
    const CGSize size = view()->frame().size;
    firstLoadView_ = FirstLoadView::initWithLoadingText("", CGRectMake(0, 0, size.width, size.height));
    firstLoadView_->setBackgroundColor(pageBackground());
    firstLoadView_->setDelegate(std::weak_ptr<FirstLoadViewDelegate>(self()));
    view()->addSubview(firstLoadView_);
  }
  firstLoadView_->startLoading();
  controllerState_ = kFirstLoading;
  std::weak_ptr<MyCollectionsBaseViewController> weak = self();
  requestData([weak](const std::shared_ptr<ServiceResultObject>& result, const Items& page) {
    auto me = weak.lock();
    if (!me) return;
    if (!result || result->code != 0) {
      me->controllerState_ = kNotLoaded;
      me->firstLoadView_->loadFailWithDetail(result && result->detail ? *result->detail : std::string());
      return;
    }
    me->isDataAllLoaded_ = isShortPage(page);
    me->controllerState_ = kReady;
    me->firstLoadView_->loadSuccess();
    me->offset_ = static_cast<std::int64_t>(page.size());
    dispatchMainAsync([weak, page] {
      auto again = weak.lock();
      if (!again) return;
      again->addSubviews();
      again->finishLoad(page, false);
    });
  });
}

void MyCollectionsBaseViewController::requestCollections() {
  controllerState_ = kRefreshing;
  offset_ = 0;
  std::weak_ptr<MyCollectionsBaseViewController> weak = self();
  requestData([weak](const std::shared_ptr<ServiceResultObject>& result, const Items& page) {
    auto me = weak.lock();
    if (!me) return;
    me->controllerState_ = kReady;
    if (!result || result->code != 0) return me->failLoad(result);
    me->isDataAllLoaded_ = isShortPage(page);
    me->offset_ = static_cast<std::int64_t>(page.size());
    dispatchMainAsync([weak, page] {
      if (auto again = weak.lock()) again->finishLoad(page, true);
    });
  });
}

void MyCollectionsBaseViewController::requestMoreCollections() {
  controllerState_ = kLoadingMore;
  std::weak_ptr<MyCollectionsBaseViewController> weak = self();
  requestData([weak](const std::shared_ptr<ServiceResultObject>& result, const Items& page) {
    auto me = weak.lock();
    if (!me) return;
    me->controllerState_ = kReady;
    if (!result || result->code != 0) return me->failLoad(result);
    me->isDataAllLoaded_ = isShortPage(page);
    // The whole page counts, the items the merge skips included.
    me->offset_ += static_cast<std::int64_t>(page.size());
    dispatchMainAsync([weak, page] {
      if (auto again = weak.lock()) again->finishLoad(page, false);
    });
  });
}

void MyCollectionsBaseViewController::failLoad(const std::shared_ptr<ServiceResultObject>& result) {
  if (refreshManager_) refreshManager_->endRefresh();
  KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
}

void MyCollectionsBaseViewController::addSubviews() {
  refreshManager_ = KXRefreshViewManager::initWithScrollView(collectionTableView, KXRefreshViewManager::kStyleBoth);
  std::weak_ptr<MyCollectionsBaseViewController> weak = self();
  refreshManager_->setHeaderBeginBlock([weak](KXRefreshViewManager&) {
    auto me = weak.lock();
    if (me && me->controllerState_ == kReady) me->requestCollections();
  });
  refreshManager_->setFooterBeginBlock([weak](KXRefreshViewManager&) {
    auto me = weak.lock();
    if (me && me->controllerState_ == kReady) me->requestMoreCollections();
  });
  refreshManager_->setIsAllLoadedBlock([weak](KXRefreshViewManager&) {
    auto me = weak.lock();
    return me && me->isDataAllLoaded_;
  });
}

void MyCollectionsBaseViewController::finishLoad(const Items& page, bool replace) {
  if (replace) collections_.clear();
  mergeArticles(collections_, page);
  collectionTableView->reloadData();
  if (refreshManager_) refreshManager_->endRefresh();
  setTips();
}

void MyCollectionsBaseViewController::mergeArticles(Items& list, const Items& from) {
  user_list_rows::mergeById<KVCObject>(list, from, collectionIdOf);
}

void MyCollectionsBaseViewController::setTips() { viewNoCollectionTips->setHidden(!collections_.empty()); }

void MyCollectionsBaseViewController::deleteQuestion(const std::string& questionId) {
  const std::int64_t index =
      user_list_rows::indexById<KVCObject>(collections_, std::optional<std::string>(questionId), collectionIdOf);
  if (index < 0) return;
  offset_ -= 1;
  collections_.erase(collections_.begin() + index);
  collectionTableView->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(index, 0)}, UITableViewRowAnimation::None);
  setTips();
}

void MyCollectionsBaseViewController::requestData(PageCompletion) {}

void MyCollectionsBaseViewController::pushOnOwner(const std::shared_ptr<UIViewController>& screen) {
  auto owner = ownerViewController_.lock();
  auto navigation = owner ? owner->navigationController() : nullptr;
  if (screen && navigation) navigation->pushViewController(screen, true);
}

void MyCollectionsBaseViewController::refreshIfCollectedSince() {
  auto service = CollectQuestionService::getInstance();
  if (service->refreshState() != CollectQuestionService::kNeedsReload) return;
  service->setRefreshState(0);
  offset_ = 0;
  if (refreshManager_) refreshManager_->beginRefresh();
}

void MyCollectionsBaseViewController::showUncollectMenu(const std::shared_ptr<KXActionSheetDelegate>& delegate,
                                                        const std::function<void()>& select) {
  auto owner = ownerViewController();
  if (!owner) return;
  select();
  KXActionSheet::initWithTitle("", delegate, "取消", {kUncollectTitle})->showInView(owner->view());
}

void MyCollectionsBaseViewController::uncollect(const std::optional<std::string>& questionId,
                                                const std::function<void(UncollectCompletion completion)>& request) {
  auto loading = KXLoadingView::initWithTitle(kUncollectingTitle);
  loading->show();
  std::weak_ptr<MyCollectionsBaseViewController> weak = self();
  request([weak, loading, questionId](const std::shared_ptr<ServiceResultObject>& result) {
    loading->dismiss();
    auto me = weak.lock();
    if (!me) return;
    if (!result || result->code != 0) {
      KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
      return;
    }
    if (questionId) me->deleteQuestion(*questionId);
  });
}

std::int64_t MyCollectionsBaseViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(collections_.size());
}

void MyCollectionsBaseViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView,
                                                                       const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void MyCollectionsBaseViewController::scrollViewDidScroll(UIScrollView&) {
  if (refreshManager_) refreshManager_->scrollViewDidScroll();
}

void MyCollectionsBaseViewController::scrollViewDidEndDragging(UIScrollView&, bool) {
  if (refreshManager_) refreshManager_->scrollViewDidEndDragging();
}

void MyCollectionsBaseViewController::scrollViewWillEndDragging(UIScrollView&, CGPoint velocity,
                                                                CGPoint& targetContentOffset) {
  if (refreshManager_) refreshManager_->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
}

}  // namespace kelvo
