// The common part of the pull-down header and pull-up footer of a list: it
// sits in the list's scroll view, measures how far the list is pulled past
// its rest position, turns its arrow, spinner and text with the state, and
// starts a refresh when a far enough pull is released. Held by its scroll
// view (a subview) and by whoever drives it (KXRefreshViewManager or a
// screen); the scroll view is not owned. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class CALayer;
class UIActivityIndicatorView;
class UIImage;
class UILabel;
class UIScrollView;

class KXRefreshBaseView : public UIView {
 public:
  // refreshState values.
  static constexpr std::int32_t kStatePulling = 0;  // releasing now starts a refresh
  static constexpr std::int32_t kStateNormal = 1;
  static constexpr std::int32_t kStateRefreshing = 2;
  static constexpr std::int32_t kStateAllLoaded = 3;  // footer only
  // How far past the rest position a pull must go (strictly) to arm.
  static constexpr CGFloat kTriggerDistance = 40;
  static constexpr double kAnimationDuration = 0.3;

  // Run once each time a refresh starts, after the list has opened.
  using BeginBlock = std::function<void(KXRefreshBaseView& view)>;
  using AllLoadedBlock = std::function<bool(KXRefreshBaseView& view)>;

  // A view of kind T in `scrollView`: takes its frame, builds its parts,
  // attaches itself and enters the normal state.
  template <typename T>
  static std::shared_ptr<T> initWithScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
    auto view = make<T>(CGRectZero);
    view->setUpWithScrollView(scrollView);
    return view;
  }
  ~KXRefreshBaseView() override;

  // The scroll view's delegate calls of the same meaning.
  virtual void scrollViewDidScroll();
  virtual void scrollViewDidEndDragging();
  virtual void scrollViewWillEndDraggingWithVelocity(CGPoint velocity, CGPoint& targetContentOffset);
  virtual void scrollViewStateChange();
  // Nothing happens when the state does not change.
  virtual void setState(std::int32_t state);
  // The first scroll view set gives the initial inset; later ones keep it.
  virtual void setScrollView(const std::shared_ptr<UIScrollView>& scrollView);
  virtual void beginRefresh() {}
  virtual void endRefresh() {}
  // The rest position of the pull measure.
  virtual CGFloat validY() const { return 0; }
  virtual CGRect refreshLabelRect() const { return CGRectZero; }
  virtual std::shared_ptr<UIImage> arrowImage() const { return nullptr; }
  virtual CGRect arrowRect() const { return CGRectZero; }
  // -1 header, +1 footer: the sign that turns the content offset into a pull.
  virtual int viewType() const { return -1; }
  bool isRefreshing() const { return refreshState_ == kStateRefreshing; }

  std::int32_t refreshState() const { return refreshState_; }
  std::shared_ptr<UIScrollView> scrollView() const { return scrollView_.lock(); }
  UIEdgeInsets scrollViewInitInset() const { return scrollViewInitInset_; }
  bool hasInitInset() const { return hasInitInset_; }
  void setBeginBlock(BeginBlock block) { beginBlock_ = std::move(block); }
  void setIsAllLoadedBlock(AllLoadedBlock block) { isAllLoadedBlock_ = std::move(block); }

  const std::shared_ptr<UILabel>& labelRefresh() const { return labelRefresh_; }
  const std::shared_ptr<UIActivityIndicatorView>& refreshIndicator() const { return refreshIndicator_; }
  const std::shared_ptr<CALayer>& imageArrow() const { return imageArrow_; }

 protected:
  // Subclasses build their own parts first, then call this.
  virtual void initSubviews();
  // The pull: the content offset's y times viewType.
  CGFloat pull() const;
  void runBeginBlock();
  bool askAllLoaded();
  // A refresh has begun: the list opens by kTriggerDistance past its
  // initial inset at this view's edge, animated, then the begin block runs.
  // Nothing without a scroll view.
  void openForRefresh();
  // The refresh is over: the list goes back to its initial inset, animated;
  // then `done` runs with the scroll view (null once it has gone), only
  // while this view lives.
  void closeAfterRefresh(std::function<void(const std::shared_ptr<UIScrollView>& scrollView)> done);
  // Read by the footer alone: a refresh elsewhere holds it still.
  virtual bool isHeldStill() { return false; }

  std::weak_ptr<UIScrollView> scrollView_;
  UIEdgeInsets scrollViewInitInset_{};
  bool hasInitInset_ = false;
  std::int32_t refreshState_ = kStatePulling;
  BeginBlock beginBlock_;
  AllLoadedBlock isAllLoadedBlock_;
  std::shared_ptr<UILabel> labelRefresh_;
  std::shared_ptr<UIActivityIndicatorView> refreshIndicator_;
  std::shared_ptr<CALayer> imageArrow_;

 private:
  void setUpWithScrollView(const std::shared_ptr<UIScrollView>& scrollView);
};

}  // namespace kelvo
