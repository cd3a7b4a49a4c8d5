// The adopt and ask buttons of the result cells and of the full-screen
// pager's bottom bar: "button_ocr_sub_b1_normal" behind a white 16-point
// title ("button_ocr_sub_b1_select" while pressed).
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/Geometry.h"

namespace kelvo {

class UIButton;

std::shared_ptr<UIButton> makeOCRSubButton(CGRect frame, const std::string& title);

}  // namespace kelvo
