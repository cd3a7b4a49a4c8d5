#include "photosearch/result/OCRSubButton.h"

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {

std::shared_ptr<UIButton> makeOCRSubButton(CGRect frame, const std::string& title) {
  auto button = UIButton::create(frame);
  button->setBackgroundImage(UIImage::imageNamed("button_ocr_sub_b1_normal"), UIControlStateNormal);
  button->setBackgroundImage(UIImage::imageNamed("button_ocr_sub_b1_select"), UIControlStateHighlighted);
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
  return button;
}

}  // namespace kelvo
