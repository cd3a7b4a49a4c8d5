// Twinkles a few views of the adoption list's header: every 0.2 s (a timer
// in the main run loop's default mode, so not while a finger drags) the
// next view gets a pale-yellow four-pointed star that grows and shrinks
// forever; the timer ends one tick after the last view has started.
// Held by the header cell; while its timer runs the timer holds it too.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/CALayerDelegate.h"

namespace kelvo {

class Timer;
class UIView;

class AdoptViewControllerBlingMaker : public CALayerDelegate,
                                      public std::enable_shared_from_this<AdoptViewControllerBlingMaker> {
 public:
  static constexpr double kInterval = 0.2;
  static constexpr double kBlingDuration = 0.8;
  static constexpr const char* kAnimationKey = "bling";

  static std::shared_ptr<AdoptViewControllerBlingMaker> initWithViews(std::vector<std::shared_ptr<UIView>> views);
  ~AdoptViewControllerBlingMaker() override;

  // Clears what runs, then starts the views again from the first.
  void drawBlingOnViews();
  // Removes every view's sparkle and stops the timer.
  void clearBlingFromViews();
  // The timer's tick: the next view's sparkle, or the end of the timer.
  void drawBlingByTimer();
  void drawBlingOnView(UIView& view);
  // Draws the star over the layer's square and stops being its delegate, so
  // the layer keeps the one drawing.
  void drawLayer(CALayer& layer, CGContext& context) override;

  const std::vector<std::shared_ptr<UIView>>& views() const { return views_; }
  const std::shared_ptr<Timer>& timer() const { return timer_; }
  std::int64_t viewIndex() const { return viewIndex_; }

 private:
  std::vector<std::shared_ptr<UIView>> views_;
  std::shared_ptr<Timer> timer_;
  std::int64_t viewIndex_ = 0;
};

}  // namespace kelvo
