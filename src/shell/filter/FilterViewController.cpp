/*
 * Builds the filter sheet in code under the interface name and runs its show, dismiss, cancel and
 * confirm flow. buildSheet makes the full-screen view, the dimming layer, the centred panel, the
 * content view and the two buttons, and fills the owner's outlets. viewDidLoad then makes the
 * panel and the dimming layer transparent and hidden and turns off touches on the root view.
 * showFitlerView reloads the content from the saved filter and scales and fades the panel in.
 * dismissFilterView reverses that and hides the layers only when its animation finishes. Confirm
 * saves the filter before dismissing; cancel only dismisses.
 */
#include "shell/filter/FilterViewController.h"

#include <utility>

#include "analytics/KXUMSAgent.h"
#include "foundation/style/ColorStyle.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "qa/subject/SubjectManager.h"
#include "shell/base/ScreenActions.h"
#include "shell/filter/FilterContentView.h"
#include "shell/filter/FilterHeadItemView.h"
#include "shell/filter/FilterSubjectButton.h"
#include "shell/filter/FilterViewControllerDelegate.h"

namespace kelvo {
namespace {

// The content takes 325 of the panel's 370 points, so the button row is 45 tall.
constexpr CGFloat kContentHeight = 325;
// This is the dimming layer's opacity once the sheet is shown.
constexpr double kDimmedAlpha = 0.7;
// The panel grows from and shrinks back to 90% of its size.
constexpr double kShrunk = 0.9;

// The same id is passed as both the event and its label.
void logEvent(const char* eventId) { KXUMSAgent::getInstance()->logEvent(eventId, eventId); }

// The interface file: a full-screen view, the dimming layer over it, and the
// panel with the content and a row of cancel and confirm buttons.
NibObjects buildSheet(const std::shared_ptr<KVCObject>& ownerObject) {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  auto view = UIView::create(screen);
  view->setBackgroundColor(UIColor::clearColor());
  auto dimming = UIView::create(screen);
  dimming->setBackgroundColor(UIColor::blackColor());
  view->addSubview(dimming);

  // The panel is centred on the screen. For example, a 320 × 480 screen puts it at x (320 − 270) /
  // 2 = 25 and y (480 − 370) / 2 = 55.
  const CGFloat width = FilterViewController::kPanelWidth;
  auto panel = UIView::create(CGRectMake((screen.size.width - width) / 2,
                                         (screen.size.height - FilterViewController::kPanelHeight) / 2, width,
                                         FilterViewController::kPanelHeight));
  panel->setBackgroundColor(UIColor::whiteColor());
  view->addSubview(panel);
  auto content = FilterContentView::create(CGRectMake(0, 0, width, kContentHeight));
  panel->addSubview(content);
  const CGFloat buttonHeight = FilterViewController::kPanelHeight - kContentHeight;
  auto cancel = UIButton::create(CGRectMake(0, kContentHeight, width / 2, buttonHeight));
  cancel->setTitle("取消", UIControlStateNormal);
  cancel->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
  panel->addSubview(cancel);
  auto ensure = UIButton::create(CGRectMake(width / 2, kContentHeight, width / 2, buttonHeight));
  ensure->setTitle("确定", UIControlStateNormal);
  ensure->setTitleColor(ColorStyle::readableGreenColor(), UIControlStateNormal);
  panel->addSubview(ensure);
  // awakeFromNib runs only after the content is inside the panel, and it fills the working copy
  // from the saved filter.
  content->awakeFromNib();

  // Only a FilterViewController owner gets the view, the outlets and the two button actions; any
  // other owner just receives the returned view.
  if (auto owner = std::dynamic_pointer_cast<FilterViewController>(ownerObject)) {
    owner->setView(view);
    owner->alphaView = dimming;
    owner->operatonView = panel;
    owner->filterContentView = content;
    owner->cancelButton = cancel;
    owner->ensureButton = ensure;
    addScreenAction(*cancel, owner, &FilterViewController::cancelFilter, UIControlEventTouchUpInside);
    addScreenAction(*ensure, owner, &FilterViewController::ensureFilter, UIControlEventTouchUpInside);
  }
  return {view};
}

}  // namespace

// This also registers the head toggle's and subject button's action names, because the sheet's own
// controls use them. It must run before any sheet is built.
void FilterViewController::registerNib() {
  FilterHeadItemView::registerActions();
  FilterSubjectButton::registerActions();
  UINib::registerBuilder(kNibName, buildSheet);
  nameScreenActions("FilterViewController", screenAction("cancelFilter:", &FilterViewController::cancelFilter),
                    screenAction("ensureFilter:", &FilterViewController::ensureFilter));
}

FilterViewController::FilterViewController() : BaseViewController(kNibName) {}
FilterViewController::~FilterViewController() = default;

// This relies on the outlets filled by buildSheet. Alpha 0 is where the show animation begins its
// fade.
void FilterViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // Hidden until shown: the list under it keeps its touches.
  alphaView->setAlpha(0);
  alphaView->setHidden(true);
  operatonView->setAlpha(0);
  operatonView->setHidden(true);
  view()->setUserInteractionEnabled(false);
}

void FilterViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Only the vertical position is recomputed against the current screen height; x and size are
  // kept.
  CGRect frame = operatonView->frame();
  frame.origin.y = (UIScreen::mainScreen()->bounds().size.height - frame.size.height) / 2;
  operatonView->setFrame(frame);
}

void FilterViewController::showFitlerView(std::function<void()> completion) {
  const auto& root = view();
  // Reloading first drops any edits left from a cancelled showing.
  filterContentView->resetFilterResult();
  // The centre is set before the shrink transform, so the panel scales about the root view's
  // centre.
  operatonView->setCenter(root->center());
  operatonView->setTransform(CGAffineTransformMakeScale(kShrunk, kShrunk));
  operatonView->setHidden(false);
  alphaView->setHidden(false);
  // The completion holds the controller weakly; if the controller is gone by then, neither its
  // state nor the caller's completion is touched.
  std::weak_ptr<FilterViewController> weak = sharedFromThisAs<FilterViewController>();
  // The animation block captures the two views directly, so it needs no reference to the
  // controller.
  UIView::animateWithDuration(
      kAnimationDuration,
      [panel = operatonView, dimming = alphaView] {
        panel->setTransform(CGAffineTransformIdentity);
        panel->setAlpha(1);
        dimming->setAlpha(kDimmedAlpha);
      },
      [weak, completion = std::move(completion)](bool) {
        auto self = weak.lock();
        if (!self) return;
        // The sheet counts as shown, and its controls take touches, only after the animation ends.
        self->isShowing_ = true;
        self->view()->setUserInteractionEnabled(true);
        if (completion) completion();
      });
}

// Dismissing does not reset the content; the panel stays on screen until the fade-out finishes.
void FilterViewController::dismissFilterView(std::function<void()> completion) {
  std::weak_ptr<FilterViewController> weak = sharedFromThisAs<FilterViewController>();
  UIView::animateWithDuration(
      kAnimationDuration,
      [panel = operatonView, dimming = alphaView] {
        panel->setTransform(CGAffineTransformMakeScale(kShrunk, kShrunk));
        panel->setAlpha(0);
        dimming->setAlpha(0);
      },
      [weak, completion = std::move(completion)](bool) {
        auto self = weak.lock();
        if (!self) return;
        self->isShowing_ = false;
        self->view()->setUserInteractionEnabled(false);
        // The layers are hidden only after they have faded to alpha 0, so nothing disappears
        // abruptly.
        self->operatonView->setHidden(true);
        self->alphaView->setHidden(true);
        if (completion) completion();
      });
}

void FilterViewController::cancelFilter(UIControl& /*sender*/) {
  std::weak_ptr<FilterViewController> weak = sharedFromThisAs<FilterViewController>();
  // The delegate hears of the cancel only after the dismiss animation has finished.
  dismissFilterView([weak] {
    auto self = weak.lock();
    if (!self) return;
    if (auto listener = self->delegate.lock()) listener->didFilterViewControllerCancel(self);
  });
}

void FilterViewController::ensureFilter(UIControl& /*sender*/) {
  // getFilterResult copies the head's two toggles into the working copy.
  const UserFilterResult result = filterContentView->getFilterResult();
  // Each toggle logs one of two ids depending on its state, so every confirm logs two events.
  logEvent(result.isReward ? "1216" : "1217");
  logEvent(result.isNoAnswer ? "1214" : "1215");
  // The filter is saved before the animation starts, so the success callback already sees the
  // saved filter.
  SubjectManager::sharedManager()->saveFilterResult(result);
  std::weak_ptr<FilterViewController> weak = sharedFromThisAs<FilterViewController>();
  dismissFilterView([weak] {
    auto self = weak.lock();
    if (!self) return;
    if (auto listener = self->delegate.lock()) listener->didFilterViewControllerSuccess(self);
  });
}

}  // namespace kelvo
