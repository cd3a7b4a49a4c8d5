// The pieces both states of the on-screen log window are drawn with: the
// dark see-through ground, the "LOG" icon at the left of its bar (a triple
// tap on it is how the window is closed from either state) and the plain
// white-titled bar buttons. Stateless; main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIButton;
class UITapGestureRecognizer;
class UIView;

namespace log_panel {

std::shared_ptr<UIView> makeGround(CGRect frame);
// Adds the icon to `ground` and gives it a triple-tap recognizer, returned
// for its target.
std::shared_ptr<UITapGestureRecognizer> addIcon(UIView& ground);
std::shared_ptr<UIButton> makeButton(CGRect frame, const std::string& title);

}  // namespace log_panel
}  // namespace kelvo
