/*
 * Lists the articles of one daily category in a table fed by DailyManager, and appends further
 * pages through a footer pull-up. buildRecommendScreen builds the interface in code and hands it
 * to the screen's outlets. viewDidLoad wires up the table and the footer, and every viewDidAppear
 * puts up a FirstLoadView cover and asks for the first page. Both kinds of request end in setData,
 * which appends the items, reloads the table, ends the footer and sets dataOffset_ to the list
 * size, so the next pull-up asks from where the list ends. isAllLoad_ is worked out from each
 * page's size and read back by the footer's all-loaded block.
 */
#include "daily/screen/DailyRecommendViewController.h"

#include <utility>

#include "daily/feed/DailyManager.h"
#include "daily/model/DailyPaper.h"
#include "daily/view/DailyRecommendCell.h"
#include "foundation/service/ServiceResultObject.h"
#include "kit/modal/KXToast.h"
#include "kit/refresh/KXRefreshViewManager.h"
#include "kit/view/FirstLoadView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenActions.h"
#include "shell/base/ScreenTable.h"
#include "web/screen/WebScreenInterface.h"
#include "web/table/MyWebCacheManager.h"

namespace kelvo {
namespace {

// Builder registered under kName. It lays a plain, auto-resizing table over the page area. Only
// when the owner is this screen type does it fill the outlets and bind the back button; for any
// other owner it returns just the view.
NibObjects buildRecommendScreen(const std::shared_ptr<KVCObject>& ownerObject) {
  auto ui = WebScreenInterface::withTitleBar("", false);
  auto table = UITableView::create(ui.pageArea->bounds(), UITableViewStyle::Plain);
  table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  table->setBackgroundColor(UIColor::colorWithWhite(0.94, 1));
  ui.pageArea->addSubview(table);
  if (auto screen = std::dynamic_pointer_cast<UIViewController>(ownerObject)) screen->setView(ui.view);
  if (auto owner = std::dynamic_pointer_cast<DailyRecommendViewController>(ownerObject)) {
    owner->dailyTableView = table;
    owner->lableTitle = ui.labelTitle;
    owner->contentView = ui.pageArea;
    addScreenAction(*ui.buttonBack, owner, &DailyRecommendViewController::onTouchBack, UIControlEventTouchUpInside);
  }
  return {ui.view};
}

}  // namespace

DailyRecommendViewController::DailyRecommendViewController() : BaseViewController(kName) {}

DailyRecommendViewController::DailyRecommendViewController(std::string cateTitle, std::int64_t cateId)
    : BaseViewController(kName), cateId_(cateId), titleString_(std::move(cateTitle)) {}

// Clears the table's data source and delegate so that a table outliving this screen keeps no link
// back to it.
DailyRecommendViewController::~DailyRecommendViewController() {
  if (dailyTableView) {
    dailyTableView->setDataSource(nullptr);
    dailyTableView->setDelegate(nullptr);
  }
}

void DailyRecommendViewController::registerClass() {
  UINib::registerBuilder(kName, buildRecommendScreen);
  DailyRecommendCell::registerNib();
  // The initializer lets the screen table make this screen by name from a title and a category id,
  // which go to the two-argument constructor.
  ScreenTable::define<DailyRecommendViewController, BaseViewController>(kName).initializer(
      "initWithCateTitle:cateId:", [](std::string title, std::int64_t cateId) {
        return std::make_shared<DailyRecommendViewController>(std::move(title), cateId);
      });
  // Maps the selector-style action name to onTouchBack so interface actions can find it by name.
  nameScreenActions(kName, screenAction("onTouchBack:", &DailyRecommendViewController::onTouchBack));
}

void DailyRecommendViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Starts from an empty list, offset 0 and not all loaded, so the footer state matches an empty
  // table.
  dataOffset_ = 0;
  dailyArray_.clear();
  isAllLoad_ = false;
  lableTitle->setText(titleString_);
  const auto me = std::static_pointer_cast<DailyRecommendViewController>(shared_from_this());
  // The cell nib is registered with its own name as the reuse identifier;
  // tableViewCellForRowAtIndexPath dequeues with that same name.
  dailyTableView->registerNib(DailyRecommendCell::kNibName, DailyRecommendCell::kNibName);
  dailyTableView->setDataSource(me);
  dailyTableView->setDelegate(me);
  // The footer blocks hold only a weak pointer, so the refresh manager this screen owns does not
  // keep the screen alive. Once the screen is gone, the begin block does nothing and the
  // all-loaded block answers false.
  std::weak_ptr<DailyRecommendViewController> weak = me;
  refreshManager_ = KXRefreshViewManager::initWithScrollView(dailyTableView, KXRefreshViewManager::kStyleFooter);
  refreshManager_->setFooterBeginBlock([weak](KXRefreshViewManager&) {
    if (auto self = weak.lock()) self->loadMoreDailyData();
  });
  refreshManager_->setIsAllLoadedBlock([weak](KXRefreshViewManager&) {
    auto self = weak.lock();
    return self && self->isAllLoad_;
  });
}

void DailyRecommendViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Each appearance replaces the cover and reloads the first page, so coming back from an article
  // shows a fresh list, not the one left behind.
  initFirstLoadView();
  requestDailyData();
}

void DailyRecommendViewController::initFirstLoadView() {
  // A new cover each time: the one of an earlier appearance may still be up.
  if (firstLoadView_) firstLoadView_->removeFromSuperview();
  firstLoadView_ = FirstLoadView::initWithLoadingText("", contentView->frame());
  firstLoadView_->setDelegate(std::static_pointer_cast<DailyRecommendViewController>(shared_from_this()));
  firstLoadView_->setBackgroundColor(UIColor::whiteColor());
  view()->addSubview(firstLoadView_);
  firstLoadView_->startLoading();
}

void DailyRecommendViewController::requestDailyData() {
  // Calling startLoading again here matters for the cover's retry tap, which reaches this method
  // directly without going through initFirstLoadView.
  if (firstLoadView_) firstLoadView_->startLoading();
  std::weak_ptr<DailyRecommendViewController> weak =
      std::static_pointer_cast<DailyRecommendViewController>(shared_from_this());
  DailyManager::shareManager()->getDailyRecommendItems(
      cateId_, [weak](const std::shared_ptr<ServiceResultObject>& result,
                      const std::optional<DailyManager::Papers>& papers) {
        auto self = weak.lock();
        if (!self) return;
        // On failure the cover stays up and shows the result's detail, or an empty string when no
        // result or detail came back; the list is left as it was.
        if (!papers) {
          if (self->firstLoadView_) self->firstLoadView_->loadFailWithDetail(result ? result->detail.value_or("") : "");
          return;
        }
        // A page shorter than the limit means there is no more. With a limit of 10, a page of 7
        // sets isAllLoad_, while a page of exactly 10 leaves it false, so one more pull-up may
        // return 0.
        self->isAllLoad_ = static_cast<std::int64_t>(papers->size()) < DailyManager::dailyRecommendLoadLimit();
        // Clearing first makes the first page replace the list instead of being appended to it.
        self->dailyArray_.clear();
        self->setData(*papers);
        // std::exchange empties the member before loadSuccess runs, so later requests and failures
        // no longer touch a cover that has already finished.
        if (auto cover = std::exchange(self->firstLoadView_, nullptr)) cover->loadSuccess();
      });
}

void DailyRecommendViewController::loadMoreDailyData() {
  std::weak_ptr<DailyRecommendViewController> weak =
      std::static_pointer_cast<DailyRecommendViewController>(shared_from_this());
  DailyManager::shareManager()->loadMoreDailyRecommendItems(
      cateId_, dataOffset_,
      [weak](const std::shared_ptr<ServiceResultObject>& result, const std::optional<DailyManager::Papers>& papers) {
        auto self = weak.lock();
        if (!self) return;
        if (!papers) {
          // A failed pull-up only shows a toast with the detail (empty when absent) and ends the
          // footer. The list, offset and isAllLoad_ stay as they were, so the next pull-up asks
          // for the same offset.
          KXToast::makeToast(result && result->detail ? *result->detail : std::string(), 0);
          self->refreshManager_->endRefresh();
          return;
        }
        self->isAllLoad_ = static_cast<std::int64_t>(papers->size()) < DailyManager::dailyRecommendLoadLimit();
        self->setData(*papers);
      });
}

void DailyRecommendViewController::setData(const std::vector<std::shared_ptr<DailyPaper>>& items) {
  dailyArray_.insert(dailyArray_.end(), items.begin(), items.end());
  dailyTableView->reloadData();
  refreshManager_->endRefresh();
  // The offset follows the list size after appending: 10 items followed by a page of 10 gives 20,
  // which is the offset the next loadMoreDailyData sends.
  dataOffset_ = static_cast<std::int64_t>(dailyArray_.size());
}

// The cover's retry tap goes straight to a new first-page request.
void DailyRecommendViewController::reloadData(FirstLoadView&) { requestDailyData(); }

void DailyRecommendViewController::onTouchBack(UIControl&) {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// The section argument is ignored; the row count is always the size of the whole list.
std::int64_t DailyRecommendViewController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(dailyArray_.size());
}

std::shared_ptr<UITableViewCell> DailyRecommendViewController::tableViewCellForRowAtIndexPath(
    UITableView& table, const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<DailyRecommendCell>(
      table.dequeueReusableCellWithIdentifier(DailyRecommendCell::kNibName));
  // Rows map one to one onto dailyArray_ by row index.
  cell->loadData(dailyArray_[static_cast<std::size_t>(indexPath.row)]);
  return cell;
}

CGFloat DailyRecommendViewController::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return DailyRecommendCell::kHeight;
}

void DailyRecommendViewController::tableViewDidSelectRowAtIndexPath(UITableView& table,
                                                                     const NSIndexPath& indexPath) {
  // The article is opened by its dailyID through the web cache manager, which receives this
  // screen's navigation controller; the row is then deselected without animation.
  const std::int64_t id = dailyArray_[static_cast<std::size_t>(indexPath.row)]->dailyID;
  MyWebCacheManager::shareManager()->gotoDailyDetailController(navigationController(), id, true);
  table.deselectRowAtIndexPath(indexPath, false);
}

void DailyRecommendViewController::scrollViewDidScroll(UIScrollView&) {
  // The screen is the table's scroll delegate, so the footer sees dragging only through these
  // three forwards. Each one checks refreshManager_, which exists only from viewDidLoad on.
  if (refreshManager_) refreshManager_->scrollViewDidScroll();
}

void DailyRecommendViewController::scrollViewDidEndDragging(UIScrollView&, bool) {
  if (refreshManager_) refreshManager_->scrollViewDidEndDragging();
}

void DailyRecommendViewController::scrollViewWillEndDragging(UIScrollView&, CGPoint velocity,
                                                             CGPoint& targetContentOffset) {
  if (refreshManager_) refreshManager_->scrollViewWillEndDraggingWithVelocity(velocity, targetContentOffset);
}

}  // namespace kelvo
