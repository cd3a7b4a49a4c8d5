/*
 * Builds one head toggle, a 25-point button with two background pictures and a 14-point label to
 * its right, and keeps the label's colour in step with the button's selected state. setTitleString
 * sets the text and also wires the button's touch to toggle. The button's own selected flag is the
 * only stored state. toggle reads that flag back and inverts it through setButtonIsSelected, the
 * single place that changes button and label together.
 */
#include "shell/filter/FilterHeadItemView.h"

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

// Publishes "toggle:" under the class name so the hooks can find the action by name; this must run
// before any toggle is tapped.
void FilterHeadItemView::registerActions() {
  nameScreenActions("FilterHeadItemView", screenAction("toggle:", &FilterHeadItemView::toggle));
}

void FilterHeadItemView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  button_ = UIButton::create(CGRectMake(25, 18, 25, 25));
  button_->setBackgroundImage(UIImage::imageNamed("button_setting_imagemode.png"), UIControlStateNormal);
  button_->setBackgroundImage(UIImage::imageNamed("button_setting_imagemode_down.png"), UIControlStateSelected);
  addSubview(button_);
  label_ = UILabel::create(CGRectMake(60, 20, 42, 21));
  label_->setFont(UIFont::systemFontOfSize(14));
  label_->setBackgroundColor(UIColor::clearColor());
  addSubview(label_);
  // Starts off, so the label is grey from the first draw rather than keeping the label's default
  // colour.
  setButtonIsSelected(false);
}

void FilterHeadItemView::setTitleString(const std::string& title) {
  label_->setText(title);
  // Wired here: the view is held by a shared_ptr only once made.
  addScreenAction(*button_, sharedFromThisAs<FilterHeadItemView>(), &FilterHeadItemView::toggle,
                  UIControlEventTouchUpInside);
}

void FilterHeadItemView::setButtonIsSelected(bool selected) {
  button_->setSelected(selected);
  // Off is the lighter grey that still reads on the white panel.
  label_->setTextColor(selected ? UIColor::blackColor() : UIColor::colorWithWhite(0.55, 1));
}

// There is no separate field: the button's flag is what the head view and the content view read.
bool FilterHeadItemView::getIsSelected() const { return button_->isSelected(); }

// Goes through setButtonIsSelected so the label colour follows the new state.
void FilterHeadItemView::toggle(UIControl& /*sender*/) { setButtonIsSelected(!getIsSelected()); }

}  // namespace kelvo
