// The load-more footer a table puts under its last row: a full-width
// "更多..." button that asks the delegate for the next page, a spinner while
// it loads and "没有更多" once everything is loaded. The host forwards its
// table's scroll events to load when the user scrolls past the end, and
// reports the end of each load. Held by its table (the footer view); the
// delegate is weak. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UIControl.h"

namespace kelvo {

class LoadMoreDelegate;
class UIActivityIndicatorView;
class UIButton;
class UIScrollView;

class LoadMoreTableView : public UIControl {
 public:
  // loadMoreState values.
  static constexpr std::int64_t kStateMore = 0;
  static constexpr std::int64_t kStateLoading = 1;
  static constexpr std::int64_t kStateNoMore = 2;

  static std::shared_ptr<LoadMoreTableView> create(CGRect frame) { return make<LoadMoreTableView>(frame); }
  // Names the button's action for the hooks.
  static void registerActions();
  ~LoadMoreTableView() override;

  // Any other value is stored and changes nothing on screen.
  void setState(std::int64_t state);
  std::int64_t loadMoreState() const { return loadMoreState_; }
  // The button's action: asks for the next page, only in state 0 and only of
  // a delegate that answers whether it is loading.
  void callDelegateToLoadMore();
  // Asks once the visible area (above a shown keyboard) reaches past the
  // end of the content.
  void loadMorescrollViewDidScroll(UIScrollView& scrollView);
  // State 2 when the delegate says everything is loaded, else 0.
  void loadMoreTabelDataSourceDidFinishedLoading();
  void setDelegate(const std::shared_ptr<LoadMoreDelegate>& delegate) { delegate_ = delegate; }

  const std::shared_ptr<UIButton>& buttonState() const { return buttonState_; }
  const std::shared_ptr<UIActivityIndicatorView>& activityView() const { return activityView_; }

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::weak_ptr<LoadMoreDelegate> delegate_;
  std::int64_t loadMoreState_ = kStateMore;
  std::shared_ptr<UIButton> buttonState_;
  std::shared_ptr<UIActivityIndicatorView> activityView_;
};

}  // namespace kelvo
