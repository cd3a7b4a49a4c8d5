// The banner strip: a horizontally paged row of pictures that wraps around
// endlessly through three slots (before, current, after), a page control,
// an automatic advance every few seconds on a 1 s default-mode timer (so it
// waits while the user drags), and taps reported with the shown page. One
// picture is a static, tappable picture; an empty list shows nothing and
// runs no timer. Held by its superview (and by its timer until removed);
// main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

class ImageViewPagerDelegate;
class Timer;
class UIImage;
class UIImageView;
class UIPageControl;
class UITapGestureRecognizer;

class KXImageViewPager : public UIView, public UIScrollViewDelegate {
 public:
  static constexpr double kTickSeconds = 1;
  static constexpr double kAdvanceSeconds = 0.7;

  static std::shared_ptr<KXImageViewPager> viewPagerWithFrame(CGRect frame,
                                                              const std::vector<std::shared_ptr<UIImage>>& images,
                                                              const std::shared_ptr<ImageViewPagerDelegate>& delegate,
                                                              bool autoPlay, int updateInterval);
  static std::shared_ptr<KXImageViewPager> viewPagerWithFrame(CGRect frame, const std::vector<std::string>& imageUrls,
                                                              const std::shared_ptr<UIImage>& loadingImage,
                                                              const std::shared_ptr<ImageViewPagerDelegate>& delegate,
                                                              bool autoPlay, int updateInterval);
  // Sets the frame and configures this pager (made from an interface file).
  void setViewPagerWithFrame(CGRect frame, const std::vector<std::string>& imageUrls,
                             const std::shared_ptr<UIImage>& loadingImage,
                             const std::shared_ptr<ImageViewPagerDelegate>& delegate, bool autoPlay,
                             int updateInterval);

  const std::vector<std::shared_ptr<UIImageView>>& imageViews() const { return imageViews_; }
  const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<UIPageControl>& pageControl() const { return pageControl_; }
  bool isPlaying() const;

  // Stops the timer and the tap recognizer, then leaves the view tree.
  void removeFromSuperview();

  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

 private:
  void configure(std::vector<std::shared_ptr<UIImageView>> views, const std::shared_ptr<ImageViewPagerDelegate>& delegate,
                 bool autoPlay, int updateInterval);
  void tick();
  void rebuildSlots();
  void placeOther(bool right);
  void stepPage(int step);
  void tapped();
  int count() const { return static_cast<int>(imageViews_.size()); }
  CGRect slot(int index) const;

  std::weak_ptr<ImageViewPagerDelegate> delegate_;
  std::vector<std::shared_ptr<UIImageView>> imageViews_;
  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<UIPageControl> pageControl_;
  std::shared_ptr<UITapGestureRecognizer> tapGesture_;
  std::shared_ptr<Timer> timer_;
  int tickCount_ = 0;
  int updateInterval_ = 1;
};

}  // namespace kelvo
