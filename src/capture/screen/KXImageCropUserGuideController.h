// The crop screen's first-use guide: a landscape card that, when touched,
// plays the crop guide movie full screen and goes away when the movie ends.
// Loaded from its interface file "KXImageCropUserGuideController"; held as
// a child by the crop screen. Main thread only.
#pragma once

#include <memory>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class FullScreenMoviePlayer;
class UIGestureRecognizer;

class KXImageCropUserGuideController : public BaseViewController {
 public:
  static constexpr const char* kNibName = "KXImageCropUserGuideController";
  static constexpr const char* kMovieName = "mp4_guide_crop_photo";
  static constexpr const char* kMovieType = "mp4";

  // Registers the interface file; part of the library's registration.
  static void registerNib();
  static std::shared_ptr<KXImageCropUserGuideController> create();

  KXImageCropUserGuideController();
  ~KXImageCropUserGuideController() override;

  const std::shared_ptr<FullScreenMoviePlayer>& moviePlayer() const { return moviePlayer_; }

  // The interface file's tap: plays the movie, dismissing the guide when it
  // ends.
  void onTouchView(UIGestureRecognizer& recognizer);
  // Takes the guide's view and the guide itself off the crop screen.
  void dismiss();

 private:
  std::shared_ptr<FullScreenMoviePlayer> moviePlayer_;
};

}  // namespace kelvo
