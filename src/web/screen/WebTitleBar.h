// The title bar of the browser and store screens, as pages set it through
// "dataTransfer_target_dailyTitleName" ({"show": bool, "content": [title,
// subtitle]}): hidden, one line of 20-point type, or a 16-point title over
// a subtitle. The bar's views belong to the screen's interface file; this
// value only names them and the screen's default texts. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace kelvo {

class NSLayoutConstraint;
class UILabel;

struct WebTitleBar {
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UILabel> labelSubtitle;
  std::shared_ptr<NSLayoutConstraint> constrainLabelTitleBottom;
  // The texts before the page's own: above a subtitle, the subtitle, alone.
  std::string twoLineTitle;
  std::string subtitle;
  std::string oneLineTitle;

  // Applies the page's data; anything but a dictionary shows the one-line
  // default.
  void apply(const Value& data) const;
};

}  // namespace kelvo
