#include "discussion/screen/DisTableViewAdapter.h"

#include "account/model/User.h"
#include "account/session/UserCenter.h"
#include "discussion/screen/DiscussViewController.h"
#include "discussion/screen/InquiryPlayerManager.h"
#include "discussion/screen/ViewingInquiry.h"
#include "foundation/util/CommonUtil.h"
#include "kit/view/FirstLoadView.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINib.h"
#include "qa/model/Discuss.h"
#include "qa/model/UserAnswer.h"
#include "qa/model/UserQuestion.h"

namespace kelvo {

namespace {

constexpr double kScrollDelaySeconds = 0.3;
constexpr double kScrollSeconds = 0.1;

}  // namespace

DisTableViewAdapter::DisTableViewAdapter() = default;

DisTableViewAdapter::~DisTableViewAdapter() {
  if (firstLoadView_) firstLoadView_->setDelegate({});
}

std::shared_ptr<ViewingInquiry> DisTableViewAdapter::rowAt(const NSIndexPath& indexPath) const {
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= discussData_.size()) return nullptr;
  return discussData_[static_cast<std::size_t>(indexPath.row)];
}

bool DisTableViewAdapter::isMine(const ViewingInquiry& row) const {
  const auto& writer = row.inquiry() ? row.inquiry()->inquirer : nullptr;
  return writer && UserCenter::myUserCenter()->isMyself(*writer);
}

bool DisTableViewAdapter::isBankAnswer(const ViewingInquiry& row) {
  const auto& entry = row.inquiry();
  return entry && entry->inquiryType == Discuss::kAnswerType && entry->inquirer && entry->inquirer->offerSysQA;
}

bool DisTableViewAdapter::isHideAudio() const {
  const auto center = UserCenter::myUserCenter();
  if (!center->isLoggedIn()) return true;
  if (userAnswer_ && userAnswer_->answerer && center->isMyself(*userAnswer_->answerer)) return false;
  const auto& question = userAnswer_ ? userAnswer_->question : nullptr;
  return !(question && question->proposer && center->isMyself(*question->proposer));
}

std::int64_t DisTableViewAdapter::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(discussData_.size());
}

std::shared_ptr<UITableViewCell> DisTableViewAdapter::dequeueOrLoad(UITableView& tableView, const char* identifier,
                                                                    const char* nib) {
  if (auto cell = tableView.dequeueReusableCellWithIdentifier(identifier)) return cell;
  return std::dynamic_pointer_cast<UITableViewCell>(loadNibNamed(nib, nullptr).front());
}

std::shared_ptr<UITableViewCell> DisTableViewAdapter::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath) {
  auto row = rowAt(indexPath);
  auto self = shared_from_this();
  if (!row || !row->inquiry()) return UITableViewCell::create(UITableViewCellStyle::Default, "");
  if (row->inquiry()->isSpecial()) {
    auto cell = std::static_pointer_cast<SpecialCell>(dequeueOrLoad(tableView, SpecialCell::kReuseIdentifier,
                                                                    SpecialCell::kNibName));
    cell->setDelegate(self);
    cell->setCellData(userAnswer_);
    return cell;
  }
  if (isMine(*row)) {
    auto cell = std::static_pointer_cast<RightFlexoCell>(
        dequeueOrLoad(tableView, RightFlexoCell::kReuseIdentifier, RightFlexoCell::kNibName));
    cell->setManager(playerManager_);
    cell->setDelegate(self);
    cell->setCellData(row);
    return cell;
  }
  if (isBankAnswer(*row)) {
    // One cell for the screen's life: its page is loaded and measured once.
    if (!leftWebFlexoCell_) {
      leftWebFlexoCell_ = std::dynamic_pointer_cast<LeftWebFlexoCell>(loadNibNamed(LeftWebFlexoCell::kNibName, nullptr).back());
      leftWebFlexoCell_->setDelegate(self);
      leftWebFlexoCell_->setCellData(row, true);
    }
    return leftWebFlexoCell_;
  }
  auto cell = std::static_pointer_cast<LeftFlexoCell>(
      dequeueOrLoad(tableView, LeftFlexoCell::kReuseIdentifier, LeftFlexoCell::kNibName));
  cell->setManager(playerManager_);
  cell->setDelegate(self);
  cell->setCellData(row, isHideAudio());
  return cell;
}

CGFloat DisTableViewAdapter::tableViewHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  auto row = rowAt(indexPath);
  if (!row || !row->inquiry()) return 0;
  if (row->inquiry()->isSpecial()) return userAnswer_ ? SpecialCell::getCellHeight(*userAnswer_) : 0;
  if (isMine(*row)) return RightFlexoCell::getCellHeight(*row);
  if (isBankAnswer(*row)) return leftWebFlexoCell_ ? leftWebFlexoCell_->height() : kWebRowHeight;
  return LeftFlexoCell::getCellHeight(*row);
}

void DisTableViewAdapter::startLoadBaseData() {
  if (!firstLoadView_) {
    auto screen = discussController_.lock();
    const CGRect frame = screen ? screen->view()->frame() : (tableView_ ? tableView_->frame() : CGRectZero);
    firstLoadView_ = FirstLoadView::create(CommonUtil::getRealFitRect(frame));
    firstLoadView_->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));
    firstLoadView_->setDelegate(weak_from_this());
    if (tableView_ && tableView_->superview()) tableView_->superview()->addSubview(firstLoadView_);
  }
  firstLoadView_->startLoading();
}

void DisTableViewAdapter::scrollToBottom() {
  if (!tableView_) return;
  const double content = tableView_->contentSize().height, height = tableView_->frame().size.height;
  if (content > height) tableView_->setContentOffset(CGPointMake(0, content - height));
}

void DisTableViewAdapter::loadBaseDataSuccess() {
  reloadTableViewData();
  std::weak_ptr<DisTableViewAdapter> weak = weak_from_this();
  UIView::animateWithDuration(kScrollSeconds, kScrollDelaySeconds, 0, [] {}, [weak](bool) {
    auto self = weak.lock();
    if (!self) return;
    self->scrollToBottom();
    if (self->firstLoadView_) self->firstLoadView_->loadSuccess();
  });
}

void DisTableViewAdapter::loadBaseDataFail() {
  if (firstLoadView_) firstLoadView_->loadFailWithDetail("");
}

void DisTableViewAdapter::reloadData(FirstLoadView&) {
  startLoadBaseData();
  if (auto d = delegate_.lock()) d->disTableViewAdapterDelegateDidRetryGetBaseData(*this);
}

void DisTableViewAdapter::addRefreshView() {
  if (vipRefreshView_ || !tableView_) return;
  const double height = tableView_->frame().size.height;
  auto screen = discussController_.lock();
  const double width = screen ? screen->view()->frame().size.width : tableView_->frame().size.width;
  vipRefreshView_ = UIView::make<VipRefreshView>(CGRectMake(0, -height, width, height));
  vipRefreshView_->setDelegate(shared_from_this());
  tableView_->addSubview(vipRefreshView_);
  vipRefreshView_->refreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

void DisTableViewAdapter::loadDone() {
  if (vipRefreshView_ && tableView_) vipRefreshView_->refreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

void DisTableViewAdapter::reloadTableViewData() {
  if (tableView_) tableView_->reloadData();
}

void DisTableViewAdapter::scrollViewWillBeginDragging(UIScrollView&) {
  if (auto screen = discussController_.lock()) screen->foldProposeView();
}

void DisTableViewAdapter::scrollViewDidScroll(UIScrollView& scrollView) {
  if (!isAllLoaded_ && vipRefreshView_) vipRefreshView_->refreshScrollViewDidScroll(scrollView);
  const double y = scrollView.contentOffset().y;
  if (scrollView.isDragging()) {
    const double d = y - lastPositionY_;
    if (auto screen = discussController_.lock()) {
      if (d > kScrollStep) {
        screen->scrollViewIsUp(true);
      } else if (d < -kScrollStep) {
        screen->scrollViewIsUp(false);
      }
    }
  }
  lastPositionY_ = y;
}

void DisTableViewAdapter::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
  if (!isAllLoaded_ && vipRefreshView_) vipRefreshView_->refreshScrollViewDidEndDragging(scrollView);
}

void DisTableViewAdapter::scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity,
                                                    CGPoint& targetContentOffset) {
  if (!isAllLoaded_ && vipRefreshView_) {
    vipRefreshView_->refreshScrollViewWillEndDragging(scrollView, velocity, targetContentOffset);
  }
}

void DisTableViewAdapter::vipRefreshViewDidBeginRefresh(VipRefreshView&) {
  // One earlier page at a time: a second would merge the same page again.
  if (isLoading_) return;
  isLoading_ = true;
  if (auto d = delegate_.lock()) d->disTableViewAdapterDelegateDidGetMoreDiscusses(*this);
}

void DisTableViewAdapter::specialCellAdopt(SpecialCell&) {
  if (auto screen = discussController_.lock()) screen->autoAdoptAnswer();
}

void DisTableViewAdapter::specialCellRecommend(SpecialCell&) {
  if (auto d = delegate_.lock()) d->disTableViewAdapterDelegateDidRecommendAnswer(*this);
}

void DisTableViewAdapter::specialCellAppreciate(SpecialCell&) {
  if (auto d = delegate_.lock()) d->disTableViewAdapterDelegateDidAppreciateAnswer(*this);
}

void DisTableViewAdapter::rightFlexoCellTouchImage(RightFlexoCell&, const std::shared_ptr<KXImageView>& image) {
  if (auto screen = discussController_.lock()) screen->showPreView(image);
}

void DisTableViewAdapter::leftFlexoCellTouchImageView(LeftFlexoCell&, const std::shared_ptr<KXImageView>& image) {
  if (auto screen = discussController_.lock()) screen->showPreView(image);
}

void DisTableViewAdapter::leftFlexoCellTouchUser(LeftFlexoCell& cell) {
  const auto& row = cell.viewingInquiry();
  if (!row || !row->inquiry() || !row->inquiry()->inquirer) return;
  if (auto screen = discussController_.lock()) screen->showOtherUserInfo(row->inquiry()->inquirer);
}

void DisTableViewAdapter::leftWebFlexoCell(LeftWebFlexoCell&, double) { reloadTableViewData(); }

void DisTableViewAdapter::leftFlexoCellDidLongPress(LeftFlexoCell& cell) {
  // Only follow-up entries can be reported; the question, supplements and
  // the answer cannot.
  if (cell.cellType() != Discuss::kEntryType || !cell.viewingInquiry()) return;
  if (auto screen = discussController_.lock()) screen->showMoreActionSheet(cell.viewingInquiry()->inquiry());
}

}  // namespace kelvo
