// What the user area's two-page screens (collections, my community posts)
// share: a title bar with its back button, two tab buttons (tags 100 and
// 101) over an underline, a dimming view shown only on page 0, and a
// horizontal pager whose pages load the first time they become current. A
// page changes by a tab tap or at the end of a swipe; the screens differ in
// how the underline moves. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/uikit/UIScrollView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class UIButton;
class UIControl;
class UILabel;

class UserTabPagerViewController : public BaseViewController, public UIScrollViewDelegate {
 public:
  // Names its control and gesture actions for the hooks; called at start-up.
  static void registerActions();
  static constexpr std::int64_t kFirstTabTag = 100;
  static constexpr std::int64_t kPageCount = 2;

  explicit UserTabPagerViewController(std::string nibName);
  ~UserTabPagerViewController() override;

  // The interface file both screens share, its outlets given to `screen`
  // when there is one: the title bar reads `title`, the tabs `tabs`.
  static std::shared_ptr<UIView> buildPagerInterface(const std::shared_ptr<UserTabPagerViewController>& screen,
                                                     const std::string& title, const std::string (&tabs)[2]);

  // updateButtons, updateGreenBar, updateScrollView, in this order.
  void didPageChange(std::int64_t index);
  void onButtonItem(UIControl& sender);
  void updateButtons(std::int64_t index);
  virtual void updateGreenBar(std::int64_t index) = 0;
  void updateScrollView(std::int64_t index);
  void setResutnState();
  // The page under the pager's middle when a swipe settles.
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

  std::int64_t currentIndex() const { return currentIndex_; }

  // Outlets.
  std::shared_ptr<UIButton> buttonBack;
  std::shared_ptr<UILabel> titleLabel;
  std::shared_ptr<UIScrollView> scrollView;
  std::shared_ptr<UIView> viewGreenBar, alphaView;

 protected:
  void setCurrentIndex(std::int64_t index) { currentIndex_ = index; }
  // The pager's content, two pages wide, and no scroll-to-top.
  void sizePager();
  // `page` as a child controller, its view at page `index` of the pager
  // unless it is already placed.
  void placePage(const std::shared_ptr<UIViewController>& page, std::size_t index);
  // The end of a tab change: the dimming view, then the page's first load.
  void finishPageChange(std::int64_t index);
  // The page at `index` loads its first page (once).
  virtual void loadFirstPageOfPage(std::int64_t index) = 0;
  // The underline slides under tab `index` over `seconds`, then the page
  // change finishes.
  void slideGreenBar(std::int64_t index, double seconds);
  // The underline follows the finger: the pager's offset over its content
  // width, unrounded, of the screen's width.
  void followPagerWithGreenBar(const UIScrollView& pager);

 private:
  std::int64_t currentIndex_ = 0;
};

}  // namespace kelvo
