/*
 * Makes a grade or course button through the static initWithFrame. It builds the button with make
 * and only then runs setUpWithTitle, because wiring the touch needs the button already held by a
 * shared_ptr. touchedUp is the button's only touch path. It selects the button and tells its
 * weakly held delegate, and the group then deselects the other buttons.
 */
#include "shell/filter/FilterSubjectButton.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "shell/base/ScreenActions.h"
#include "shell/filter/FilterSubjectButtonDelegate.h"

namespace kelvo {

void FilterSubjectButton::registerActions() {
  nameScreenActions("FilterSubjectButton", screenAction("touchedUp:", &FilterSubjectButton::touchedUp));
}

std::shared_ptr<FilterSubjectButton> FilterSubjectButton::initWithFrame(CGRect frame, const std::string& title) {
  auto button = make<FilterSubjectButton>(frame);
  button->setUpWithTitle(title);
  return button;
}

void FilterSubjectButton::setUpWithTitle(const std::string& title) {
  setBackgroundColor(UIColor::clearColor());
  titleLabel()->setFont(UIFont::systemFontOfSize(15));
  setTitle(title, UIControlStateNormal);
  // The normal title is a mid grey, 140 of 255 in each channel.
  setTitleColor(UIColor::colorWithRed(140.0 / 255, 140.0 / 255, 140.0 / 255, 1), UIControlStateNormal);
  setTitleColor(UIColor::whiteColor(), UIControlStateSelected);
  setButtonImage();
  addScreenAction(*this, sharedFromThisAs<FilterSubjectButton>(), &FilterSubjectButton::touchedUp,
                  UIControlEventTouchUpInside);
}

void FilterSubjectButton::setButtonImage() {
  // Only the selected state gets a picture; an unselected button shows the clear background.
  setBackgroundImage(UIImage::imageNamed("image_filter_has_selected.png"), UIControlStateSelected);
}

void FilterSubjectButton::touchedUp(UIControl& /*sender*/) {
  // This returns before setSelected and the delegate call, so re-tapping a selected base button
  // neither notifies anyone nor deselects it.
  if (isSelected() && !reportsTouchWhileSelected()) return;
  setSelected(true);
  // If the delegate is gone, the button still turns selected but no other button is cleared.
  if (auto listener = delegate.lock()) listener->filterSubjectButtonBeSelected(*this);
}

}  // namespace kelvo
