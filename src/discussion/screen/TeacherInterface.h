// The frame the teacher screens' interface files share: a green header with
// the back button and the title, and the content area below it. Free
// functions for the screens' builders; main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIButton;
class UILabel;
class UIView;

namespace TeacherInterface {

inline constexpr CGFloat kHeaderHeight = 64;

struct Frame {
  std::shared_ptr<UIView> view;     // the screen's whole view
  std::shared_ptr<UIView> header;
  std::shared_ptr<UIButton> back;   // "返回" until the back setter titles it
  std::shared_ptr<UILabel> title;
  std::shared_ptr<UIView> content;  // under the header, to the bottom
};

Frame build(const std::string& title);
// A white-titled button at `frame` in the header.
std::shared_ptr<UIButton> headerButton(const Frame& frame, CGRect place, const std::string& title);

}  // namespace TeacherInterface
}  // namespace kelvo
