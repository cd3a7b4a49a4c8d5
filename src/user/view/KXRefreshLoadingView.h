// The pull-to-refresh header of the user home and of another user's
// profile: a strip above the table that slides down with the pull, turns its
// picture a step per scroll report, tells the user to pull or to release,
// spins while the screen reloads and slides back when the reload is over.
// It reloads nothing and watches nothing: the screen feeds it the table's
// scroll positions and moves it between states. Held by its screen and its
// superview. Main thread only.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class CALayer;
class UIImageView;
class UILabel;
class UIScrollView;

class KXRefreshLoadingView : public UIView {
 public:
  enum State : int { kStatePull = 0, kStateRelease = 1, kStateRefreshing = 2, kStateFinishing = 3 };
  static constexpr const char* kPullText = "下拉刷新";
  static constexpr const char* kReleaseText = "松手刷新";
  static constexpr const char* kRefreshingText = "正在刷新";
  static constexpr const char* kPicture = "image_loading_arraw";

  // A header of `frame` with the picture on the left of a centred state
  // label (what the screens' interface files hold). Not yet in a state:
  // the screen sets the four values and calls changeStateTo(0).
  static std::shared_ptr<KXRefreshLoadingView> create(CGRect frame);

  KXRefreshLoadingView();

  // One scroll report of the screen's table: a pull (negative offset) moves
  // the top to min(maxOffsetY, resting top + pull), switches between pull
  // and release at phaseOneOffsetY and turns the picture a step, forward
  // while the pull grows. Ignored when not pulled and while refreshing or
  // finishing.
  void scrollWithScrollview(UIScrollView& scrollView);
  // 0: resting frame now, spin removed, "下拉刷新"; 1: "松手刷新"; 2: spin
  // and slide to PhaseOneFrame; 3: freeze, slide back in 0.3 s, then 0.
  // Other values do nothing.
  void changeStateTo(int state);
  // The spin, and a 0.5 s move to PhaseOneFrame.
  void loadingAnimate();
  // The finish: the picture freezes, the header slides back to
  // OriginalFrame in 0.3 s, then state 0 and the picture's clock restarts.
  void finishedLoadingAnimate();

  void pauseLayer(const std::shared_ptr<CALayer>& layer);
  void resumLayer(const std::shared_ptr<CALayer>& layer);

  int currentSate() const { return currentSate_; }
  CGRect OriginalFrame() const { return originalFrame_; }
  void setOriginalFrame(CGRect frame) { originalFrame_ = frame; }
  CGRect PhaseOneFrame() const { return phaseOneFrame_; }
  void setPhaseOneFrame(CGRect frame) { phaseOneFrame_ = frame; }
  // The lowest y the top may reach while pulled.
  double maxOffsetY() const { return maxOffsetY_; }
  void setMaxOffsetY(double y) { maxOffsetY_ = y; }
  // The pull distance from which letting go starts a reload.
  double phaseOneOffsetY() const { return phaseOneOffsetY_; }
  void setPhaseOneOffsetY(double y) { phaseOneOffsetY_ = y; }

  // Owned parts; null ones are skipped.
  const std::shared_ptr<UIImageView>& rotationView() const { return rotationView_; }
  void setRotationView(std::shared_ptr<UIImageView> view) { rotationView_ = std::move(view); }
  const std::shared_ptr<UILabel>& rotationStateText() const { return rotationStateText_; }
  void setRotationStateText(std::shared_ptr<UILabel> label) { rotationStateText_ = std::move(label); }

 private:
  std::shared_ptr<CALayer> pictureLayer() const;
  void showText(const char* text);

  CGRect originalFrame_ = CGRectZero;
  CGRect phaseOneFrame_ = CGRectZero;
  double maxOffsetY_ = 0;
  double phaseOneOffsetY_ = 0;
  int currentSate_ = kStatePull;
  double lastOffsetY_ = 0;
  std::shared_ptr<UIImageView> rotationView_;
  std::shared_ptr<UILabel> rotationStateText_;
};

}  // namespace kelvo
