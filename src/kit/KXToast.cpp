#include "kit/KXToast.h"

#include <limits>
#include <memory>

#include "kit/KXToastBaseView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"

namespace kelvo {
namespace {

// The toast's window lies just below the status and navigation bars.
constexpr CGFloat kWindowTop = 64;
constexpr CGFloat kWindowHeight = 75;
constexpr CGFloat kFontSize = 14;
// Strip style: the text is inset 10 points on each side and the strip is 10
// points taller than the text.
constexpr CGFloat kStripTextInset = 10;
constexpr CGFloat kVerticalPadding = 10;
constexpr CGFloat kCornerRadius = 2;
// A measuring height without a limit.
constexpr CGFloat kUnbounded = std::numeric_limits<CGFloat>::infinity();

UIColor answerViewToastFontColor() { return UIColor::colorWithHue(34.0 / 360, 0.63, 0.87, 1); }
UIColor answerViewToastBackgroundColor() { return UIColor::colorWithHue(51.0 / 360, 0.25, 1.0, 0.9); }

double visibleSeconds(std::int64_t duration) {
  return duration == 0 ? KXToast::kShortVisibleSeconds : KXToast::kLongVisibleSeconds;
}

void setHeight(UIView& view, CGFloat height) {
  CGRect frame = view.frame();
  frame.size.height = height;
  view.setFrame(frame);
}

// Unrolls the strip downward, keeps it for `visible` seconds, rolls it up
// while fading, then takes it away. The pending animations hold the window
// and the view: nothing else keeps the toast alive until it ends.
void showStrip(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& toastView, CGFloat toastHeight,
               double visible) {
  window->addSubview(toastView);
  window->makeKeyAndVisible();
  setHeight(*toastView, 0);
  UIView::animateWithDuration(
      KXToast::kAnimationSeconds, 0, UIViewAnimationOptionCurveEaseInOut,
      [&] {
        toastView->setAlpha(1);
        setHeight(*toastView, toastHeight);
      },
      [window, toastView, visible](bool) {
        UIView::animateWithDuration(
            KXToast::kAnimationSeconds, visible, UIViewAnimationOptionCurveLinear,
            [&] {
              toastView->setAlpha(0);
              setHeight(*toastView, 0);
            },
            [window, toastView](bool) {
              toastView->removeFromSuperview();
              window->setHidden(true);
            });
      });
}

void makeStripToast(const std::string& text, UIColor textColor, UIColor backgroundColor, std::int64_t duration) {
  const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
  auto window = UIWindow::create(CGRectMake(0, kWindowTop, screenWidth, kWindowHeight));
  window->setWindowLevel(UIWindowLevelStatusBar);

  auto toastView = KXToastBaseView::create(CGRectMake(0, 0, screenWidth, 25));
  toastView->setBackgroundColor(backgroundColor);
  toastView->setClipsToBounds(true);
  toastView->layer()->setCornerRadius(kCornerRadius);

  auto label = UILabel::create();
  const UIFont font = UIFont::systemFontOfSize(kFontSize);
  label->setFont(font);
  label->setTextColor(textColor);
  label->setTextAlignment(NSTextAlignment::Center);
  label->setBackgroundColor(UIColor::clearColor());
  label->setLineBreakMode(NSLineBreakMode::ByCharWrapping);
  label->setNumberOfLines(0);

  // No text measures nothing: the strip is then only its padding high.
  const CGSize textSize = text.empty()
                              ? CGSizeZero
                              : sizeWithFont(text, font, CGSizeMake(screenWidth - 2 * kStripTextInset, kUnbounded),
                                             NSLineBreakMode::ByCharWrapping);
  const CGFloat toastHeight = textSize.height + kVerticalPadding;
  toastView->setFrame(CGRectMake(0, 0, screenWidth, toastHeight));
  label->setFrame(CGRectMake(kStripTextInset, 0, screenWidth - 2 * kStripTextInset, toastHeight));
  label->setText(text);
  toastView->addSubview(label);
  toastView->setAlpha(0);

  const double visible = visibleSeconds(duration);
  dispatchMainAsync([window, toastView, toastHeight, visible] { showStrip(window, toastView, toastHeight, visible); });
}

}  // namespace

void KXToast::makeToast(const std::string& text, std::int64_t duration) {
  makeStripToast(text, answerViewToastFontColor(), answerViewToastBackgroundColor(), duration);
}

}  // namespace kelvo
