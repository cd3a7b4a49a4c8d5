#include "foundation/style/ButtonStyle.h"

#include <string>

#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

namespace kelvo::ButtonStyle {

void setPraiseButton(UIButton& button, int count, CGPoint origin) {
  button.setFrame(CGRectMake(origin.x, origin.y, 65, 22));
  button.setBackgroundColor(UIColor::whiteColor());
  button.layer()->setCornerRadius(10);
  button.layer()->setBorderWidth(1);
  button.layer()->setBorderColor(UIColor::lightGrayColor());

  auto countLabel = UILabel::create(CGRectMake(30, 3, 30, 16));
  countLabel->setText(std::to_string(count));
  countLabel->setFont(UIFont::fontWithName(countLabel->font().familyName(), 12));
  countLabel->setTextColor(UIColor::lightGrayColor());
  countLabel->setBackgroundColor(UIColor::clearColor());
  button.addSubview(countLabel);

  auto icon = UIImageView::create(CGRectMake(7, 1, 20, 20));
  icon->setImage(UIImage::imageNamed(kPraiseImageName));
  button.addSubview(icon);
}

}  // namespace kelvo::ButtonStyle
