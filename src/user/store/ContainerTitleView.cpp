/*
 * Builds the title badge in one static call. The width comes from the title's UTF-16 length, the
 * stretched background goes in first and the bold label is laid over it.
 */
#include "user/store/ContainerTitleView.h"

#include "foundation/util/KXImageCompressor.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {

std::shared_ptr<ContainerTitleView> ContainerTitleView::getItemTitleView(const std::string& title) {
  // Worked example: a 4-unit title gives width 4 × 13 + 20 = 72.
  const CGFloat length = static_cast<CGFloat>(Text::utf16Length(title));
  const CGFloat width = length * kCharacterWidth + 20;
  auto badge = create(CGRectMake(0, 0, width, kHeight));
  auto background = UIImageView::create(CGRectMake(0, 0, width, kHeight));
  background->setImage(
      KXImageCompressor::resizableImage(UIImage::imageNamed(kBackgroundImage), UIEdgeInsetsMake(15, 4, 15, 20)));
  badge->addSubview(background);
  auto label = UILabel::create(CGRectMake(10, 10, length * kCharacterWidth, 13));
  label->setFont(UIFont::fontWithName("Helvetica-Bold", 13));
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextColor(UIColor::colorWithRed(211 / 255.0, 84 / 255.0, 0, 1));
  label->setOpaque(true);
  label->setText(title);
  badge->addSubview(label);
  return badge;
}

}  // namespace kelvo
