// The first-use guide over the own camera: a landscape card that, when
// touched, plays the photo-taking guide movie full screen and goes away when
// the movie ends. Made by the camera overlay; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class FullScreenMoviePlayer;
class KXCameraUserGuideView;
class UIGestureRecognizer;

// Held weakly.
class KXCameraUserGuideViewDelegate {
 public:
  virtual ~KXCameraUserGuideViewDelegate() = default;
  virtual void cameraUserGuideViewWillDismiss(KXCameraUserGuideView& guide) { (void)guide; }
};

class KXCameraUserGuideView : public UIView {
 public:
  static constexpr const char* kMovieName = "mp4_guide_take_photo";
  static constexpr const char* kMovieType = "mp4";
  static constexpr const char* kGuideText = "点击观看拍照教程";

  // The guide as its interface file lays it out.
  static std::shared_ptr<KXCameraUserGuideView> view();
  // Names the guide's touch for the hooks.
  static void registerActions();

  void setDelegate(const std::shared_ptr<KXCameraUserGuideViewDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<FullScreenMoviePlayer>& moviePlayer() const { return moviePlayer_; }

  // The touch on the guide: plays the movie.
  void guideTouched(UIGestureRecognizer& recognizer);
  // Tells the delegate that the guide goes away.
  void dismiss();

 private:
  std::weak_ptr<KXCameraUserGuideViewDelegate> delegate_;
  std::shared_ptr<FullScreenMoviePlayer> moviePlayer_;
};

}  // namespace kelvo
