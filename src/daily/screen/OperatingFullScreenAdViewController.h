// The full-screen launch advert: its picture over the whole screen right
// after launch, leaving by itself (back to the tab bar) after its duration.
// A tap leaves at once for the destination of its key (a tab page, the ask
// screen, the ranking, the practice, the app share panel, the store, my
// items, the login flow; any other key just closes it), the new screen shown
// right above the tab bar. A key that opens nothing (12, or 13 to 15 signed
// out) leaves the advert up with its timed return still running. The shell
// opens it by name with initWithImage:destinationKey:duration: and pushes it
// over the tab bar. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class UIImage;
class UIImageView;

class OperatingFullScreenAdViewController : public BaseViewController {
 public:
  // How long an advert without a positive duration stays.
  static constexpr double kDefaultDuration = 3;

  OperatingFullScreenAdViewController();

  // Registers the screen and its interface file.
  static void registerClass();

  const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
  void setImageView(std::shared_ptr<UIImageView> view) { imageView_ = std::move(view); }
  const std::shared_ptr<UIImage>& image() const { return image_; }
  void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
  std::int64_t destinationKey() const { return destinationKey_; }
  void setDestinationKey(std::int64_t key) { destinationKey_ = key; }
  double duration() const { return duration_; }
  void setDuration(double seconds) { duration_ = seconds; }

  // Shows the picture, takes taps, and schedules dismissToHome after the
  // duration.
  void viewDidLoad() override;
  // Pops the navigation controller to its root without animation.
  void dismissToHome();
  // The tap: the timed return is cancelled when the key leads somewhere,
  // then dismissAndRedirect and "9701".
  void actionTap();
  // Leaves for the destination of the key.
  void dismissAndRedirect();
  // Whether a tap now would open something (and so close the advert).
  bool tapLeaves() const;
  bool timedReturnPending() const { return timedReturnPending_; }

 private:
  std::shared_ptr<UIImageView> imageView_;
  std::shared_ptr<UIImage> image_;
  std::int64_t destinationKey_ = 0;
  double duration_ = 0;
  bool timedReturnPending_ = false;
};

}  // namespace kelvo
