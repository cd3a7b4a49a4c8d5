#include "foundation/log/LogWindow.h"

#include <algorithm>

#include "foundation/log/LogUnfoldViewController.h"
#include "foundation/log/LogUtil.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITouch.h"

namespace kelvo {
namespace {

// Raised to 0, then lowered so that `length` still fits before `limit`
// (a window larger than the screen ends up with its far edge on it).
CGFloat clampedOrigin(CGFloat origin, CGFloat length, CGFloat limit) {
  return std::min(std::max(origin, CGFloat{0}), limit - length);
}

}  // namespace

void LogWindow::installInLogUtil() {
  const auto util = LogUtil::getInstance();
  if (util->logWindow()) return;
  auto window = create(CGRectMake(20, 40, 300, 300));
  auto content = std::make_shared<LogUnfoldViewController>();
  const auto& view = content->view();
  window->addSubview(view);
  window->updateFrameWithFrame(view->frame());
  util->setLogWindow(window, content);
}

void LogWindow::initWithFrame(CGRect frame) {
  UIWindow::initWithFrame(frame);
  setWindowLevel(UIWindowLevelAlert + 1);
  setBackgroundColor(UIColor::clearColor());
  // The expanded view keeps its size while the window shrinks to the
  // folded handle; the window only shows what lies inside it.
  setAutoresizesSubviews(false);
  setClipsToBounds(true);
}

void LogWindow::updateFrameWithFrame(CGRect frame) {
  const CGRect old = this->frame();
  const CGSize screen = UIScreen::mainScreen()->bounds().size;
  const CGFloat width = frame.size.width;
  const CGFloat height = frame.size.height;
  const CGFloat x = clampedOrigin(old.origin.x + old.size.width - width, width, screen.width);
  const CGFloat y = clampedOrigin(old.origin.y, height, screen.height);
  setFrame(CGRectMake(x, y, width, height));
}

void LogWindow::touchesBegan(const UITouchSet& touches, UIEvent* /*event*/) {
  if (touches.empty()) return;
  const CGPoint p = touches.front()->locationInView(self());
  lastX_ = p.x;
  lastY_ = p.y;
}

void LogWindow::touchesMoved(const UITouchSet& touches, UIEvent* /*event*/) {
  if (touches.empty()) return;
  const CGPoint p = touches.front()->locationInView(self());
  const CGRect old = frame();
  const CGSize screen = UIScreen::mainScreen()->bounds().size;
  const CGFloat x = clampedOrigin(p.x - lastX_ + old.origin.x, old.size.width, screen.width);
  const CGFloat y = clampedOrigin(p.y - lastY_ + old.origin.y, old.size.height, screen.height);
  setFrame(CGRectMake(x, y, old.size.width, old.size.height));
}

void LogWindow::touchesEnded(const UITouchSet& /*touches*/, UIEvent* /*event*/) {}

}  // namespace kelvo
