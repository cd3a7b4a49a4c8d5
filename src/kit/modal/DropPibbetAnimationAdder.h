// The reward scene over the whole screen: falling Pibbet coins play once, a
// sparkle starts over them at 0.8 s, the caption fades in under them at
// 1.0 s, and the scene fades away by itself, its window gone about 3.3 s
// after the start. It runs in a window of its own at alert level (taking
// every touch while it is up) and holds itself through its timers and
// animations until it has finished, so callers make one, start it and let
// it go. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class Timer;
class UIImage;
class UIImageView;
class UILabel;
class UIView;
class UIWindow;

class DropPibbetAnimationAdder : public std::enable_shared_from_this<DropPibbetAnimationAdder> {
 public:
  static constexpr double kBlingDelaySeconds = 0.8;
  static constexpr double kLabelDelaySeconds = 1.0;

  static std::shared_ptr<DropPibbetAnimationAdder> create() { return std::make_shared<DropPibbetAnimationAdder>(); }

  // Keeps the caption text (empty: no caption shows), builds the scene and
  // starts it. Call once.
  void startDropPibbetWithBottomText(const std::string& text);

  // The steps, in order.
  void initContextView();
  void initImageViews();
  void startAnimation();
  void startPibbetAnimation();
  void startBlingAnimation();
  void startLabelAnimation();
  void stopAnimation();

  // The frames: 25 falling coins (the last also the still picture), 20
  // sparkles.
  static std::vector<std::shared_ptr<UIImage>> dropPibbetImages();
  static std::vector<std::shared_ptr<UIImage>> blingImages();

  // Null before the scene is built and once it has finished.
  const std::shared_ptr<UIWindow>& window() const { return window_; }
  std::shared_ptr<UIView> contextView() const { return contextView_.lock(); }
  const std::shared_ptr<UIImageView>& imageViewPibbet() const { return imageViewPibbet_; }
  const std::shared_ptr<UIImageView>& imageViewBling() const { return imageViewBling_; }
  const std::shared_ptr<UILabel>& labelContent() const { return labelContent_; }
  const std::string& stringBottom() const { return stringBottom_; }

 private:
  std::shared_ptr<UIWindow> window_;
  // The window holds it.
  std::weak_ptr<UIView> contextView_;
  std::shared_ptr<UIImageView> imageViewPibbet_;
  std::shared_ptr<UIImageView> imageViewBling_;
  std::shared_ptr<UILabel> labelContent_;
  std::string stringBottom_;
};

}  // namespace kelvo
