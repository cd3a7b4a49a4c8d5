// The plain label the question screens' rows lay out in their interface
// files: system font, one colour, clear background, added to its parent.
// Free function; main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIColor;
class UILabel;
class UIView;

namespace CellLabel {

std::shared_ptr<UILabel> add(const std::shared_ptr<UIView>& parent, CGRect frame, CGFloat fontSize,
                             const UIColor& colour, const std::string& text = {});

}  // namespace CellLabel
}  // namespace kelvo
