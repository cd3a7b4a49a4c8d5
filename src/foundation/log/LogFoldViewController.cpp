#include "foundation/log/LogFoldViewController.h"

#include <string>

#include "foundation/log/LogUtil.h"
#include "foundation/log/LogWindow.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITapGestureRecognizer.h"

namespace kelvo {
namespace {

// The interface file: the icon and the unfold button on a small dark
// handle.
NibObjects buildView(const std::shared_ptr<KVCObject>& ownerObject) {
  auto view = UIView::create(CGRectMake(0, 0, 100, 40));
  view->setBackgroundColor(UIColor::colorWithWhite(0, 0.7));

  auto icon = UILabel::create(CGRectMake(5, 5, 40, 30));
  icon->setText("LOG");
  icon->setFont(UIFont::boldSystemFontOfSize(12));
  icon->setTextColor(UIColor::whiteColor());
  icon->setTextAlignment(NSTextAlignment::Center);
  icon->setUserInteractionEnabled(true);
  view->addSubview(icon);

  auto unfold = UIButton::create(CGRectMake(50, 5, 45, 30));
  unfold->setTitle(std::string("Unfold"), UIControlStateNormal);
  unfold->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  unfold->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  view->addSubview(unfold);

  auto tripleTap = std::make_shared<UITapGestureRecognizer>();
  tripleTap->setNumberOfTapsRequired(3);
  icon->addGestureRecognizer(tripleTap);

  if (auto owner = std::dynamic_pointer_cast<LogFoldViewController>(ownerObject)) {
    owner->setView(view);
    unfold->addTarget(owner, &LogFoldViewController::clickedButtonUnfold, UIControlEventTouchUpInside);
    tripleTap->addTarget(owner, &LogFoldViewController::tripleTapIcon);
  }
  return {view};
}

}  // namespace

void LogFoldViewController::registerNib() {
  if (!UINib::isRegistered(kNibName)) UINib::registerBuilder(kNibName, buildView);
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
