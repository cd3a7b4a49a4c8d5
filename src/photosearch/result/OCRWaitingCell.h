// The row of a search waiting for its result (display state 1): the fake
// progress in a loading view and a tip below it. Configured (not made) by
// initWithTimer; the loading view is made when the cell is loaded.
#pragma once

#include <memory>
#include <string>

#include "photosearch/result/OCRBaseTableViewCell.h"

namespace kelvo {

class OCRResultLoadingView;
class UILabel;
class WaitingTimer;

class OCRWaitingCell : public OCRBaseTableViewCell {
 public:
  static constexpr const char* kNibName = "OCRWaitingCell";
  static void registerNib();

  // Keeps `timer`, gives it this cell's loading view, starts it from 0 and
  // shows `tip`.
  void initWithTimer(const std::shared_ptr<WaitingTimer>& timer, const std::string& tip);

  const std::shared_ptr<WaitingTimer>& timer() const { return timer_; }
  const std::shared_ptr<OCRResultLoadingView>& loadingView() const { return loadingView_; }

  // Outlets.
  std::shared_ptr<UILabel> tipLabel;

  // The loaded cell's set-up: the loading view at y 20, animating.
  void awakeFromNib();

 private:
  std::shared_ptr<WaitingTimer> timer_;
  std::shared_ptr<OCRResultLoadingView> loadingView_;
};

}  // namespace kelvo
