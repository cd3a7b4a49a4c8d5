// The one-time overlay that tells an answerer the question's picture can be
// opened full screen, from the interface file "ImagePreViewGuideView". It
// fades in below a sibling (the composer) and fades out and leaves on a tap
// anywhere. Held by the view it is shown on; main thread.
#pragma once

#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIGestureRecognizer;

class ImagePreViewGuideView : public UIView {
 public:
  static constexpr const char* kNibName = "ImagePreViewGuideView";
  static constexpr const char* kText = "点击题目图片可以查看大图哦";
  static constexpr double kFadeSeconds = 0.3;

  static void registerNib();
  // The interface file's view with `frame`; null when the file holds none.
  static std::shared_ptr<ImagePreViewGuideView> imagePreViewGuideViewWithFrame(CGRect frame);
  ~ImagePreViewGuideView() override;

  // Directly below `sibling` in `view`, fading in.
  void showOnView(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
  void tapBackgound(UIGestureRecognizer& recognizer);
  // Fades out, then leaves its superview.
  void dismiss();
};

}  // namespace kelvo
