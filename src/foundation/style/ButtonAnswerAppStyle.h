// The answer-app look of buttons: kept for the screens that apply it; no
// style currently changes anything. Stateless; main thread.
#pragma once

#include <cstdint>

namespace kelvo {

class UIButton;

namespace ButtonAnswerAppStyle {

// setAppBtnWithStyle with style 0.
void setAppBtnWithStyle(UIButton& button);
// Leaves the button as it is, whatever `style`.
void setAppBtnWithStyle(UIButton& button, std::int64_t style);

}  // namespace ButtonAnswerAppStyle
}  // namespace kelvo
