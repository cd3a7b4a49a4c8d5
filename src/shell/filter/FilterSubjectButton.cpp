#include "shell/filter/FilterSubjectButton.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "shell/filter/FilterSubjectButtonDelegate.h"

namespace kelvo {

std::shared_ptr<FilterSubjectButton> FilterSubjectButton::initWithFrame(CGRect frame, const std::string& title) {
  auto button = make<FilterSubjectButton>(frame);
  button->setBackgroundColor(UIColor::clearColor());
  button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::colorWithRed(140.0 / 255, 140.0 / 255, 140.0 / 255, 1), UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateSelected);
  button->setBackgroundImage(UIImage::imageNamed("image_filter_has_selected.png"), UIControlStateSelected);
  button->addTarget(button, &FilterSubjectButton::touchedUp, UIControlEventTouchUpInside);
  return button;
}

void FilterSubjectButton::touchedUp(UIControl& /*sender*/) {
  if (isSelected()) return;
  setSelected(true);
  if (auto listener = delegate.lock()) listener->filterSubjectButtonBeSelected(*this);
}

}  // namespace kelvo
