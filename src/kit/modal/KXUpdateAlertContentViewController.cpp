/*
 * Builds the new-version dialog's content in code under the interface-file name and keeps two
 * inputs, the feature list and the forced flag, in step with the views. registerNib must run
 * before a controller loads its view. The builder fills the owner's outlets and wires both
 * buttons. The setters and viewDidLoad both call showFeatures and updateButtons, which skip
 * outlets not yet filled, so values set before loading take effect when the view loads.
 */
#include "kit/modal/KXUpdateAlertContentViewController.h"

#include <utility>

#include "kit/modal/KXUpdateAlertContentViewControllerDelegate.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITextView.h"

namespace kelvo {
namespace {

constexpr CGFloat kPanelWidth = 280;
constexpr CGFloat kPanelHeight = 270;
constexpr CGFloat kMargin = 10;
constexpr CGFloat kButtonHeight = 40;

// The interface file: a dimmed full-screen view with a centred panel holding
// the title, the feature text and the button row. The update-now button is
// pinned to the panel's right edge; its width constraint decides whether it
// shares the row with the later button or fills it.
NibObjects buildContent(const std::shared_ptr<KVCObject>& ownerObject) {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  auto view = UIView::create(screen);
  view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  view->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));

  // Centred on the screen: on a 375 by 667 screen it sits at (47.5, 198.5). Its flexible margins
  // keep it centred if the parent resizes.
  auto panel = UIView::create(CGRectMake((screen.size.width - kPanelWidth) / 2, (screen.size.height - kPanelHeight) / 2,
                                         kPanelWidth, kPanelHeight));
  panel->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                             UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
  panel->setBackgroundColor(UIColor::whiteColor());
  panel->layer()->setCornerRadius(6);
  view->addSubview(panel);

  auto title = UILabel::create(CGRectMake(kMargin, 15, kPanelWidth - 2 * kMargin, 22));
  title->setFont(UIFont::boldSystemFontOfSize(17));
  title->setTextAlignment(NSTextAlignment::Center);
  title->setText("发现新版本");
  panel->addSubview(title);

  auto text = UITextView::create(CGRectMake(15, 47, kPanelWidth - 30, 163));
  text->setFont(UIFont::systemFontOfSize(14));
  text->setEditable(false);
  panel->addSubview(text);

  // The row sits 10 points above the panel's bottom: 270 - 10 - 40 = 220.
  const CGFloat buttonTop = kPanelHeight - kMargin - kButtonHeight;
  auto later = UIButton::create(CGRectMake(kMargin, buttonTop, 130, kButtonHeight));
  later->setTitle("以后再说", UIControlStateNormal);
  later->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
  panel->addSubview(later);

  // Starts at x = 280 - 10 - 130 = 140, exactly where the later button (x 10, width 130) ends.
  auto now =
      UIButton::create(CGRectMake(kPanelWidth - kMargin - KXUpdateAlertContentViewController::kNowButtonWidth,
                                  buttonTop, KXUpdateAlertContentViewController::kNowButtonWidth, kButtonHeight));
  now->setTitle("立即更新", UIControlStateNormal);
  now->setTitleColor(UIColor::colorWithRed(0.16, 0.66, 0.55, 1), UIControlStateNormal);
  panel->addSubview(now);

  // With the right edge pinned, changing only the width constant moves the left edge. 130 keeps
  // the row split, and 260 reaches back to x = 10.
  panel->addConstraint(NSLayoutConstraint::constraintWithItem(now, NSLayoutAttribute::Right, NSLayoutRelation::Equal,
                                                              panel, NSLayoutAttribute::Right, 1, -kMargin));
  auto width = NSLayoutConstraint::constraintWithItem(now, NSLayoutAttribute::Width, NSLayoutRelation::Equal, nullptr,
                                                      NSLayoutAttribute::NotAnAttribute, 1,
                                                      KXUpdateAlertContentViewController::kNowButtonWidth);
  panel->addConstraint(width);

  // Outlets and actions are set only when the owner is this controller type; any other owner gets
  // the bare view.
  if (auto owner = std::dynamic_pointer_cast<KXUpdateAlertContentViewController>(ownerObject)) {
    owner->setView(view);
    owner->labelTitle = title;
    owner->textViewContent = text;
    owner->buttonLater = later;
    owner->buttonNow = now;
    owner->widthButtonNow = width;
    later->addTarget(owner, &KXUpdateAlertContentViewController::onButtonLater, UIControlEventTouchUpInside);
    now->addTarget(owner, &KXUpdateAlertContentViewController::onButtonNow, UIControlEventTouchUpInside);
  }
  return {view};
}

}  // namespace

// Maps kNibName to buildContent; the constructor below passes that same name to the base
// controller.
void KXUpdateAlertContentViewController::registerNib() { UINib::registerBuilder(kNibName, buildContent); }

KXUpdateAlertContentViewController::KXUpdateAlertContentViewController() : UIViewController(kNibName) {}

KXUpdateAlertContentViewController::~KXUpdateAlertContentViewController() = default;

// Takes the list by value and moves it in; a list set before loading is shown later by
// viewDidLoad.
void KXUpdateAlertContentViewController::setFeatures(std::vector<std::string> features) {
  features_ = std::move(features);
  showFeatures();
}

void KXUpdateAlertContentViewController::setIsForce(bool isForce) {
  isForce_ = isForce;
  updateButtons();
}

void KXUpdateAlertContentViewController::onButtonLater(UIControl& /*sender*/) {
  if (auto delegate = delegate_.lock()) {
    delegate->updateAlertContentViewControllerUpdateLater(sharedFromThisAs<KXUpdateAlertContentViewController>());
  }
}

// Passes the controller itself; nothing happens when the delegate is gone.
void KXUpdateAlertContentViewController::onButtonNow(UIControl& /*sender*/) {
  if (auto delegate = delegate_.lock()) {
    delegate->updateAlertContentViewControllerUpdateNow(sharedFromThisAs<KXUpdateAlertContentViewController>());
  }
}

void KXUpdateAlertContentViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  if (features_) showFeatures();
  updateButtons();
}

void KXUpdateAlertContentViewController::showFeatures() {
  // Either may be missing: the outlets before loading, or the list before any setFeatures.
  if (!textViewContent || !features_) return;
  // One feature a line, with no line break after the last.
  std::string text;
  // For example, {"A", "B"} becomes "A\nB", and an empty list gives an empty text.
  for (std::size_t i = 0; i < features_->size(); ++i) {
    if (i > 0) text += "\n";
    text += (*features_)[i];
  }
  textViewContent->setEditable(true);
  textViewContent->setText(text);
  textViewContent->setEditable(false);
}

// Each outlet is checked on its own, so a call before loading changes only isForce_ and
// viewDidLoad repeats it. When forced, the later button is hidden and the update-now button is 260
// wide with the forced pressed image. Otherwise it is 130 wide with the normal pressed image.
void KXUpdateAlertContentViewController::updateButtons() {
  if (buttonLater) buttonLater->setHidden(isForce_);
  if (widthButtonNow) widthButtonNow->setConstant(isForce_ ? kForcedNowButtonWidth : kNowButtonWidth);
  if (buttonNow) {
    buttonNow->setBackgroundImage(
        UIImage::imageNamed(isForce_ ? "button_update_alert_force_down" : "button_update_alert_now_down"),
        UIControlStateHighlighted);
  }
}

}  // namespace kelvo
