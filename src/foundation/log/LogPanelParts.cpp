#include "foundation/log/LogPanelParts.h"

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITapGestureRecognizer.h"

namespace kelvo::log_panel {

std::shared_ptr<UIView> makeGround(CGRect frame) {
  auto view = UIView::create(frame);
  view->setBackgroundColor(UIColor::colorWithWhite(0, 0.7));
  return view;
}

std::shared_ptr<UITapGestureRecognizer> addIcon(UIView& ground) {
  auto icon = UILabel::create(CGRectMake(5, 5, 40, 30));
  icon->setText("LOG");
  icon->setFont(UIFont::boldSystemFontOfSize(12));
  icon->setTextColor(UIColor::whiteColor());
  icon->setTextAlignment(NSTextAlignment::Center);
  icon->setUserInteractionEnabled(true);
  ground.addSubview(icon);
  auto tripleTap = std::make_shared<UITapGestureRecognizer>();
  tripleTap->setNumberOfTapsRequired(3);
  icon->addGestureRecognizer(tripleTap);
  return tripleTap;
}

std::shared_ptr<UIButton> makeButton(CGRect frame, const std::string& title) {
  auto button = UIButton::create(frame);
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  return button;
}

}  // namespace kelvo::log_panel
