// The small turning picture of a pull-to-update: while its owner's scroll
// view is dragged down the view slides with the pull (down to `maxOffset`)
// and turns its picture a step per report, then spins while the owner's
// update runs, and carries the owner's update-running flag. The owner (the
// user home tab, another user's page and its lists) feeds it the scroll
// offsets and says when the update starts and ends. Held by its owner
// screen and its superview. Main thread only.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class CALayer;
class UIImageView;

class UpdatingView : public UIView {
 public:
  // A view of `frame` holding a centred picture of `kPicture` that fills it
  // (the owner's interface file may set another picture).
  static std::shared_ptr<UpdatingView> create(CGRect frame);
  static constexpr const char* kPicture = "image_loading_arraw";

  UpdatingView();

  // One drag step, `offset` being the scroll view's vertical content offset
  // (negative when pulled down): the top follows the pull from the resting
  // frame but never goes below `maxOffset`; the picture turns +0.1 radian
  // when the offset did not decrease since the last step, else -0.1.
  void startScrollAnimateWithOffset(double offset);
  // Starts the endless spin of the picture.
  void loadingAnimate();
  // Ends the update: `immediately` puts the view back at its resting frame
  // now, drops the spin and clears `is_updating`; otherwise the picture
  // freezes where it is, the view slides back over 1 s, and then the spin
  // is dropped, the picture's clock restarted and `is_updating` cleared.
  void finishedAnimate(bool immediately);

  void pauseLayer(const std::shared_ptr<CALayer>& layer);
  void resumLayer(const std::shared_ptr<CALayer>& layer);

  // The resting frame; the owner sets it once the view is placed.
  CGRect OriginalFrame() const { return originalFrame_; }
  void setOriginalFrame(CGRect frame) { originalFrame_ = frame; }
  bool is_updating() const { return isUpdating_; }
  void setIs_updating(bool updating) { isUpdating_ = updating; }
  // The turning picture, owned; null turns nothing.
  const std::shared_ptr<UIImageView>& rotationView() const { return rotationView_; }
  void setRotationView(std::shared_ptr<UIImageView> view) { rotationView_ = std::move(view); }
  // The largest y the view's top may take while it follows the drag.
  double maxOffset() const { return maxOffset_; }
  void setMaxOffset(double offset) { maxOffset_ = offset; }
  // The offset of the previous drag step; 0 before the first.
  double last_position() const { return lastPosition_; }

 private:
  std::shared_ptr<CALayer> pictureLayer() const;

  CGRect originalFrame_ = CGRectZero;
  double lastPosition_ = 0;
  bool isUpdating_ = false;
  std::shared_ptr<UIImageView> rotationView_;
  double maxOffset_ = 0;
};

}  // namespace kelvo
