// The community's pages side by side in a horizontally paged area, under a
// strip of tab buttons with a bar beneath the current tab: a page for each
// of the first four boards and the friends tab (page 4). A page's list
// loads only when the page first becomes current. A server list of fewer
// than four boards gets pages only for the boards it has (their missing
// tabs hidden), the friends tab still page 4, laid right after them; a page
// number past the boards reads as the friends tab. Embedded by the
// community home from the interface file "PageContainerViewController".
// Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIScrollView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class CommunityBlock;
class CommunityBlockViewController;
class KXScrollView;
class PageContainerViewController;
class UIButton;
class UIControl;

class PageContainerViewControllerDelegate {
 public:
  virtual ~PageContainerViewControllerDelegate() = default;
  virtual void pageContainerViewControllerDidSelectedPage(PageContainerViewController& container,
                                                          std::int64_t page) = 0;
};

class PageContainerViewController : public BaseViewController, public UIScrollViewDelegate {
 public:
  using Blocks = std::vector<std::shared_ptr<CommunityBlock>>;

  static constexpr const char* kName = "PageContainerViewController";
  static constexpr std::int64_t kPageCount = 5;
  static constexpr std::int64_t kFriendsPage = 4;
  static constexpr std::int64_t kFirstButtonTag = 100;
  static constexpr double kStripHeight = 40;
  static constexpr double kMinStripWidth = 320;
  static constexpr double kLoadDelay = 0.1;

  // initWithNibName:bundle:withOriginIndex:blocks:.
  PageContainerViewController(std::string nibName, std::int64_t originIndex, Blocks blocks);
  ~PageContainerViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void didPageChange(std::int64_t page);
  void onButtonItem(UIControl& sender);
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

  std::shared_ptr<PageContainerViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<PageContainerViewControllerDelegate>& delegate) { delegate_ = delegate; }
  std::int64_t pageIndex() const { return pageIndex_; }
  const Blocks& blocks() const { return blocks_; }
  // The page screen, or null for a page not built (yet).
  std::shared_ptr<CommunityBlockViewController> pageAt(std::int64_t page) const;
  // The tab button of a page (tag 100 + page).
  std::shared_ptr<UIButton> buttonOfPage(std::int64_t page) const;
  // The pages that exist: min(boards, 4) board pages and the friends tab.
  std::int64_t shownPageCount() const;
  // The page number of a page area position, and back.
  std::int64_t pageAtPosition(std::int64_t position) const;
  std::int64_t positionOfPage(std::int64_t page) const;
  // A page number past the boards is the friends tab.
  std::int64_t normalizedPage(std::int64_t page) const;

  // Outlets.
  std::shared_ptr<KXScrollView> scrollView, topScrollView;
  std::shared_ptr<UIView> viewGreenBar;
  std::vector<std::shared_ptr<UIButton>> blockButtons;

 private:
  std::shared_ptr<PageContainerViewController> self() { return sharedFromThisAs<PageContainerViewController>(); }
  void showBlockButtons();
  void buildPages();
  double pageWidth() const;
  std::int64_t boardPageCount() const;

  std::weak_ptr<PageContainerViewControllerDelegate> delegate_;
  std::int64_t pageIndex_;
  std::vector<std::shared_ptr<CommunityBlockViewController>> viewControllers_;
  Blocks blocks_;
};

}  // namespace kelvo
