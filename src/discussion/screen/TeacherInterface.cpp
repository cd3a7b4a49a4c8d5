#include "discussion/screen/TeacherInterface.h"

#include "foundation/style/ColorStyle.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo::TeacherInterface {

Frame build(const std::string& title) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  const CGFloat w = bounds.size.width, h = bounds.size.height;
  Frame frame;
  frame.view = UIView::create(bounds);
  frame.view->setBackgroundColor(UIColor::colorWithRed(233 / 255.0, 236 / 255.0, 238 / 255.0, 1));
  frame.content = UIView::create(CGRectMake(0, kHeaderHeight, w, h - kHeaderHeight));
  frame.content->setBackgroundColor(std::nullopt);
  frame.view->addSubview(frame.content);
  frame.header = UIView::create(CGRectMake(0, 0, w, kHeaderHeight));
  frame.header->setBackgroundColor(ColorStyle::readableGreenColor());
  frame.view->addSubview(frame.header);
  frame.back = headerButton(frame, CGRectMake(0, 20, 55, 44), "返回");
  frame.back->setExclusiveTouch(true);
  frame.title = UILabel::create(CGRectMake(70, 20, w - 140, 44));
  frame.title->setTextAlignment(NSTextAlignment::Center);
  frame.title->setTextColor(UIColor::whiteColor());
  frame.title->setFont(UIFont::systemFontOfSize(18));
  frame.title->setText(title);
  frame.header->addSubview(frame.title);
  return frame;
}

std::shared_ptr<UIButton> headerButton(const Frame& frame, CGRect place, const std::string& title) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(place);
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  frame.header->addSubview(button);
  return button;
}

}  // namespace kelvo::TeacherInterface
