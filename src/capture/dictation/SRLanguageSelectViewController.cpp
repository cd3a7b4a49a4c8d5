/*
 * Builds the language picker's view in code, wires its buttons to the controller and reports a
 * choice or a cancel to the delegate. registerNib links kNibName to buildInterface.
 * initWithParentViewController adds the picker as the panel's child, and viewDidLoad lays its view
 * over the panel's. Each choice or cancel tells the delegate and then hides the view.
 */
#include "capture/dictation/SRLanguageSelectViewController.h"

#include "capture/dictation/RecognizeLanguageHelper.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

// Pairs the builder with kNibName and names both action methods by their selector strings.
void SRLanguageSelectViewController::registerNib() {
  UINib::registerBuilder(kNibName, buildInterface);
  nameScreenActions(kNibName, screenAction("clickedLanguage:", &SRLanguageSelectViewController::clickedLanguage),
                    screenAction("clickedCancel:", &SRLanguageSelectViewController::clickedCancel));
}

void SRLanguageSelectViewController::clickedLanguage(UIControl& sender) {
  // Matches the sender to the outlets by identity, and the matching index is the language code. A
  // sender that matches no outlet selects nothing.
  for (std::int64_t code = 0; code < static_cast<std::int64_t>(buttons_.size()); ++code) {
    if (buttons_[code].get() == &sender) selectLanguage(code);
  }
}

NibObjects SRLanguageSelectViewController::buildInterface(const std::shared_ptr<KVCObject>& ownerObject) {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  auto view = UIView::create(screen);
  auto alpha = UIView::create(screen);
  alpha->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
  view->addSubview(alpha);
  // Without a picker as owner, the views are still built and returned, but no outlets are set and
  // no actions are wired.
  auto owner = std::dynamic_pointer_cast<SRLanguageSelectViewController>(ownerObject);
  // Leaves room for six 44-point rows plus 10 points. On a 667-point-high screen, top is 393, the
  // languages fill 393 to 613, and cancel, 6 points lower, spans 619 to 663.
  const CGFloat top = screen.size.height - 6 * 44 - 10;
  for (std::int64_t code = 0; code < 5; ++code) {
    auto button = UIButton::create(CGRectMake(20, top + code * 44, screen.size.width - 40, 44));
    // Titles come from the language table, so each button's index is its language code.
    button->setTitle(RecognizeLanguageHelper::getRecognizeLanguageName(code), UIControlStateNormal);
    button->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
    button->setBackgroundColor(UIColor::whiteColor());
    view->addSubview(button);
    if (owner) {
      owner->buttons_[code] = button;
      // A touch down chooses, as the picker's buttons are wired.
      addScreenAction(*button, owner, &SRLanguageSelectViewController::clickedLanguage, UIControlEventTouchDown);
    }
  }
  auto cancel = UIButton::create(CGRectMake(20, top + 5 * 44 + 6, screen.size.width - 40, 44));
  cancel->setTitle("取消", UIControlStateNormal);
  cancel->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
  cancel->setBackgroundColor(UIColor::whiteColor());
  view->addSubview(cancel);
  if (owner) {
    owner->buttonCancel_ = cancel;
    owner->viewAlpha_ = alpha;
    // Cancel acts on touch up inside, unlike the language buttons, which act on touch down.
    addScreenAction(*cancel, owner, &SRLanguageSelectViewController::clickedCancel, UIControlEventTouchUpInside);
    // The built view becomes the owner's view here, during the build itself.
    owner->setView(view);
  }
  return {view};
}

std::shared_ptr<SRLanguageSelectViewController> SRLanguageSelectViewController::initWithParentViewController(
    const std::shared_ptr<UIViewController>& parent) {
  auto picker = std::make_shared<SRLanguageSelectViewController>();
  // Held weakly. viewDidLoad uses it to find the view to cover.
  picker->panel_ = parent;
  parent->addChildViewController(picker);
  picker->didMoveToParentViewController(parent);
  // Hidden from the start, so the picker appears only through showViewWithSelectedLanguage.
  picker->view()->setHidden(true);
  return picker;
}

SRLanguageSelectViewController::SRLanguageSelectViewController() : UIViewController(kNibName) {}

void SRLanguageSelectViewController::viewDidLoad() {
  if (auto panel = panel_.lock()) {
    // Takes the panel's frame and joins the panel's view, covering it. If the panel is gone, the
    // view is left unattached.
    view()->setFrame(panel->view()->frame());
    panel->view()->addSubview(view());
  }
  view()->setHidden(true);
}

void SRLanguageSelectViewController::showViewWithSelectedLanguage(std::int64_t language) {
  // Dereferences all five outlets, so buildInterface must have filled them first.
  for (std::int64_t code = 0; code < 5; ++code) buttons_[code]->setSelected(code == language);
  // Raised above the panel's other subviews so the dim layer covers them.
  if (auto super = view()->superview()) super->bringSubviewToFront(view());
  view()->setHidden(false);
}

void SRLanguageSelectViewController::hideView() { view()->setHidden(true); }

void SRLanguageSelectViewController::selectLanguage(std::int64_t code) {
  // The delegate is told before the view hides. If the delegate is gone, the view is only hidden.
  if (auto d = delegate_.lock()) d->srLanguageSelectViewController(*this, code);
  hideView();
}

void SRLanguageSelectViewController::clickedCancel() {
  if (auto d = delegate_.lock()) d->srLanguageSelectViewControllerOnCancel(*this);
  hideView();
}

}  // namespace kelvo
