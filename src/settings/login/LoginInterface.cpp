#include "settings/login/LoginInterface.h"

#include "platform/uikit/UIColor.h"

namespace kelvo {

std::shared_ptr<UIView> buildLoginView(const std::string& title, std::shared_ptr<UILabel>& titleLabel) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto view = UIView::create(bounds);
  view->setBackgroundColor(UIColor::whiteColor());
  titleLabel = UILabel::create(CGRectMake(0, 20, bounds.size.width, 44));
  titleLabel->setTextAlignment(NSTextAlignment::Center);
  titleLabel->setText(title);
  view->addSubview(titleLabel);
  return view;
}

}  // namespace kelvo
