// The thin bar under the navigation bar that grows while a web page loads
// and runs to the end once it has loaded: towards nine tenths of the width
// over 5 seconds from the start; at the finish it stands where 5 seconds
// would take the full width (or at nine tenths, after 5 seconds), runs to
// the full width in half a second and disappears. Held by its web screen's
// view tree; main thread only.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIImageView;

class KXProgressView : public UIView {
 public:
  static constexpr double kGrowSeconds = 5;
  static constexpr double kGrowShare = 0.9;
  static constexpr double kFinishSeconds = 0.5;

  // A new view at (0, 64, screen width, 2), 20 points higher on a system
  // before the one with the translucent bars.
  static std::shared_ptr<KXProgressView> defaultProgresView();
  static std::shared_ptr<KXProgressView> initWithDefaultFrame() { return defaultProgresView(); }
  static std::shared_ptr<KXProgressView> create(CGRect frame = CGRectZero) { return make<KXProgressView>(frame); }

  bool isLoading() const { return loading_; }

  // A page load has started: the bar restarts from 1 point and grows.
  void didStartLoad();
  // The page has loaded (or failed): the bar runs to the end and the view
  // hides.
  void didFinishLoad();
  void setProgressWidth(double width);

  // The track and the bar.
  const std::shared_ptr<UIImageView>& backgroundImage() const { return backgroundImage_; }
  const std::shared_ptr<UIImageView>& progressImage() const { return progressImage_; }

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<UIImageView> backgroundImage_;
  std::shared_ptr<UIImageView> progressImage_;
  bool loading_ = false;
  // On the run loop's clock.
  double startTime_ = 0;
  // Counts the loads, so that a finishing run that a new load interrupted
  // does not hide the new one.
  unsigned loadNumber_ = 0;
};

}  // namespace kelvo
