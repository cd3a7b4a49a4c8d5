#include "foundation/style/ButtonAnswerAppStyle.h"

namespace kelvo::ButtonAnswerAppStyle {

void setAppBtnWithStyle(UIButton& button) { setAppBtnWithStyle(button, 0); }

void setAppBtnWithStyle(UIButton& /*button*/, std::int64_t /*style*/) {}

}  // namespace kelvo::ButtonAnswerAppStyle
