// The numbered page indicator of the answers: a row of grey dots 18 points
// apart and a green marker over the current one holding its 1-based page
// number. The answers cells use 5 positions whatever the number of answers:
// a page beyond the last position keeps the marker on the last dot (and one
// below 0 on the first) while the number still tells the real page.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UILabel;

class KXTabTipView : public UIView {
 public:
  static constexpr CGFloat kPositionSide = 18;
  static constexpr CGFloat kDotSide = 6;
  static constexpr CGFloat kMarkerSide = 14;

  // A zero-frame view set up with `nums` positions.
  static std::shared_ptr<KXTabTipView> viewWithNums(std::int64_t nums);
  // Frame (0, 0, nums × 18, 18), the positions, the marker on the first.
  void initWithNums(std::int64_t nums);
  // Puts the marker on position `index` (clamped to the positions) and
  // shows index + 1 (at least 1). `currentIndex` does not change.
  void goIndex(std::int64_t index);

  std::int64_t currentIndex() const { return currentIndex_; }
  std::int64_t counts() const { return counts_; }
  const std::vector<std::shared_ptr<UIView>>& normalViewArr() const { return normalViewArr_; }
  const std::shared_ptr<UIView>& highLightView() const { return highLightView_; }
  const std::shared_ptr<UILabel>& indexLabel() const { return indexLabel_; }

 private:
  void insertNormalView(const std::shared_ptr<UIView>& view);

  std::int64_t currentIndex_ = 0;
  std::int64_t counts_ = 0;
  std::vector<std::shared_ptr<UIView>> normalViewArr_;
  std::shared_ptr<UIView> highLightView_;
  std::shared_ptr<UILabel> indexLabel_;
};

}  // namespace kelvo
