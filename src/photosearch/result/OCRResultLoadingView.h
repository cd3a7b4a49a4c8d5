// The animated waiting picture of a photo search with its percentage: four
// frames ("search_loading_gif_0" to "_3") played at 0.6 s a cycle, and a
// label over the picture's top left reading "37%". Shown by the waiting
// cell, driven by the WaitingTimer. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIImageView;
class UILabel;

class OCRResultLoadingView : public UIView {
 public:
  static constexpr CGFloat kHeight = 122;
  static constexpr double kCycleSeconds = 0.6;
  static constexpr const char* kFrameNameFormat = "search_loading_gif_%i";
  static constexpr int kFrameCount = 4;

  // A new view of (0, 0, screen width, 122).
  static std::shared_ptr<OCRResultLoadingView> view();

  void startAnimating();
  void stopAnimating();
  // The label reads n followed by "%".
  void setProgress(std::int64_t progress);

  const std::shared_ptr<UILabel>& progressLabel() const { return progressLabel_; }
  const std::shared_ptr<UIImageView>& loadingGifImageView() const { return loadingGifImageView_; }

  void initWithFrame(CGRect frame) override;

 private:
  std::shared_ptr<UILabel> progressLabel_;
  std::shared_ptr<UIImageView> loadingGifImageView_;
};

}  // namespace kelvo
