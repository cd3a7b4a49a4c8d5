// The load-earlier view above the first row of a discussion: pulled down
// past 40 points it offers to load, released there it holds the list open
// with a spinner while its delegate loads the earlier page, then closes;
// once its delegate says everything is loaded it hides for good. While
// waiting it shows one of seven tips over one of three pictures, both
// drawn again at random after every load. Made and fed the table's scroll
// events by the discussion's table adapter, which owns it; main thread.
#pragma once

#include <array>
#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class CALayer;
class UIActivityIndicatorView;
class UIImageView;
class UILabel;
class UIScrollView;
class UITableView;
class VipRefreshView;

// Held weakly; asked only while it exists.
class VipRefreshViewDelegate {
 public:
  virtual ~VipRefreshViewDelegate() = default;
  // Start loading the earlier page.
  virtual void vipRefreshViewDidBeginRefresh(VipRefreshView& view) = 0;
  virtual bool vipRefreshViewDataSourceIsLoading(VipRefreshView& view) = 0;
  virtual bool vipRefreshViewDataSourceIsAllLoaded(VipRefreshView& view) = 0;
};

class VipRefreshView : public UIView {
 public:
  enum PullState : int { kPulling = 0, kNormal = 1, kLoading = 2, kAllLoaded = 3 };
  static constexpr const char* kPullingText = "放手即加载...";
  static constexpr const char* kNormalText = "下拉可以加载更多...";
  static constexpr const char* kLoadingText = "正在加载";
  // The pull (points above the top) past which a release loads.
  static constexpr double kThreshold = 40;
  static constexpr double kAnimationSeconds = 0.3;
  static constexpr const char* kArrowPicture = "image_blueArrow.png";
  static constexpr const char* kBackgroundFormat = "image_refresh_background_%i.png";
  static constexpr std::array<const char*, 7> kTips = {
      "有学霸的地方就有晴天~", "学霸乃人类进步的阶梯~", "消灭难题乃我辈使命~", "互相交流是进步之道哦~",
      "采纳答案是一种美德~",   "Pibbet专区有礼品兑换哦~", "认真答题能获得优解哦~"};

  VipRefreshView();
  ~VipRefreshView() override;

  std::shared_ptr<VipRefreshViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<VipRefreshViewDelegate>& delegate) { delegate_ = delegate; }
  int pullState() const { return pullState_; }
  void setState(int state);

  // The table's scroll events, passed on by the adapter.
  void refreshScrollViewDidScroll(UIScrollView& scrollView);
  void refreshScrollViewDidEndDragging(UIScrollView& scrollView);
  void refreshScrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint& targetContentOffset);
  // A load ended, well or not: the list closes, the tip and picture change,
  // and the view rests (or hides, when all is loaded).
  void refreshScrollViewDataSourceDidFinishedLoading(UIScrollView& scrollView);
  // Starts a load without a gesture.
  void autoRefresh(UITableView& tableView);
  bool isDelegateAllLoaded();

  const std::shared_ptr<UILabel>& labelRefresh() const { return labelRefresh_; }
  const std::shared_ptr<UILabel>& labelTips() const { return labelTips_; }
  const std::shared_ptr<UIImageView>& backgroundImage() const { return backgroundImage_; }
  const std::shared_ptr<UIActivityIndicatorView>& refreshIndicator() const { return refreshIndicator_; }
  const std::shared_ptr<CALayer>& imageArrow() const { return imageArrow_; }

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  bool delegateIsLoading();
  // A load is starting (released, opening animation running) or running.
  bool isBusy();
  void showRandomTipAndBackground();
  void beginRefresh();

  std::weak_ptr<VipRefreshViewDelegate> delegate_;
  int pullState_ = kNormal;
  // Released past the threshold; the delegate is told when the list has
  // opened.
  bool refreshStarting_ = false;
  std::shared_ptr<UILabel> labelRefresh_;
  std::shared_ptr<UILabel> labelTips_;
  std::shared_ptr<UIImageView> backgroundImage_;
  std::shared_ptr<UIActivityIndicatorView> refreshIndicator_;
  std::shared_ptr<CALayer> imageArrow_;
};

}  // namespace kelvo
