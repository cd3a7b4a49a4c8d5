#include "kit/modal/KXToast.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "foundation/style/ColorStyle.h"
#include "kit/modal/KXToastBaseView.h"
#include "kit/view/ViewFrame.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/NSStringDrawing.h"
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
constexpr CGFloat kVerticalPadding = 10;
constexpr CGFloat kCornerRadius = 2;
// A bubble wraps its text at this width, and is never wider than the
// screen less this margin (plus its own padding).
constexpr CGFloat kBubbleTextWidth = 220;
constexpr CGFloat kBubbleScreenMargin = 100;
constexpr CGFloat kBubblePadding = 20;
// A measuring height without a limit.
constexpr CGFloat kUnbounded = std::numeric_limits<CGFloat>::infinity();

enum class Style { Strip, Bubble, Wide };

// How a style measures and lays out its text.
struct StyleMetrics {
  CGFloat measuringWidth;  // the text wraps at this width
  CGFloat labelInset;      // the label's inset on each side of the toast
};

StyleMetrics metricsOf(Style style, CGFloat screenWidth) {
  switch (style) {
    case Style::Strip: return {screenWidth - 20, 10};
    case Style::Bubble: return {kBubbleTextWidth, 5};
    case Style::Wide: return {screenWidth - kBubbleScreenMargin, 5};
  }
  return {screenWidth, 0};
}

double visibleSeconds(std::int64_t duration) {
  return duration == 0 ? KXToast::kShortVisibleSeconds : KXToast::kLongVisibleSeconds;
}

// Keeps the toast for `visible` seconds, then fades it (and, for the strip,
// rolls it up) and takes it away. The pending animations hold the window
// and the view: nothing else keeps the toast alive until it ends.
void fadeOutLater(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& toastView, double visible,
                  bool rollUp) {
  UIView::animateWithDuration(
      KXToast::kAnimationSeconds, visible, UIViewAnimationOptionCurveLinear,
      [&] {
        toastView->setAlpha(0);
        if (rollUp) ViewFrame::setHeight(*toastView, 0);
      },
      [window, toastView](bool) {
        toastView->removeFromSuperview();
        window->setHidden(true);
      });
}

// Unrolls the strip downward from the window's top.
void showStrip(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& toastView, CGFloat toastHeight,
               double visible) {
  window->addSubview(toastView);
  window->makeKeyAndVisible();
  ViewFrame::setHeight(*toastView, 0);
  UIView::animateWithDuration(
      KXToast::kAnimationSeconds, 0, UIViewAnimationOptionCurveEaseInOut,
      [&] {
        toastView->setAlpha(1);
        ViewFrame::setHeight(*toastView, toastHeight);
      },
      [window, toastView, visible](bool) { fadeOutLater(window, toastView, visible, true); });
}

// Fades the toast in at the top of its window, the window's centre moved
// to `point`.
void showAtPoint(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& toastView, CGPoint point,
                 double visible) {
  window->addSubview(toastView);
  CGRect frame = toastView->frame();
  frame.origin = CGPointMake((window->bounds().size.width - frame.size.width) / 2, 0);
  toastView->setFrame(frame);
  window->makeKeyAndVisible();
  window->setCenter(point);
  UIView::animateWithDuration(
      KXToast::kAnimationSeconds, 0, UIViewAnimationOptionCurveEaseInOut, [&] { toastView->setAlpha(1); },
      [window, toastView, visible](bool) { fadeOutLater(window, toastView, visible, false); });
}

// Builds the toast on the caller's thread and shows it on a later turn of
// the main queue. `point` is where the bubble and wide styles go.
void makeStyledToast(Style style, const std::string& text, UIColor textColor, UIColor backgroundColor,
                     std::int64_t duration, CGPoint point = CGPointZero) {
  const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
  auto window = UIWindow::create(CGRectMake(0, kWindowTop, screenWidth, kWindowHeight));
  window->setWindowLevel(UIWindowLevelStatusBar);
  // A toast takes no answer: a tap where it lies, on the strip or on the
  // clear rest of its window, is the screen's below.
  window->setUserInteractionEnabled(false);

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

  const StyleMetrics metrics = metricsOf(style, screenWidth);
  // No text measures nothing: the toast is then only its padding.
  const CGSize textSize = text.empty() ? CGSizeZero
                                       : sizeWithFont(text, font, CGSizeMake(metrics.measuringWidth, kUnbounded),
                                                      NSLineBreakMode::ByCharWrapping);
  const CGFloat toastWidth =
      style == Style::Bubble
          ? std::min(screenWidth - kBubbleScreenMargin, textSize.width) + kBubblePadding
          : screenWidth;
  const CGFloat toastHeight = textSize.height + kVerticalPadding;
  toastView->setFrame(CGRectMake(0, 0, toastWidth, toastHeight));
  label->setFrame(CGRectMake(metrics.labelInset, 0, toastWidth - 2 * metrics.labelInset, toastHeight));
  label->setText(text);
  toastView->addSubview(label);
  toastView->setAlpha(0);

  const double visible = visibleSeconds(duration);
  if (style == Style::Strip) {
    dispatchMainAsync([window, toastView, toastHeight, visible] { showStrip(window, toastView, toastHeight, visible); });
  } else {
    dispatchMainAsync([window, toastView, point, visible] { showAtPoint(window, toastView, point, visible); });
  }
}

CGPoint screenCenter() {
  const CGSize size = UIScreen::mainScreen()->bounds().size;
  return CGPointMake(size.width / 2, size.height / 2);
}

}  // namespace

void KXToast::makeToast(const std::string& text, std::int64_t duration) {
  makeToast(text, ColorStyle::answerViewToastFontColor(), ColorStyle::answerViewToastBackgroundColor(), duration);
}

void KXToast::makeToast(const std::string& text, UIColor textColor, UIColor backgroundColor, std::int64_t duration) {
  makeStyledToast(Style::Strip, text, textColor, backgroundColor, duration);
}

void KXToast::makeToastAtCenter(const std::string& text, std::int64_t duration) {
  makeToastAtCenter(text, ColorStyle::answerViewToastBackgroundColor(), ColorStyle::answerViewToastFontColor(),
                    duration);
}

void KXToast::makeToastAtCenter(const std::string& text, UIColor backgroundColor, UIColor textColor,
                                std::int64_t duration) {
  makeStyledToast(Style::Bubble, text, textColor, backgroundColor, duration, screenCenter());
}

void KXToast::makeToastAtPosition(const std::string& text, CGPoint point, std::int64_t duration) {
  makeToastAtPosition(text, point, ColorStyle::answerViewToastBackgroundColor(),
                      ColorStyle::answerViewToastFontColor(), duration);
}

void KXToast::makeToastAtPosition(const std::string& text, CGPoint point, UIColor backgroundColor, UIColor textColor,
                                  std::int64_t duration) {
  makeStyledToast(Style::Bubble, text, textColor, backgroundColor, duration, point);
}

void KXToast::makeToastAtCenterPosition(const std::string& text, CGPoint point, std::int64_t duration) {
  makeToastAtCenterPosition(text, point, ColorStyle::answerViewToastBackgroundColor(),
                            ColorStyle::answerViewToastFontColor(), duration);
}

void KXToast::makeToastAtCenterPosition(const std::string& text, CGPoint point, UIColor backgroundColor,
                                        UIColor textColor, std::int64_t duration) {
  makeStyledToast(Style::Wide, text, textColor, backgroundColor, duration, point);
}

void KXToast::dismissAllToast() { NotificationCenter::defaultCenter()->post(RemoveAllToastNotificationName); }

}  // namespace kelvo
