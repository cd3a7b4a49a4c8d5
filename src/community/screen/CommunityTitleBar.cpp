#include "community/screen/CommunityTitleBar.h"

#include "foundation/style/ColorStyle.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIView.h"

namespace kelvo {

CommunityTitleBar CommunityTitleBar::create(double width, const std::string& title, const std::string& rightTitle) {
  CommunityTitleBar made;
  made.bar = UIView::create(CGRectMake(0, 0, width, kHeight));
  made.bar->setBackgroundColor(ColorStyle::readableGreenColor());
  made.bar->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  made.buttonBack = UIButton::create(CGRectMake(5, 20, 60, 44));
  made.buttonBack->setTitle(std::string("返回"), UIControlStateNormal);
  made.buttonBack->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  made.bar->addSubview(made.buttonBack);
  made.labelTitle = UILabel::create(CGRectMake(70, 20, width - 140, 44));
  made.labelTitle->setTextAlignment(NSTextAlignment::Center);
  made.labelTitle->setTextColor(UIColor::whiteColor());
  made.labelTitle->setFont(UIFont::boldSystemFontOfSize(17));
  made.labelTitle->setText(title);
  made.bar->addSubview(made.labelTitle);
  if (!rightTitle.empty()) {
    made.buttonRight = UIButton::create(CGRectMake(width - 65, 20, 60, 44));
    made.buttonRight->setTitle(rightTitle, UIControlStateNormal);
    made.buttonRight->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    made.bar->addSubview(made.buttonRight);
  }
  return made;
}

}  // namespace kelvo
