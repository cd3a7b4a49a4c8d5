// The answer preview list of a photo-search result screen: a child screen
// controller whose view is the row of answer cards. It keeps the full-screen
// pager (a child of the same result screen) and opens it on a tapped card,
// follows the pager's paging and closing, opens the picture viewer when an
// answer page asks for its big picture, and puts the pager in its adopted
// state when an answer is adopted. Made by the result handler with the
// result screen as parent; the delegate is not retained. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "photosearch/result/OCRDetailFullScreenShowControllerDelegate.h"
#include "photosearch/result/OCRResultPreviewListViewDelegate.h"
#include "platform/foundation/KVCObject.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class OCRDetailFullScreenShowController;
class OCRResultPreviewListControllerDelegate;
class OCRResultPreviewListView;

class OCRResultPreviewListController : public UIViewController,
                                       public OCRResultPreviewListViewDelegate,
                                       public OCRDetailFullScreenShowControllerDelegate,
                                       public UIScrollViewDelegate {
 public:
  // initWithParentController:isAdopted: - made a child of `parent` at once.
  static std::shared_ptr<OCRResultPreviewListController> initWithParentController(
      const std::shared_ptr<UIViewController>& parent, bool isAdopted = false);
  ~OCRResultPreviewListController() override;

  std::shared_ptr<OCRResultPreviewListControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<OCRResultPreviewListControllerDelegate>& delegate) { delegate_ = delegate; }
  const std::vector<std::string>& contents() const { return contents_; }
  // A different list replaces every card (once the view is loaded).
  void setContents(std::vector<std::string> contents);
  // Question models parallel to the contents, shared with the result
  // screen and the pager (a SystemQuestion or a UserQuestion each).
  const std::vector<std::shared_ptr<KVCObject>>& allResults() const { return allResults_; }
  void setAllResults(std::vector<std::shared_ptr<KVCObject>> results) { allResults_ = std::move(results); }
  bool isAdopted() const { return isAdopted_; }
  void setIsAdopted(bool adopted) { isAdopted_ = adopted; }
  CGRect frame() const { return frame_; }
  void setFrame(CGRect frame);
  std::int64_t currentPage() const { return currentPage_; }

  // Sets the current page and scrolls the list to that card.
  void didPageChange(std::int64_t page, bool animated);
  void updateScrollView(std::int64_t page, bool animated);

  std::shared_ptr<OCRResultPreviewListView> listView() const;
  const std::shared_ptr<OCRDetailFullScreenShowController>& fullScreenController() const {
    return fullScreenController_;
  }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // OCRResultPreviewListViewDelegate
  void OCRResultPreviewListViewDidSelectIndex(OCRResultPreviewListView& listView, std::int64_t index) override;
  // OCRDetailFullScreenShowControllerDelegate
  bool respondsToDidDismissWithCurrentPage() const override { return true; }
  void OCRDetailFullScreenShowControllerDidDismissWithCurrentPage(OCRDetailFullScreenShowController& controller,
                                                                  std::int64_t page) override;
  void OCRDetailFullScreenShowControllerChangePage(OCRDetailFullScreenShowController& controller,
                                                   std::int64_t page) override;
  // UIScrollViewDelegate (of the list's scroll view)
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

 private:
  // The card nearest the centre for the scroll view's offset, never past
  // the last card.
  std::int64_t nearestIndex() const;
  void rebuildCards();
  void bigPictureRequested(const Notification& notification);
  void answerAdopted(const Notification& notification);

  std::weak_ptr<OCRResultPreviewListControllerDelegate> delegate_;
  std::weak_ptr<UIViewController> parent_;
  CGRect frame_ = CGRectZero;
  std::int64_t currentPage_ = 0;
  std::vector<std::string> contents_;
  std::vector<std::shared_ptr<KVCObject>> allResults_;
  std::shared_ptr<OCRDetailFullScreenShowController> fullScreenController_;
  bool isAdopted_ = false;
  bool observing_ = false;
};

}  // namespace kelvo
