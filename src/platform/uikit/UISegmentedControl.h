// A row of segments with titles, of equal width unless one is set. A tap on
// an enabled segment selects it and sends ValueChanged when the selection
// changed (a momentary control sends it on every tap and keeps nothing
// selected). Setting the selected index from code sends nothing.
// Held by std::shared_ptr; main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UIControl.h"

namespace kelvo {

inline constexpr int UISegmentedControlNoSegment = -1;

class UISegmentedControl : public UIControl {
 public:
  static std::shared_ptr<UISegmentedControl> create(std::vector<std::string> items = {});

  static constexpr CGFloat kHeight = 29;

  int numberOfSegments() const { return static_cast<int>(segments_.size()); }
  // Empty for an index out of range.
  std::string titleForSegmentAtIndex(int index) const;
  void setTitle(const std::string& title, int index);
  // `index` is clamped to 0...numberOfSegments.
  void insertSegmentWithTitle(const std::string& title, int index, bool animated = false);
  void removeSegmentAtIndex(int index, bool animated = false);
  void removeAllSegments();
  // UISegmentedControlNoSegment when none; out-of-range values select none.
  int selectedSegmentIndex() const { return selected_; }
  void setSelectedSegmentIndex(int index);
  bool isMomentary() const { return momentary_; }
  void setMomentary(bool on) { momentary_ = on; }
  void setEnabled(bool enabled, int segment);
  bool isEnabledForSegmentAtIndex(int segment) const;
  using UIControl::setEnabled;
  // 0: shares the width left over equally.
  void setWidth(CGFloat width, int segment);
  CGFloat widthForSegmentAtIndex(int segment) const;
  // The segment under `x` (in bounds coordinates); -1 when none.
  int segmentAtX(CGFloat x) const;

  CGSize sizeThatFits(CGSize size) const override;
  // The titles joined by "|".
  std::string inspectionText() const override;
  // A rounded frame in the tint colour with lines between the segments; the
  // selected segment filled with the tint and titled in white, the others
  // titled in the tint (13-point system font, centred; disabled ones faded).
  void drawRect(CGRect rect) override;

 protected:
  void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;

 private:
  struct Segment {
    std::string title;
    bool enabled = true;
    CGFloat width = 0;
  };
  std::vector<Segment> segments_;
  int selected_ = UISegmentedControlNoSegment;
  bool momentary_ = false;
};

}  // namespace kelvo
