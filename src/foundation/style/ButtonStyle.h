// The praise button of answers: a white rounded box with the praise icon and
// the praise count. Stateless; works on a button the caller holds; main
// thread.
#pragma once

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIButton;

namespace ButtonStyle {

// The bundle image of the praise icon.
inline constexpr const char* kPraiseImageName = "button_answer_praise.png";

// Frames the button at `origin`, 65 x 22, white with a light grey border
// (width 1, corner radius 10), and adds the count as a light grey label at
// (30, 3, 30, 16) in size 12 and the praise icon at (7, 1, 20, 20). Calling
// it again adds another label and icon.
void setPraiseButton(UIButton& button, int count, CGPoint origin);

}  // namespace ButtonStyle
}  // namespace kelvo
