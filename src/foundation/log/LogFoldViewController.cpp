#include "foundation/log/LogFoldViewController.h"

#include "foundation/log/LogPanelParts.h"
#include "foundation/log/LogUtil.h"
#include "foundation/log/LogWindow.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"

namespace kelvo {
namespace {

// The interface file: the icon and the unfold button on a small dark
// handle.
NibObjects buildView(const std::shared_ptr<KVCObject>& ownerObject) {
  auto view = log_panel::makeGround(CGRectMake(0, 0, 100, 40));
  auto tripleTap = log_panel::addIcon(*view);
  auto unfold = log_panel::makeButton(CGRectMake(50, 5, 45, 30), "Unfold");
  view->addSubview(unfold);

  if (auto owner = std::dynamic_pointer_cast<LogFoldViewController>(ownerObject)) {
    owner->setView(view);
    unfold->addTarget(owner, &LogFoldViewController::clickedButtonUnfold, UIControlEventTouchUpInside);
    log_panel::addHookedAction(*tripleTap, owner, LogFoldViewController::kNibName, "tripleTapIcon:",
                               &LogFoldViewController::tripleTapIcon);
  }
  return {view};
}

}  // namespace

void LogFoldViewController::registerNib() {
  if (!UINib::isRegistered(kNibName)) UINib::registerBuilder(kNibName, buildView);
  // The icon's action, hookable by name (the interface file is named after
  // the class).
  MethodHooks::declare(kNibName, {"tripleTapIcon:"});
}

LogFoldViewController::LogFoldViewController() : UIViewController(kNibName) { registerNib(); }

LogFoldViewController::~LogFoldViewController() = default;

void LogFoldViewController::clickedButtonUnfold(UIControl& /*sender*/) {
  // The handle holds the window only through its view; keep it for the
  // resize after the view has left it.
  auto window = std::dynamic_pointer_cast<LogWindow>(view()->window());
  view()->removeFromSuperview();
  if (!window || window->subviews().empty()) return;
  window->updateFrameWithFrame(window->subviews().back()->frame());
}

void LogFoldViewController::tripleTapIcon(UIGestureRecognizer& /*recognizer*/) { LogUtil::getInstance()->close(); }

}  // namespace kelvo
