/*
 * Builds and drives the question hall screen: a builder assembles the view tree in code and fills
 * the outlets, which viewDidLoad then wires to notifications, the refresh manager, the first-load
 * view and the filter sheet. Lists come from ViewQuestionsProvider through three requests (first
 * page, refresh, more). Each request's callback hops to the main queue before it replaces
 * questionArr_ and reloads the table. The table, the cell delegates and the image viewer all read
 * questionArr_, banners_, showMode_ and isWifiEnable_, and map table rows to the array with a
 * one-row offset whenever a banner row is shown. Long-press collecting keeps selectedQuestion_
 * through the action sheet and, when needed, a login sheet.
 */
#include "shell/hall/MainViewController.h"

#include <algorithm>
#include <utility>

#include "account/banner/BannerCenter.h"
#include "account/banner/BaseBanner.h"
#include "account/manager/UserDefaultHandler.h"
#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "analytics/KXUMSAgent.h"
#include "foundation/app/KXDeviceManager.h"
#include "foundation/service/ServiceResultObject.h"
#include "foundation/util/StringStyle.h"
#include "kit/control/KXTableView.h"
#include "kit/image/ImagePreView.h"
#include "kit/image/KXImageView.h"
#include "kit/modal/KXActionSheet.h"
#include "kit/modal/KXLoadingView.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "kit/text/KXRemixImage.h"
#include "kit/view/FirstLoadView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/UserQuestion.h"
#include "qa/model/UserTalking.h"
#include "qa/service/CollectQuestionService.h"
#include "qa/subject/SubjectManager.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "shell/base/TabSwitchNotification.h"
#include "shell/base/login/LoginNavigationController.h"
#include "shell/filter/FilterViewController.h"
#include "shell/hall/MainContainerViewController.h"
#include "shell/hall/MainViewShopMsgScrollHandler.h"
#include "shell/hall/QuestionBannerCell.h"
#include "shell/hall/QuestionListCell.h"
#include "shell/hall/ShopMsgScrollView.h"
#include "shell/hall/ShopMsgSingleView.h"
#include "shell/hall/ViewQuestion.h"
#include "shell/hall/ViewQuestionsProvider.h"
#include "shell/tabbar/MainTabBarController.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

// Posting this name makes every live screen run refreshData.
constexpr const char* kAutoRefresh = "AutoRefresh";
constexpr const char* kSetImageShow = "SetImageShow";
// The userInfo key of kSetImageShow; the observer ignores the notification unless the key's value
// is a string.
constexpr const char* kShowQuestionId = "ShowQuestionId";
// Posted with no payload on every viewDidAppear; this screen does not observe it.
constexpr const char* kRatingTrigger = "godiscribe_second_perference";
// Matches kTickerHidden (-24), so the top constraint's constant puts the ticker exactly its own
// height above the view and fully out of sight.
constexpr CGFloat kTickerHeight = 24;

// The cached list and the first load come with the first appearance of the
// process only, whichever screen instance shows first.
bool& firstAppearanceDone() {
  // A function-local static is one flag for the whole process, shared by every instance; only
  // resetForTesting clears it.
  static bool done = false;
  return done;
}

// The interface file: the ticker parked above the top, the table, the
// first-load host over the table and the empty-result panel.
NibObjects buildScreen(const std::shared_ptr<KVCObject>& ownerObject) {
  // Every frame is sized from the main screen's bounds; the table and the host then follow later
  // size changes through their autoresizing masks.
  const CGRect screen = UIScreen::mainScreen()->bounds();
  auto view = UIView::create(screen);
  view->setBackgroundColor(UIColor::colorWithRed(240 / 255.0, 240 / 255.0, 240 / 255.0, 1));
  auto table = KXTableView::create(CGRectMake(0, 0, screen.size.width, screen.size.height));
  table->setBackgroundColor(UIColor::clearColor());
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  view->addSubview(table);
  // The frame parks the ticker at y -24, and clipping keeps its content from drawing outside its
  // own 24 points.
  auto ticker = ShopMsgScrollView::create(CGRectMake(0, -kTickerHeight, screen.size.width, kTickerHeight));
  ticker->setClipsToBounds(true);
  view->addSubview(ticker);
  // This constraint becomes shopScrollMsgY and is handed to the scroll handler in viewDidLoad;
  // viewWillAppear sets its constant back to kTickerHidden on every appearance.
  auto top = NSLayoutConstraint::constraintWithItem(ticker, NSLayoutAttribute::Top, NSLayoutRelation::Equal, view,
                                                    NSLayoutAttribute::Top, 1, MainViewController::kTickerHidden);
  view->addConstraint(top);
  // The list starts under the ticker, so the ticker sliding in pushes the
  // rows (the banner's close mark, the refresh row) down instead of lying
  // over them; the bottom stays put.
  view->addConstraint(NSLayoutConstraint::constraintWithItem(table, NSLayoutAttribute::Bottom, NSLayoutRelation::Equal,
                                                             view, NSLayoutAttribute::Bottom, 1, 0));
  view->addConstraint(NSLayoutConstraint::constraintWithItem(table, NSLayoutAttribute::Top, NSLayoutRelation::Equal,
                                                             ticker, NSLayoutAttribute::Bottom, 1, 0));
  // The host gets the first-load view in viewDidLoad; with interaction off it never takes touches
  // from the table under it.
  auto host = UIView::create(CGRectMake(0, 0, screen.size.width, screen.size.height));
  host->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  host->setUserInteractionEnabled(false);
  view->addSubview(host);
  // The empty panel stays hidden until a load returns an empty list; with interaction off it never
  // blocks the table.
  auto empty = UIView::create(CGRectMake(0, 0, screen.size.width, screen.size.height));
  empty->setHidden(true);
  empty->setUserInteractionEnabled(false);
  auto emptyText = UILabel::create(CGRectMake(0, 120, screen.size.width, 30));
  emptyText->setTextAlignment(NSTextAlignment::Center);
  emptyText->setTextColor(UIColor::colorWithWhite(0.6, 1));
  emptyText->setText("没有符合条件的问题");
  empty->addSubview(emptyText);
  view->addSubview(empty);
  // Any screen loading the file gets its view; only the list has the outlets.
  if (auto screen = std::dynamic_pointer_cast<UIViewController>(ownerObject)) screen->setView(view);
  // This is the only place the outlets are set, so viewDidLoad (which dereferences myTableView,
  // touchView and the ticker) depends on this builder having run for this screen.
  if (auto owner = std::dynamic_pointer_cast<MainViewController>(ownerObject)) {
    // The ticker area opens the store.
    auto tap = UITapGestureRecognizer::create();
    addScreenAction(*tap, owner, &MainViewController::onClickShopMsg);
    ticker->addGestureRecognizer(tap);
    owner->myTableView = table;
    owner->shopMsgView = ticker;
    owner->shopScrollMsgY = top;
    owner->touchView = host;
    owner->viewNoFilter = empty;
  }
  return {view};
}

}  // namespace

// Lets the next viewWillAppear take the first-appearance path again.
void MainViewController::resetForTesting() { firstAppearanceDone() = false; }

// Registers buildScreen under kNibName, so loading the interface by that name runs the builder;
// the cell nibs, the screen table entry and the "onClickShopMsg:" action name are registered
// alongside.
void MainViewController::registerClass() {
  UINib::registerBuilder(kNibName, buildScreen);
  QuestionListCell::registerNib();
  QuestionBannerCell::registerNib();
  ShopMsgSingleView::registerNib();
  ScreenTable::define<MainViewController, BaseViewController>(kNibName);
  nameScreenActions("MainViewController", screenAction("onClickShopMsg:", &MainViewController::onClickShopMsg));
}

// Passes kNibName to the base, so the view is made by buildScreen when it loads.
MainViewController::MainViewController() : BaseViewController(kNibName) {}

// Observers are removed by the tokens collected in viewDidLoad. The table's footer, delegate and
// data source are cleared so the table keeps no references back to this screen.
MainViewController::~MainViewController() {
  for (auto token : observers_) NotificationCenter::defaultCenter()->removeObserver(token);
  if (myTableView) {
    myTableView->setTableFooterView(nullptr);
    myTableView->setDelegate(nullptr);
    myTableView->setDataSource(nullptr);
  }
}

// The event id is sent as both the event and its label.
void MainViewController::logEvent(const char* eventId) const {
  KXUMSAgent::getInstance()->logEvent(eventId, eventId);
}

void MainViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // me is a strong pointer that the table and the scroll handler receive. Every block stored
  // elsewhere captures only weak and checks lock(), so none of them keeps the screen alive.
  const auto me = std::static_pointer_cast<MainViewController>(shared_from_this());
  std::weak_ptr<MainViewController> weak = me;
  auto center = NotificationCenter::defaultCenter();
  observers_.push_back(center->addObserver(kAutoRefresh, nullptr, [weak](const Notification&) {
    if (auto s = weak.lock()) s->refreshData();
  }));
  // A hybrid page going back to this tab.
  observers_.push_back(center->addObserver(std::string(kTabSwitchNotificationPrefix) + "_" + kNibName, nullptr,
                                           [weak](const Notification&) {
                                             if (auto s = weak.lock()) s->refreshData();
                                           }));
  // Runs setImageShow only when userInfo is an object whose kShowQuestionId value is a string.
  observers_.push_back(center->addObserver(kSetImageShow, nullptr, [weak](const Notification& n) {
    auto s = weak.lock();
    if (!s) return;
    const Value& info = n.userInfo();
    if (info.is_object() && info.contains(kShowQuestionId) && info[kShowQuestionId].is_string()) {
      s->setImageShow(info[kShowQuestionId].get<std::string>());
    }
  }));

  // Needs the ticker and its top constraint, which exist only after buildScreen has filled the
  // outlets.
  shopMsgScrollHandler_ = MainViewShopMsgScrollHandler::initWithController(me, shopScrollMsgY, shopMsgView);
  ifAutoRefreshData_ = false;
  isFirstTime_ = true;
  isWifiEnable_ = false;
  questionArr_.clear();
  myTableView->setScrollsToTop(false);
  myTableView->setDataSource(me);
  myTableView->setDelegate(me);

  // A pull on the header runs requestRefreshData and the footer runs requestMoreData. isAllLoaded
  // always answers false, so the footer never reports an end; requestMoreData's "no new questions"
  // toast takes that role.
  refreshManager_ = KXRefreshViewManager::initWithScrollView(myTableView, KXRefreshViewManager::kStyleBoth);
  refreshManager_->setHeaderBeginBlock([weak](KXRefreshViewManager&) {
    if (auto s = weak.lock()) {
      s->logEvent("1204");
      s->requestRefreshData();
    }
  });
  refreshManager_->setFooterBeginBlock([weak](KXRefreshViewManager&) {
    if (auto s = weak.lock()) {
      s->logEvent("1205");
      s->requestMoreData();
    }
  });
  refreshManager_->setIsAllLoadedBlock([](KXRefreshViewManager&) { return false; });

  // The first-load view takes the host's size at this moment and follows it through autoresizing.
  // It stays hidden until requestFirstPageData calls startLoading, and its retry goes to
  // reloadData.
  const CGSize host = touchView->frame().size;
  firstLoadView_ = FirstLoadView::initWithLoadingText("", CGRectMake(0, 0, host.width, host.height));
  firstLoadView_->setBackgroundColor(UIColor::whiteColor());
  firstLoadView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  touchView->addSubview(firstLoadView_);
  firstLoadView_->setHidden(true);
  firstLoadView_->setDelegate(weak);

  // Made here and attached to the owner when one is set; viewDidAppear adds its view to the
  // owner's view later.
  filterViewController_ = std::make_shared<FilterViewController>();
  if (auto owner = ownerViewController_.lock()) owner->addChildViewController(filterViewController_);
  filterViewController_->delegate = weak;
}

void MainViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Only the first appearance in the process loads the cache and then runs loadFirst, which
  // refreshes if the cache had rows and otherwise requests the first page.
  if (!firstAppearanceDone()) {
    firstAppearanceDone() = true;
    loadCachedQuestion();
    loadFirst();
  }
  // Row heights and cells depend on the image mode and on wifi. The table therefore reloads only
  // when the stored mode has changed since the last appearance (showMode_ starts at 0), and wifi
  // is read again at that point.
  const int mode = UserDefaultHandler::getShowImageMode();
  if (showMode_ != mode) {
    showMode_ = mode;
    isWifiEnable_ = KXDeviceManager::sharedManager()->isWifiAvailable();
    myTableView->reloadData();
  }
  // Hides the ticker on every appearance; viewDidAppear then asks the handler to try showing it.
  shopScrollMsgY->setConstant(kTickerHidden);
}

void MainViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  auto owner = ownerViewController_.lock();
  // The filter's view is added, full-screen, to the owner's view only while it has no superview,
  // so later appearances skip this.
  if (owner && filterViewController_ && !filterViewController_->view()->superview()) {
    filterViewController_->view()->setFrame(UIScreen::mainScreen()->bounds());
    owner->addChildViewController(filterViewController_);
    owner->view()->addSubview(filterViewController_->view());
  }
  fitListAboveTabBar();
  shopMsgScrollHandler_->tryShowMsgView();
  NotificationCenter::defaultCenter()->post(kRatingTrigger);
}

// Converts the bar's bounds into this view's coordinates and moves down by kBarHeight -
// kTabButtonHeight to reach the buttons' top. For example, a bar at y 600 with bar height 60 and
// button height 50 gives barTop 610.
void MainViewController::fitListAboveTabBar() {
  auto tabs = std::dynamic_pointer_cast<MainTabBarController>(ownerViewController_.lock());
  if (!tabs || !tabs->tabBarView() || !myTableView) return;
  const auto& bar = tabs->tabBarView();
  // The bar's buttons start below the raised camera button's top.
  const CGFloat barTop = bar->convertRectToView(bar->bounds(), view()).origin.y + MainTabBarController::kBarHeight -
                         MainTabBarController::kTabButtonHeight;
  CGRect frame = myTableView->frame();
  // The bottom never goes past the view. If it would lie at or above the table's top, giving zero
  // or negative height, nothing changes.
  const CGFloat bottom = std::min(view()->bounds().size.height, barTop);
  if (bottom <= frame.origin.y) return;
  frame.size.height = bottom - frame.origin.y;
  myTableView->setFrame(frame);
  // The list's bottom is held to the view's by a constraint (so that the
  // ticker moves only its top): it is held above the bar instead, else the
  // next layout stretches the list under the bar again.
  for (const auto& constraint : view()->constraints()) {
    if (constraint->firstItem() == myTableView && constraint->firstAttribute() == NSLayoutAttribute::Bottom &&
        constraint->secondItem() == view()) {
      constraint->setConstant(bottom - view()->bounds().size.height);
    }
  }
}

void MainViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  // Resources are released on each disappearance; the next viewDidAppear calls tryShowMsgView
  // again.
  shopMsgScrollHandler_->releaseResource();
}

// Replaces the list with the provider's cache, which may be empty.
void MainViewController::loadCachedQuestion() { questionArr_ = ViewQuestionsProvider::getInstance()->getCachedQuestions(); }

void MainViewController::loadFirst() {
  // isFirstTime_ turns false after any successful first-page or refresh response; from then on
  // this does nothing.
  if (!isFirstTime_) return;
  if (!questionArr_.empty()) {
    refreshData();
  } else {
    requestFirstPageData();
  }
}

// Wifi is read again on every reload because cell content and heights depend on it.
void MainViewController::reloadWithWifiCheck() {
  isWifiEnable_ = KXDeviceManager::sharedManager()->isWifiAvailable();
  myTableView->reloadData();
}

void MainViewController::endRefresh() { refreshManager_->endRefresh(); }

void MainViewController::requestFirstPageData() {
  // The callback's bool is not used. On failure the list stays as it was and the first-load view
  // shows the detail, or an empty string when the result or its detail is missing.
  firstLoadView_->startLoading();
  std::weak_ptr<MainViewController> weak = std::static_pointer_cast<MainViewController>(shared_from_this());
  ViewQuestionsProvider::getInstance()->startGetFirstPageQuestions(
      [weak](const ViewQuestionsProvider::Rows& list, bool, const std::shared_ptr<ServiceResultObject>& result) {
        auto s = weak.lock();
        if (!s) return;
        if (!result || result->code != 0) {
          s->firstLoadView_->loadFailWithDetail(result && result->detail ? *result->detail : std::string());
          s->endRefresh();
          return;
        }
        // The banners, the first-time flag and the empty panel are set at once. Replacing the list
        // and reloading are posted to the main queue, with list captured by copy.
        s->banners_ = BannerCenter::defaultBannerCenter()->getGroupBannersWithLocationId(kBannerLocation);
        s->isFirstTime_ = false;
        s->viewNoFilter->setHidden(!list.empty());
        dispatchMainAsync([weak, list] {
          auto s = weak.lock();
          if (!s) return;
          s->questionArr_ = list;
          s->reloadWithWifiCheck();
          // Mode 1 without wifi shows kSavingModeToast once the first page has loaded.
          if (s->showMode_ == 1 && !s->isWifiEnable_) KXToast::makeToast(kSavingModeToast, 0);
          s->firstLoadView_->loadSuccess();
          s->endRefresh();
        });
      });
}

void MainViewController::requestRefreshData() {
  std::weak_ptr<MainViewController> weak = std::static_pointer_cast<MainViewController>(shared_from_this());
  ViewQuestionsProvider::getInstance()->startGetRefreshQuestions(
      [weak](const ViewQuestionsProvider::Rows& list, bool, const std::shared_ptr<ServiceResultObject>& result) {
        auto s = weak.lock();
        if (!s) return;
        if (!result || result->code != 0) {
          KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
          // On failure the footer's interaction is switched back on, and the current list is kept.
          if (auto footer = s->myTableView->tableFooterView()) footer->setUserInteractionEnabled(true);
          s->endRefresh();
          return;
        }
        s->isFirstTime_ = false;
        s->viewNoFilter->setHidden(!list.empty());
        dispatchMainAsync([weak, list] {
          auto s = weak.lock();
          if (!s) return;
          s->banners_ = BannerCenter::defaultBannerCenter()->getGroupBannersWithLocationId(kBannerLocation);
          s->questionArr_ = list;
          s->reloadWithWifiCheck();
          s->endRefresh();
        });
      });
}

void MainViewController::requestMoreData() {
  std::weak_ptr<MainViewController> weak = std::static_pointer_cast<MainViewController>(shared_from_this());
  ViewQuestionsProvider::getInstance()->startGetMoreQuestions(
      [weak](const ViewQuestionsProvider::Rows& list, bool, const std::shared_ptr<ServiceResultObject>& result) {
        auto s = weak.lock();
        if (!s) return;
        if (!result || result->code != 0) {
          KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
          s->endRefresh();
          return;
        }
        s->viewNoFilter->setHidden(!list.empty());
        // list replaces the whole array, so "more" is judged by size alone. With 20 rows shown, a
        // 20-row answer means nothing new (toast, list kept), while a 30-row answer replaces all
        // 30.
        if (list.size() != s->questionArr_.size()) {
          dispatchMainAsync([weak, list] {
            auto s = weak.lock();
            if (!s) return;
            s->questionArr_ = list;
            s->reloadWithWifiCheck();
            s->endRefresh();
          });
        } else {
          KXToast::makeToast("没有新的问题了", 0);
          s->endRefresh();
        }
      });
}

void MainViewController::refreshData() {
  // While the filter sheet shows, the refresh is only marked in ifAutoRefreshData_; cancelling the
  // sheet runs it, and success refreshes anyway and clears the mark.
  if (filterViewController_ && filterViewController_->getIsShow()) {
    ifAutoRefreshData_ = true;
    return;
  }
  // When the manager refuses to begin a refresh, the request is dropped, not deferred.
  if (!refreshManager_->canBeginRefresh()) return;
  logEvent("1212");
  autoRefresh();
}

void MainViewController::autoRefresh() {
  // With no rows and no successful load yet, the first-load path runs; otherwise a header refresh
  // is started on the refresh manager.
  if (isFirstTime_ && questionArr_.empty()) {
    requestFirstPageData();
  } else {
    refreshManager_->beginRefresh();
  }
}

void MainViewController::tapToReload() { requestFirstPageData(); }

// The first-load view's retry requests the first page again.
void MainViewController::reloadData(FirstLoadView& view) {
  (void)view;
  requestFirstPageData();
}

void MainViewController::showFilter() {
  // The filter opens only when a refresh could begin. Its callback switches this view's
  // interaction off until the filter's success or cancel delegate call switches it back on.
  if (!refreshManager_->canBeginRefresh()) return;
  std::weak_ptr<MainViewController> weak = std::static_pointer_cast<MainViewController>(shared_from_this());
  filterViewController_->showFitlerView([weak] {
    if (auto s = weak.lock()) s->view()->setUserInteractionEnabled(false);
  });
}

namespace {

// The title changes only when the direct parent is a MainContainerViewController; the text comes
// from SubjectManager's filter title.
void changeContainerTitle(const UIViewController& screen) {
  if (auto container = std::dynamic_pointer_cast<MainContainerViewController>(screen.parentViewController())) {
    container->changeTitle(SubjectManager::sharedManager()->getFilterTitle());
  }
}

}  // namespace

void MainViewController::didFilterViewControllerSuccess(const std::shared_ptr<FilterViewController>& controller) {
  (void)controller;
  ifAutoRefreshData_ = false;
  autoRefresh();
  changeContainerTitle(*this);
  view()->setUserInteractionEnabled(true);
}

void MainViewController::didFilterViewControllerCancel(const std::shared_ptr<FilterViewController>& controller) {
  (void)controller;
  view()->setUserInteractionEnabled(true);
  // A refresh deferred while the sheet showed runs once, and the mark is then cleared.
  if (ifAutoRefreshData_) {
    autoRefresh();
    ifAutoRefreshData_ = false;
  }
}

// Calls autoRefresh directly, so neither the open filter sheet nor the refresh manager's
// canBeginRefresh gates this refresh.
void MainViewController::autoSelectedSubject(std::int64_t gradeIndex) {
  SubjectManager::sharedManager()->setGradeIndexFromPratice(gradeIndex);
  changeContainerTitle(*this);
  autoRefresh();
}

void MainViewController::onClickShopMsg(UIGestureRecognizer&) {
  logEvent("2903");
  // The store opens on the owner's navigation controller, or on this screen's when there is no
  // owner.
  MyWebCacheManager::shareManager()->gotoShopController(ownerNavigationController());
}

// One banner row stands for all banners: it shows when any non-null banner needs showing, and the
// banner cell then receives the whole banners_ list.
bool MainViewController::hasBannerRow() const {
  for (const auto& banner : banners_) {
    if (banner && banner->isNeedShow) return true;
  }
  return false;
}

std::shared_ptr<ViewQuestion> MainViewController::rowAt(std::int64_t row) const {
  // With a banner row, table row 3 maps to questionArr_[2] and row 0 to -1, which returns null;
  // without one, rows map one to one.
  const std::int64_t index = hasBannerRow() ? row - 1 : row;
  if (index < 0 || index >= static_cast<std::int64_t>(questionArr_.size())) return nullptr;
  return questionArr_[static_cast<std::size_t>(index)];
}

std::shared_ptr<ViewQuestion> MainViewController::rowOf(QuestionListCell& cell) const {
  auto path = myTableView->indexPathForCell(std::static_pointer_cast<UITableViewCell>(cell.shared_from_this()));
  return path ? rowAt(path->row) : nullptr;
}

std::int64_t MainViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  // One extra row for the banners, e.g. 20 questions plus a banner give 21 rows.
  return static_cast<std::int64_t>(questionArr_.size()) + (hasBannerRow() ? 1 : 0);
}

CGFloat MainViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (hasBannerRow() && indexPath.row == 0) return QuestionBannerCell::getCellHeight(banners_);
  auto row = rowAt(indexPath.row);
  // A row with no question model gets height 0.
  return row ? QuestionListCell::getCellHeightWithViewQuestion(*row, showMode_, isWifiEnable_) : 0;
}

std::shared_ptr<UITableViewCell> MainViewController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                    const NSIndexPath& indexPath) {
  if (hasBannerRow() && indexPath.row == 0) {
    // The banner cell is loaded anew from its nib for each request and never dequeued; it gets no
    // owner.
    const auto objects = loadNibNamed(QuestionBannerCell::kNibName, nullptr);
    auto cell = objects.empty() ? nullptr : std::dynamic_pointer_cast<QuestionBannerCell>(objects.front());
    if (cell) cell->setCellContent(banners_, myTableView);
    return cell;
  }
  // Question cells are reused by kCellIdentifier or loaded from their nib with this screen as
  // owner. If the nib yields none, a plain cell is returned so the table still gets one.
  auto cell = std::dynamic_pointer_cast<QuestionListCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) {
    const auto objects = loadNibNamed(QuestionListCell::kNibName, shared_from_this());
    cell = objects.empty() ? nullptr : std::dynamic_pointer_cast<QuestionListCell>(objects.front());
  }
  if (!cell) return UITableViewCell::create(UITableViewCellStyle::Default, kCellIdentifier);
  // Set on every use, since dequeued cells may come from another time or owner.
  cell->setDelegate(std::static_pointer_cast<MainViewController>(shared_from_this()));
  if (auto row = rowAt(indexPath.row)) cell->setCellContentWithViewQuestion(*row, showMode_, isWifiEnable_);
  return cell;
}

std::shared_ptr<UIViewController> MainViewController::ownerOrSelf() {
  if (auto owner = ownerViewController_.lock()) return owner;
  return std::static_pointer_cast<UIViewController>(shared_from_this());
}

std::shared_ptr<UINavigationController> MainViewController::ownerNavigationController() const {
  auto owner = ownerViewController_.lock();
  return owner ? owner->navigationController() : navigationController();
}

void MainViewController::pushScreen(const std::shared_ptr<UIViewController>& screen) {
  if (!screen) return;
  if (auto navigation = ownerNavigationController()) navigation->pushViewController(screen, true);
}

// Type 1 opens the answer screen with the question object, and its event is logged after a delay
// of 2. Type 2 opens the teacher answer screen by id, using "" when the id is missing. Any other
// type does nothing and leaves the row selected.
void MainViewController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  auto row = rowAt(indexPath.row);
  if (!row || !row->userQuestion) return;
  if (!UserCenter::myUserCenter()->isLoggedIn()) logEvent("4908");
  const auto question = row->userQuestion;
  if (question->type == 1) {
    // Captures nothing, so it logs even if the screen is gone by then.
    dispatchMainAfter(2, [] { KXUMSAgent::getInstance()->logEvent("1203", "1203"); });
    pushScreen(ScreenTable::create("AnswerViewController", "initWithQuestion:",
                                   {std::static_pointer_cast<KVCObject>(question)}));
    tableView.deselectRowAtIndexPath(indexPath, true);
  } else if (question->type == 2) {
    pushScreen(ScreenTable::create("TeacherAnswerViewController", "initWithQuestionId:",
                                   {question->questionId.value_or("")}));
    tableView.deselectRowAtIndexPath(indexPath, true);
  }
}

// These three forwards are what drive the pull-to-refresh and load-more of the refresh manager.
void MainViewController::scrollViewDidScroll(UIScrollView&) {
  if (refreshManager_) refreshManager_->scrollViewDidScroll();
}

void MainViewController::scrollViewWillEndDragging(UIScrollView&, CGPoint velocity, CGPoint& targetContentOffset) {
  if (refreshManager_) refreshManager_->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
}

void MainViewController::scrollViewDidEndDragging(UIScrollView&, bool) {
  if (refreshManager_) refreshManager_->scrollViewDidEndDragging();
}

void MainViewController::questionListCellTouchUserHead(QuestionListCell& cell) {
  auto row = rowOf(cell);
  if (!row || !row->userQuestion || !row->userQuestion->proposer) return;
  const auto proposer = row->userQuestion->proposer;
  const auto me = UserCenter::myUserCenter()->myUser();
  // Tapping one's own head does nothing; when no user is known, the profile always opens.
  if (me && me->userId == proposer->userId) return;
  logEvent("1206");
  pushScreen(ScreenTable::create("OtherUserViewController", "initWithOtherUser:",
                                 {std::static_pointer_cast<KVCObject>(proposer)}));
}

void MainViewController::questionListCell(QuestionListCell& cell, bool isTouchQuestionImage) {
  auto row = rowOf(cell);
  if (!row) return;
  logEvent("1207");
  auto owner = ownerOrSelf();
  // The question image opens directly. The placeholder (replaceImageView) opens a viewer that
  // reports back which row to update, through imagePreView. Either way the URL goes through
  // getOringinURLString, with "" when the picture has none.
  const auto& picture = isTouchQuestionImage ? cell.imageContent : cell.replaceImageView;
  const std::string full = StringStyle::getOringinURLString(picture->imageURL().value_or(""));
  if (isTouchQuestionImage) {
    ImagePreView::imagePreViewWithImageURL(full, owner, picture->image())->showRealImage();
    return;
  }
  // The placeholder: the viewer tells which row showed its full picture.
  int index = 0;
  for (const auto& shown : questionArr_) {
    if (shown == row) break;
    ++index;
  }
  auto viewer = ImagePreView::imagePreViewWithImageURL(full, owner, picture->image(), index);
  viewer->setDelegate(std::static_pointer_cast<MainViewController>(shared_from_this()));
  viewer->showRealImage();
}

void MainViewController::questionListCellTouchedContentImage(QuestionListCell& cell,
                                                             const std::shared_ptr<KXRemixImage>& image) {
  (void)cell;
  ImagePreView::imagePreViewWithImageURL(std::nullopt, ownerOrSelf(), image ? image->image : nullptr)
      ->showRealImage();
}

void MainViewController::imagePreView(ImagePreView& view, const std::optional<std::string>& imageURL, int index) {
  (void)view;
  // Out-of-range indexes are ignored; otherwise the row's targetUrl becomes the shown URL before
  // the reload.
  if (index < 0 || index >= static_cast<int>(questionArr_.size())) return;
  questionArr_[static_cast<std::size_t>(index)]->targetUrl = imageURL;
  reloadWithWifiCheck();
  endRefresh();
}

void MainViewController::questionListCellDidLongPress(QuestionListCell& cell) {
  auto row = rowOf(cell);
  if (!row) return;
  // Kept across the sheet and a possible login, until the sheet's answer or the collect request
  // clears it.
  selectedQuestion_ = row->userQuestion;
  auto owner = ownerViewController_.lock();
  auto sheet = KXActionSheet::initWithTitle("", std::static_pointer_cast<MainViewController>(shared_from_this()),
                                            "取消", {selectedQuestion_->isCollected ? "取消收藏" : "收藏题目"});
  sheet->showInView(owner ? owner->view() : view());
}

void MainViewController::kxActionSheetClickedButtonAtIndex(KXActionSheet& sheet, std::int64_t buttonIndex) {
  (void)sheet;
  // Only index 1 acts; any other index clears the selection.
  if (buttonIndex != 1) {
    selectedQuestion_.reset();
    return;
  }
  if (UserCenter::myUserCenter()->isLoggedIn()) {
    handleCollectQuestion();
    return;
  }
  // When not logged in, the selection is kept and the login sheet's dismissal delegate picks it
  // up.
  auto login = LoginNavigationController::initAccordingToLoginRecord();
  login->setLoginNavigationDelegate(std::static_pointer_cast<MainViewController>(shared_from_this()));
  if (auto owner = ownerViewController_.lock()) owner->presentViewController(login, true, nullptr);
}

void MainViewController::loginNavigationControllerWillDismiss(LoginNavigationController& controller) {
  (void)controller;
  // Collects only if the user is now logged in. If the login sheet closes without a login, the
  // selection simply stays set.
  if (UserCenter::myUserCenter()->isLoggedIn() && selectedQuestion_) handleCollectQuestion();
}

void MainViewController::handleCollectQuestion() {
  if (!selectedQuestion_) return;
  // Read before the request so the loading text and the final toast describe the action that was
  // asked for.
  const bool collected = selectedQuestion_->isCollected;
  auto loading = KXLoadingView::initWithTitle(collected ? "取消收藏中" : "收藏题目中");
  loading->show();
  // Held weakly; the completion dismisses it only if it is still alive.
  kxLoadingView_ = loading;
  std::weak_ptr<MainViewController> weak = std::static_pointer_cast<MainViewController>(shared_from_this());
  auto done = [weak, collected](const std::shared_ptr<ServiceResultObject>& result) {
    auto s = weak.lock();
    if (!s) return;
    if (auto l = s->kxLoadingView_.lock()) l->dismiss();
    if (!result || result->code != 0) {
      KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
    } else {
      s->reloadWithWifiCheck();
      KXToast::makeToast(collected ? "取消收藏成功！" : "收藏成功！", 0);
    }
    // Cleared after both success and failure.
    s->selectedQuestion_.reset();
  };
  auto service = CollectQuestionService::getInstance();
  if (collected) {
    service->startDisCollectQuestion(selectedQuestion_, shared_from_this(), std::move(done));
  } else {
    service->startCollectQuestion(selectedQuestion_, shared_from_this(), std::move(done));
  }
}

// Acts only on the first row whose question id matches. Its targetUrl is filled only when missing
// or empty, taking the content's photo URL or "". Because "" still counts as empty, a later
// notification tries again.
void MainViewController::setImageShow(const std::string& questionId) {
  for (const auto& row : questionArr_) {
    if (!row->userQuestion || row->userQuestion->questionId.value_or("") != questionId) continue;
    if (!row->targetUrl || row->targetUrl->empty()) {
      const auto& content = row->userQuestion->content;
      row->targetUrl = content && content->photoURL ? *content->photoURL : std::string();
      reloadWithWifiCheck();
      endRefresh();
    }
    return;
  }
}

}  // namespace kelvo
