/*
 * Builds the home page's activity view in code, registers it under its interface name, and keeps
 * it in step with the current activity. update() takes an optional name and a new flag, measures
 * the name, and passes the text width to updateButton(). updateButton() turns that width into the
 * width constraint's constant through buttonWidthForTextWidth() and reapplies the stretchable
 * backgrounds. The four outlets are handed over by setOutlets() inside the builder, and each
 * method checks them for null before use. A button press hides the red point, then tells the
 * weakly held delegate if it still exists.
 */
#include "shell/home/HomePageActivityView.h"

#include <algorithm>

#include "foundation/util/KXImageCompressor.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "shell/base/ScreenActions.h"
#include "shell/home/HomePageActivityViewDelegate.h"

namespace kelvo {
namespace {

constexpr CGFloat kHeight = 60;
constexpr CGFloat kRedPointSize = 8;

// The owner argument is ignored. Each call makes a fresh view, wires its own outlets and action,
// and returns that view as the only object; loadFromNib() then finds it by type.
NibObjects buildInterface(const std::shared_ptr<KVCObject>&) {
  auto view = UIView::make<HomePageActivityView>(CGRectMake(0, 0, 320, kHeight));
  auto button = UIButton::create(CGRectMake(0, 10, HomePageActivityView::kMinButtonWidth, 40));
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  view->addSubview(button);
  // The label's width, 215 - 60 = 155, is the widest text that fits the widest button. update()
  // measures names against this frame, so a longer name is truncated rather than widening the
  // button past its maximum.
  auto label = UILabel::create(CGRectMake(20, 10, HomePageActivityView::kMaxButtonWidth - HomePageActivityView::kButtonPadding, 40));
  label->setFont(UIFont::systemFontOfSize(14));
  label->setTextColor(UIColor::whiteColor());
  // Touches fall through the label to the button underneath it.
  label->setUserInteractionEnabled(false);
  view->addSubview(label);
  auto redPoint = UIView::create(CGRectMake(0, 8, kRedPointSize, kRedPointSize));
  redPoint->setBackgroundColor(UIColor::redColor());
  // Round, as the tab bar's marks are.
  redPoint->layer()->setCornerRadius(kRedPointSize / 2);
  // Stays hidden until update() is given a name with isNewActivity true.
  redPoint->setHidden(true);
  view->addSubview(redPoint);
  // The button stays centred; its width follows the name.
  auto width = NSLayoutConstraint::constraintWithItem(button, NSLayoutAttribute::Width, NSLayoutRelation::Equal, nullptr,
                                                      NSLayoutAttribute::NotAnAttribute, 1, HomePageActivityView::kMinButtonWidth);
  button->addConstraint(width);
  view->addConstraint(NSLayoutConstraint::constraintWithItem(button, NSLayoutAttribute::CenterX, NSLayoutRelation::Equal,
                                                             view, NSLayoutAttribute::CenterX, 1, 0));
  // The label's left edge sits 20 points inside the button's left edge, so the text moves with the
  // centred button as its width changes.
  view->addConstraint(NSLayoutConstraint::constraintWithItem(label, NSLayoutAttribute::Left, NSLayoutRelation::Equal,
                                                             button, NSLayoutAttribute::Left, 1, 20));
  // Keeps the red point 6 points in from the button's right edge, whatever width the button gets.
  view->addConstraint(NSLayoutConstraint::constraintWithItem(redPoint, NSLayoutAttribute::Right, NSLayoutRelation::Equal,
                                                             button, NSLayoutAttribute::Right, 1, -6));
  // The width constraint is stored as well, so updateButton() can change its constant later.
  view->setOutlets(label, button, redPoint, width);
  // Routes the button's tap to the view's own action, which hides the red point and then calls the
  // delegate.
  addScreenAction(*button, view, &HomePageActivityView::onActivityButtonOnPressed, UIControlEventTouchUpInside);
  return {view};
}

}  // namespace

// Must run before loadFromNib(). It registers the builder under kNibName and names the action so
// it can be found by its selector-style name.
void HomePageActivityView::registerClass() {
  UINib::registerBuilder(kNibName, buildInterface);
  nameScreenActions("HomePageActivityView",
                    screenAction("onActivityButtonOnPressed:", &HomePageActivityView::onActivityButtonOnPressed));
}

// Returns the first object of the interface that is a HomePageActivityView, or null if there is
// none.
std::shared_ptr<HomePageActivityView> HomePageActivityView::loadFromNib() {
  for (auto& object : loadNibNamed(kNibName, nullptr)) {
    if (auto view = std::dynamic_pointer_cast<HomePageActivityView>(object)) return view;
  }
  return nullptr;
}

void HomePageActivityView::setOutlets(std::shared_ptr<UILabel> label, std::shared_ptr<UIButton> button,
                                      std::shared_ptr<UIView> redPoint, std::shared_ptr<NSLayoutConstraint> width) {
  activityNameLabel_ = std::move(label);
  activityButton_ = std::move(button);
  activityRedPoint_ = std::move(redPoint);
  activityButtonWidth_ = std::move(width);
}

// With no name the red point is hidden too, so it cannot linger into a later update.
void HomePageActivityView::update(const std::optional<std::string>& name, bool isNewActivity) {
  if (!name) {
    setHidden(true);
    if (activityRedPoint_) activityRedPoint_->setHidden(true);
    return;
  }
  setHidden(false);
  CGFloat width = 0;
  if (activityNameLabel_) {
    // Pins the wrap width to the label's current frame before the text changes, so layout and the
    // measurement below use the same width.
    activityNameLabel_->setPreferredMaxLayoutWidth(activityNameLabel_->frame().size.width);
    activityNameLabel_->setText(*name);
    // The measurement is bounded by the label's frame with tail truncation, so it never exceeds
    // the label's width. With no label the width stays 0 and the button takes its minimum.
    width = sizeWithFont(*name, activityNameLabel_->font(), activityNameLabel_->frame().size,
                         NSLineBreakMode::ByTruncatingTail)
                .width;
  }
  updateButton(width);
  if (activityRedPoint_) activityRedPoint_->setHidden(!isNewActivity);
}

CGFloat HomePageActivityView::buttonWidthForTextWidth(CGFloat width) {
  // A 90-point name gives 150, which is raised to 165. A 120-point name gives 180, which is kept.
  // A 170-point name gives 230, which is cut to 215.
  return std::clamp(width + kButtonPadding, kMinButtonWidth, kMaxButtonWidth);
}

void HomePageActivityView::updateButton(CGFloat width) {
  if (activityButtonWidth_) activityButtonWidth_->setConstant(buttonWidthForTextWidth(width));
  // The width constraint is updated even when the button itself is missing.
  if (!activityButton_) return;
  // Cap insets for both images: only the strip between 20 points on the left and 50 on the right
  // stretches as the width changes.
  const UIEdgeInsets caps{30, 20, 30, 50};
  activityButton_->setBackgroundImage(
      KXImageCompressor::resizableImage(UIImage::imageNamed("button_homepage_activity"), caps), UIControlStateNormal);
  activityButton_->setBackgroundImage(
      KXImageCompressor::resizableImage(UIImage::imageNamed("button_homepage_activity_highlighted"), caps),
      UIControlStateHighlighted);
}

// The red point is hidden first, even when the delegate is already gone.
void HomePageActivityView::onActivityButtonOnPressed(UIControl&) {
  if (activityRedPoint_) activityRedPoint_->setHidden(true);
  if (auto delegate = delegate_.lock()) delegate->onButtonActivityOnPressed(*this);
}

}  // namespace kelvo
