#include "daily/view/OperatingActivityTipsView.h"

#include <vector>

#include "daily/view/OperatingActivityTipsViewDelegate.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

constexpr CGFloat kPanelWidth = 260;
constexpr CGFloat kPanelHeight = 160;
constexpr CGFloat kButtonHeight = 40;

// The windows of the pop-ups on screen.
std::vector<std::shared_ptr<UIWindow>>& shownWindows() {
  static std::vector<std::shared_ptr<UIWindow>> windows;
  return windows;
}

}  // namespace

std::shared_ptr<OperatingActivityTipsView> OperatingActivityTipsView::create(
    const std::shared_ptr<UINavigationController>& navigationController) {
  const CGRect bounds = UIScreen::mainScreen()->bounds();
  auto view = make<OperatingActivityTipsView>(bounds);
  view->navigationController_ = navigationController;
  view->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
  auto panel = UIView::create(CGRectMake((bounds.size.width - kPanelWidth) / 2, (bounds.size.height - kPanelHeight) / 2,
                                         kPanelWidth, kPanelHeight));
  panel->setBackgroundColor(UIColor::whiteColor());
  auto title = UILabel::create(CGRectMake(0, 20, kPanelWidth, 30));
  title->setTextAlignment(NSTextAlignment::Center);
  title->setText(kTitle);
  panel->addSubview(title);
  auto close = UIButton::create(CGRectMake(0, kPanelHeight - kButtonHeight, kPanelWidth, kButtonHeight));
  close->setTitle(std::string(kCloseTitle), UIControlStateNormal);
  close->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
  close->addTarget(view, &OperatingActivityTipsView::onClose, UIControlEventTouchUpInside);
  panel->addSubview(close);
  view->addSubview(panel);
  return view;
}

void OperatingActivityTipsView::show() {
  if (isShowing()) return;
  auto window = UIWindow::create(UIScreen::mainScreen()->bounds());
  window->setWindowLevel(UIWindowLevelAlert);
  window->addSubview(sharedFromThisAs<OperatingActivityTipsView>());
  shownWindows().push_back(window);
  window_ = window;
  window->makeKeyAndVisible();
}

void OperatingActivityTipsView::dismiss() {
  auto window = window_.lock();
  if (!window) return;
  auto keep = sharedFromThisAs<OperatingActivityTipsView>();
  removeFromSuperview();
  window->setHidden(true);
  std::erase(shownWindows(), window);
  window_.reset();
  if (auto delegate = operatingDelegate_.lock()) delegate->operatingActivityTipsViewDidDismiss(*this);
}

void OperatingActivityTipsView::onClose(UIControl&) { dismiss(); }

}  // namespace kelvo
