/*
 * Runs a horizontally paged row of answer cards and the full-screen viewer they open. setContents
 * stores the HTML strings and rebuilds the cards once the view is loaded. viewDidLoad adds the
 * cards, builds the full-screen controller with the same contents and results, and observes the
 * big-picture and adopt notifications. Scrolling reports the nearest card to the delegate and
 * snaps when it settles. Selecting a card disables scrolling and opens the viewer; when it is
 * dismissed, scrolling returns and the list jumps to the page the viewer ended on.
 */
#include "photosearch/result/OCRResultPreviewListController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "kit/image/ImagePreView.h"
#include "photosearch/result/OCRDetailFullScreenShowController.h"
#include "photosearch/result/OCRResultNotifications.h"
#include "photosearch/result/OCRResultPreviewListControllerDelegate.h"
#include "photosearch/result/OCRResultPreviewListView.h"
#include "platform/foundation/Json.h"
#include "web/WebViewManager.h"

namespace kelvo {

std::shared_ptr<OCRResultPreviewListController> OCRResultPreviewListController::initWithParentController(
    const std::shared_ptr<UIViewController>& parent, bool isAdopted) {
  auto controller = std::make_shared<OCRResultPreviewListController>();
  // Held weakly, so the child does not keep its parent alive.
  controller->parent_ = parent;
  controller->isAdopted_ = isAdopted;
  // A null parent leaves the controller unattached; later parent lookups then find nothing.
  if (parent) parent->addChildViewController(controller);
  return controller;
}

OCRResultPreviewListController::~OCRResultPreviewListController() {
  // Removes the observations that viewDidLoad registered for this object.
  if (observing_) NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this));
}

std::shared_ptr<OCRResultPreviewListView> OCRResultPreviewListController::listView() const {
  // viewIfLoaded is null before the view loads, so callers that dereference the result need the
  // view loaded first.
  return std::static_pointer_cast<OCRResultPreviewListView>(viewIfLoaded());
}

void OCRResultPreviewListController::setFrame(CGRect frame) {
  frame_ = frame;
  // frame_ is stored before view() is called, so if this call triggers loadView, the list is
  // created with the new frame.
  view()->setFrame(frame);
}

void OCRResultPreviewListController::setContents(std::vector<std::string> contents) {
  // Equal contents return early, so setting the same list again rebuilds nothing.
  if (contents == contents_) return;
  contents_ = std::move(contents);
  // Before the view loads only the strings are kept; viewDidLoad adds their cards.
  if (isViewLoaded()) rebuildCards();
}

void OCRResultPreviewListController::rebuildCards() {
  auto list = listView();
  // All cards are removed and re-added in order, one per HTML string.
  list->removeAllResult();
  for (const auto& html : contents_) list->addOCRResult(html);
}

void OCRResultPreviewListController::loadView() {
  auto list = OCRResultPreviewListView::create(frame_);
  setView(list);
  auto self = std::static_pointer_cast<OCRResultPreviewListController>(selfController());
  // The controller is both the list's delegate and its scroll view's delegate.
  list->setDelegate(self);
  list->scrollView()->setDelegate(self);
}

void OCRResultPreviewListController::viewDidLoad() {
  UIViewController::viewDidLoad();
  auto list = listView();
  for (const auto& html : contents_) list->addOCRResult(html);

  auto self = std::static_pointer_cast<OCRResultPreviewListController>(selfController());
  fullScreenController_ = OCRDetailFullScreenShowController::init();
  fullScreenController_->setDelegate(self);
  fullScreenController_->setContents(list->contentsArray());
  fullScreenController_->setResults(allResults_);
  // The full-screen controller becomes a child of the same parent, so its view can later be laid
  // over the parent's view.
  if (auto parent = parent_.lock()) parent->addChildViewController(fullScreenController_);

  auto center = NotificationCenter::defaultCenter();
  center->addObserver(self, &OCRResultPreviewListController::bigPictureRequested,
                      WebViewManager::kBigPictureNotification);
  center->addObserver(self, &OCRResultPreviewListController::answerAdopted, kOCRAdoptAnswersNotification);
  observing_ = true;
  // A list created as already adopted tells the viewer at once, the same call the adopt
  // notification makes later.
  if (isAdopted_) fullScreenController_->adoptEvtHappen();
}

void OCRResultPreviewListController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  // The scroll content size is recomputed on every appearance.
  listView()->updateScrollContentSize();
}

void OCRResultPreviewListController::didPageChange(std::int64_t page, bool animated) {
  currentPage_ = page;
  updateScrollView(page, animated);
}

void OCRResultPreviewListController::updateScrollView(std::int64_t page, bool animated) {
  const auto& scroll = listView()->scrollView();
  // Example: page 2 on a 320-point-wide scroll view moves the offset to x 640.
  scroll->setContentOffset(CGPointMake(static_cast<CGFloat>(page) * scroll->frame().size.width, 0), animated);
}

std::int64_t OCRResultPreviewListController::nearestIndex() const {
  const auto list = listView();
  const auto& scroll = list->scrollView();
  const CGFloat w = scroll->frame().size.width;
  const auto cards = static_cast<std::int64_t>(list->detailContainViews().size());
  // A zero width or no cards gives 0, which also avoids dividing by zero.
  if (w <= 0 || cards == 0) return 0;
  // Rounds to the nearest card. With w 320, offset 470 gives floor(310 / 320) + 1 = 1 and offset
  // 490 gives floor(330 / 320) + 1 = 2. The clamp keeps overscroll, such as offset -200 giving -1,
  // within 0 to cards - 1.
  const auto index = static_cast<std::int64_t>(std::floor((scroll->contentOffset().x - w / 2) / w)) + 1;
  return std::clamp<std::int64_t>(index, 0, cards - 1);
}

void OCRResultPreviewListController::scrollViewDidScroll(UIScrollView& scrollView) {
  listView()->runScrollAnimation(scrollView.contentOffset());
  const std::int64_t nearest = nearestIndex();
  listView()->showPagesAround(static_cast<std::size_t>(nearest));
  // Runs on every scroll step, so the delegate hears the nearest index repeatedly while the user
  // drags.
  if (auto d = delegate()) d->OCRResultPreviewListControllerDidScrollToIndex(*this, nearest);
}

void OCRResultPreviewListController::scrollViewDidEndDecelerating(UIScrollView&) {
  // Once the scroll settles, snaps to the nearest card with animation.
  didPageChange(nearestIndex(), true);
}

void OCRResultPreviewListController::OCRResultPreviewListViewDidSelectIndex(OCRResultPreviewListView& list,
                                                                            std::int64_t index) {
  // Paging stays off while the viewer shows and comes back when the viewer reports its dismissal.
  list.scrollView()->setScrollEnabled(false);
  if (auto parent = parent_.lock()) parent->view()->addSubview(fullScreenController_->view());
  fullScreenController_->showDetailViewWithPage(index);
  // Only a delegate that reports it responds to the selection callback receives it.
  if (auto d = delegate(); d && d->respondsToDidSelectIndex())
    d->OCRResultPreviewListControllerDidSelectIndex(*this, index);
}

void OCRResultPreviewListController::OCRDetailFullScreenShowControllerDidDismissWithCurrentPage(
    OCRDetailFullScreenShowController&, std::int64_t page) {
  listView()->scrollView()->setScrollEnabled(true);
  if (auto d = delegate()) d->OCRResultPreviewListControllerDidScrollToIndex(*this, page);
  // Without animation, so the list is already on the viewer's last page when the viewer goes away.
  didPageChange(page, false);
}

void OCRResultPreviewListController::OCRDetailFullScreenShowControllerChangePage(OCRDetailFullScreenShowController&,
                                                                                 std::int64_t page) {
  // Page turns inside the viewer are passed to the delegate, but the list itself moves only on
  // dismissal.
  if (auto d = delegate()) d->OCRResultPreviewListControllerDidScrollToIndex(*this, page);
}

void OCRResultPreviewListController::bigPictureRequested(const Notification& notification) {
  const Value& info = notification.userInfo();
  std::optional<std::string> url;
  // The URL is taken only when the user info is an object with a string under the big-picture key;
  // otherwise url stays empty and is passed that way.
  if (info.is_object() && info.contains(WebViewManager::kBigPictureURLKey) &&
      info[WebViewManager::kBigPictureURLKey].is_string()) {
    url = info[WebViewManager::kBigPictureURLKey].get<std::string>();
  }
  // The viewer admits one at a time: a request while one shows opens none.
  auto viewer = ImagePreView::imagePreViewWithImageURL(url, parent_.lock(), nullptr);
  if (viewer) viewer->showRealImage();
}

void OCRResultPreviewListController::answerAdopted(const Notification&) {
  // Does nothing when no viewer has been built.
  if (fullScreenController_) fullScreenController_->adoptEvtHappen();
}

}  // namespace kelvo
