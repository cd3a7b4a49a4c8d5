/*
 * setTip and setLeftTip both go through place, which measures the text in the label's font,
 * resizes the picture around it and then calls setImageView for the colour. Only the picture's
 * current frame decides the position: its top and one side stay, and the label sits inside it,
 * inset by the margins.
 */
#include "kit/control/KXTipViewDecorator.h"

#include "foundation/style/ColorStyle.h"
#include "foundation/util/KXImageCompressor.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

namespace kelvo::KXTipViewDecorator {
namespace {

void place(const std::string& text, std::int64_t color, UILabel& label, UIImageView& imageView, CGFloat m, CGFloat n,
           bool keepRight) {
  const CGSize size = sizeWithFont(text, label.font());
  const CGRect old = imageView.frame();
  const CGFloat width = size.width + 2 * m;
  // Keeping the right edge: a picture at x 100 and 40 wide whose new width is 30 moves to x 110
  // and still ends at 140.
  const CGFloat x = keepRight ? old.origin.x + old.size.width - width : old.origin.x;
  imageView.setFrame(CGRectMake(x, old.origin.y, width, size.height + 2 * n));
  // The label is exactly the size of its text, so with the default margins of 4 and 2, a 50 by 14
  // text gives a 58 by 18 picture.
  label.setFrame(CGRectMake(x + m, old.origin.y + n, size.width, size.height));
  label.setText(text);
  setImageView(imageView, label, color);
}

}  // namespace

void setTip(const std::string& text, std::int64_t color, UILabel& label, UIImageView& imageView,
            CGFloat horizontalMargin, CGFloat verticalMargin) {
  place(text, color, label, imageView, horizontalMargin, verticalMargin, true);
}

void setLeftTip(const std::string& text, std::int64_t color, UILabel& label, UIImageView& imageView,
                CGFloat horizontalMargin, CGFloat verticalMargin) {
  place(text, color, label, imageView, horizontalMargin, verticalMargin, false);
}

void setImageView(UIImageView& imageView, UILabel& label, std::int64_t color) {
  // Grey is set before the switch, so codes 0, 1 and any other unlisted value end up grey.
  const char* word = "gray";
  UIColor textColor = ColorStyle::tipGrayColor();
  switch (color) {
    case 2:
      word = "yellow";
      textColor = ColorStyle::tipYellowColor();
      break;
    case 3:
      word = "blue";
      textColor = ColorStyle::tipBlueColor();
      break;
    case 4:
      word = "green";
      textColor = ColorStyle::tipGreenColor();
      break;
    case 5:
      word = "red";
      textColor = ColorStyle::tipRedColor();
      break;
    default:
      break;
  }
  imageView.setImage(KXImageCompressor::resizableImage(UIImage::imageNamed(std::string("image_tip_") + word),
                                                       UIEdgeInsetsMake(4, 4, 4, 4)));
  label.setTextColor(textColor);
}

}  // namespace kelvo::KXTipViewDecorator
