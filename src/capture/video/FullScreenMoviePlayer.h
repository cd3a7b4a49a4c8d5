// Plays a short guide movie of the application bundle in landscape over
// everything else, in a window of its own: fades it in, keeps its place
// across a trip to the background, and on the movie's end calls the finish
// callback, then fades out and takes its window away. Held by the screen
// that plays it; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/media/MPMoviePlayerController.h"

namespace kelvo {

class UIWindow;

class FullScreenMoviePlayer : public MPMoviePlayerController {
 public:
  using FinishBlock = std::function<void()>;
  static constexpr double kFadeDuration = 0.5;

  // The movie `name`.`type` of the main bundle; `finishBlock` (may be
  // empty) runs once the movie ends, before the fade-out. The window is
  // made but stays hidden until play.
  static std::shared_ptr<FullScreenMoviePlayer> initWithResourceName(const std::string& name, const std::string& type,
                                                                     FinishBlock finishBlock);
  ~FullScreenMoviePlayer() override;

  // Shows the window, fades the movie in over kFadeDuration and starts it
  // when the fade completes.
  void play() override;

  // The window carrying the movie; null once the movie has ended.
  const std::shared_ptr<UIWindow>& window() const { return window_; }
  // Where the movie stood when the application last left the foreground.
  double alreadyPlayTime() const { return alreadyPlayTime_; }

 private:
  void addMovieOnWindow();
  void observe();
  void didMovieFinished();
  void didEnterBackground();
  void willEnterForeground();
  void startPlayback();

  FinishBlock finishBlock_;
  std::shared_ptr<UIWindow> window_;
  double alreadyPlayTime_ = 0;
};

}  // namespace kelvo
