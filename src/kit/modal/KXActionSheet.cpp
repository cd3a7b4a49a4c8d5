/*
 * Builds and runs the bottom menu. initWithTitle makes a sheet the size of the main screen and
 * lays out the dim layer, the panel and its buttons. showInView places the sheet and slides the
 * panel up. dismiss, reached from a button or a tap outside, slides the panel down and removes the
 * sheet. The delegate hears of the press, then the start of the slide-out, then its end; the
 * covered screen's swipe-back setting is read when the sheet shows and written back once it has
 * gone.
 */
#include "kit/modal/KXActionSheet.h"

#include <utility>

#include "foundation/util/KXImageCompressor.h"
#include "kit/modal/KXActionSheetDelegate.h"
#include "kit/view/ViewFrame.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UITouch.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// Distance from the panel's top to its first button: 55 leaves room for the title box at y 10 and
// the line at y 45.
constexpr CGFloat kTopWithTitle = 55;
constexpr CGFloat kTopWithoutTitle = 20;
// Buttons are inset this much on both sides, so a 375-point-wide screen gives 335-point buttons.
constexpr CGFloat kButtonInset = 20;

// Scales 0–255 channels to the 0–1 range, fully opaque; 76 becomes about 0.298.
UIColor rgb(int red, int green, int blue) { return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1); }

}  // namespace

std::shared_ptr<KXActionSheet> KXActionSheet::initWithTitle(const std::string& title,
                                                            std::weak_ptr<KXActionSheetDelegate> delegate,
                                                            const std::string& cancelButtonTitle,
                                                            std::vector<std::string> otherButtonTitlesArray) {
  auto sheet = make<KXActionSheet>(UIScreen::mainScreen()->bounds());
  sheet->delegate_ = std::move(delegate);
  sheet->setVieContentWithTitle(title, cancelButtonTitle, std::move(otherButtonTitlesArray));
  return sheet;
}

KXActionSheet::~KXActionSheet() = default;

void KXActionSheet::setVieContentWithTitle(const std::string& title, const std::string& cancelButtonTitle,
                                           std::vector<std::string> otherButtonTitlesArray) {
  const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
  const CGFloat sheetHeight = bounds().size.height;
  setBackgroundColor(UIColor::clearColor());

  auto dim = UIView::create(CGRectMake(0, 0, width, sheetHeight));
  dim->setBackgroundColor(UIColor::blackColor());
  dim->setAlpha(0.5);
  addSubview(dim);

  arguments_ = std::move(otherButtonTitlesArray);
  // Without a title the buttons move up to 20 points from the top, but the line at y 45 stays
  // where it is.
  const CGFloat top = title.empty() ? kTopWithoutTitle : kTopWithTitle;
  const auto others = static_cast<CGFloat>(arguments_.size());
  // One 51-point row per button, cancel included: a title and two other buttons give 55 + 51 × 3 =
  // 208, so on a 667-point sheet the panel sits at y 459.
  const CGFloat panelHeight = top + kRowHeight * (others + 1);
  originFrame_ = CGRectMake(0, sheetHeight - panelHeight, width, panelHeight);
  contentView_ = UIView::create(originFrame_);

  auto background = UIImageView::create(contentView_->bounds());
  if (auto image = UIImage::imageNamed("image_actionSheet_background.png")) {
    background->setImage(KXImageCompressor::resizableImage(image, UIEdgeInsetsMake(30, 100, 30, 100)));
  }
  contentView_->addSubview(background);
  // Under the title's place, whether or not there is a title.
  auto line = UIImageView::create(CGRectMake(25, 45, width - 50, 1));
  line->setImage(UIImage::imageNamed("image_actionSheet_background_line.png"));
  contentView_->addSubview(line);

  // The title box is 80 points wide and centred on the screen's midline; an empty title leaves it
  // blank.
  auto titleLabel = UILabel::create(CGRectMake(width / 2 - 40, 10, 80, 30));
  titleLabel->setTextAlignment(NSTextAlignment::Center);
  titleLabel->setBackgroundColor(UIColor::clearColor());
  titleLabel->setTextColor(rgb(76, 76, 76));
  titleLabel->setText(title);
  contentView_->addSubview(titleLabel);

  // The other buttons get tags 1…n in array order and one row each below `top`. With a title the
  // first sits at y 55 and the second at 106; each is 41 high, which leaves a 10-point gap.
  for (std::size_t i = 0; i < arguments_.size(); ++i) {
    addButton(CGRectMake(kButtonInset, top + kRowHeight * static_cast<CGFloat>(i), width - 2 * kButtonInset,
                         kButtonHeight),
              arguments_[i], rgb(80, 204, 182), static_cast<std::int64_t>(i) + 1);
  }
  // The cancel button takes the row after the others and tag 0.
  addButton(CGRectMake(kButtonInset, top + kRowHeight * others, width - 2 * kButtonInset, kButtonHeight),
            cancelButtonTitle, rgb(140, 140, 140), 0);

  addSubview(contentView_);
  // The tap recogniser covers the whole sheet; its delegate check below lets it see only touches
  // outside the panel.
  addViewGestureRecognizer();
  // Until a button is pressed the index stays 0, so a tap outside reports the same index as
  // cancel.
  buttonIndex_ = 0;
}

void KXActionSheet::addButton(CGRect frame, const std::string& title, UIColor titleColor, std::int64_t tag) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(frame);
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(titleColor, UIControlStateNormal);
  button->setBackgroundImage(UIImage::imageNamed("button_actionSheet_item.png"), UIControlStateNormal);
  button->setBackgroundImage(UIImage::imageNamed("button_actionSheet_item_down.png"), UIControlStateHighlighted);
  button->setTag(tag);
  // Every button shares onButtonSelected and is told apart by its tag.
  button->addTarget(sharedFromThisAs<KXActionSheet>(), &KXActionSheet::onButtonSelected, UIControlEventTouchUpInside);
  contentView_->addSubview(button);
}

void KXActionSheet::registerActions() { nameScreenActions("KXActionSheet", screenAction("dismiss", &KXActionSheet::dismiss)); }

void KXActionSheet::addViewGestureRecognizer() {
  tapOutside_ = UITapGestureRecognizer::create();
  addScreenAction(*tapOutside_, sharedFromThisAs<KXActionSheet>(), &KXActionSheet::dismiss);
  tapOutside_->setDelegate(sharedFromThisAs<KXActionSheet>());
  addGestureRecognizer(tapOutside_);
}

bool KXActionSheet::gestureRecognizer(UIGestureRecognizer& /*recognizer*/, UITouch& touch) {
  // Touches inside the panel's frame are refused, so button taps never reach the dismiss tap.
  return !CGRectContainsPoint(contentView_->frame(), touch.locationInView(self()));
}

bool KXActionSheet::gestureRecognizer(UIGestureRecognizer& /*recognizer*/, UIGestureRecognizer& /*other*/) {
  // Returning false keeps the outside tap from recognising together with any other recogniser.
  return false;
}

std::shared_ptr<BaseViewController> KXActionSheet::nearestBaseViewController(
    const std::shared_ptr<UIResponder>& start) const {
  // Walks up the responder chain from `start` and returns the first base screen; null when the
  // chain ends without one.
  for (auto responder = start; responder; responder = responder->nextResponder()) {
    if (auto screen = std::dynamic_pointer_cast<BaseViewController>(responder)) return screen;
  }
  return nullptr;
}

void KXActionSheet::showInView(const std::shared_ptr<UIView>& view) {
  if (!view) return;
  const CGFloat height = view->bounds().size.height;
  // The sheet takes the host view's height and the panel's resting place is recomputed from it: a
  // 208-point panel in a 600-point view rests at y 392.
  ViewFrame::setHeight(*this, height);
  originFrame_.origin.y = height - originFrame_.size.height;

  // The panel starts just below the view's bottom edge and stays untouchable until the slide-in
  // completes, so no button fires mid-slide.
  ViewFrame::setY(*contentView_, height);
  contentView_->setUserInteractionEnabled(false);
  // From here the host view holds the sheet until dismiss's completion removes it.
  view->addSubview(self());

  // The search starts above the host view, so the screen found is the one showing it.
  if (auto screen = nearestBaseViewController(view->nextResponder())) {
    recordedSwipingReturnState_ = screen->isSwipingReturnEnabled();
    screen->setSwipingReturnEnabled(false);
  }

  auto self = sharedFromThisAs<KXActionSheet>();
  UIView::animateWithDuration(
      kSlideSeconds, [this] { contentView_->setFrame(originFrame_); },
      [self](bool) { self->contentView_->setUserInteractionEnabled(true); });
}

void KXActionSheet::onButtonSelected(UIControl& button) {
  buttonIndex_ = button.tag();
  // Holds the sheet while the delegate runs, in case the delegate lets go of it.
  auto self = sharedFromThisAs<KXActionSheet>();
  if (auto delegate = delegate_.lock()) delegate->kxActionSheetClickedButtonAtIndex(*this, buttonIndex_);
  dismiss();
}

void KXActionSheet::dismiss() {
  // A second tap during the slide-out would report the sheet gone twice.
  if (dismissing_) return;
  dismissing_ = true;
  // With the panel untouchable, no second button press can come in during the slide-out.
  contentView_->setUserInteractionEnabled(false);
  auto self = sharedFromThisAs<KXActionSheet>();
  // Reports the last pressed button's index, or 0 after a tap outside.
  if (auto delegate = delegate_.lock()) delegate->kxActionSheetWillDismissWithButtonAtIndex(*this, buttonIndex_);

  // The panel slides one panel height down, e.g. from y 459 to 667, the view's bottom edge.
  CGRect below = originFrame_;
  below.origin.y += originFrame_.size.height;
  UIView::animateWithDuration(kSlideSeconds, [this, below] { contentView_->setFrame(below); }, [self](bool) {
    // Back to what the screen had, not simply on: a screen that had turned
    // swipe-back off keeps it off.
    if (auto recorded = std::exchange(self->recordedSwipingReturnState_, std::nullopt)) {
      // std::exchange empties the record, so it is written back at most once. The lookup runs
      // before removeFromSuperview, while the sheet still sits in the view it was shown in.
      if (auto screen = self->nearestBaseViewController(self->nextResponder())) {
        screen->setSwipingReturnEnabled(*recorded);
      }
    }
    if (auto delegate = self->delegate_.lock()) {
      delegate->kxActionSheetDidDismissWithButtonAtIndex(*self, self->buttonIndex_);
    }
    // The host view lets go here; the captured pointer keeps the sheet alive until this completion
    // returns.
    self->removeFromSuperview();
  });
}

}  // namespace kelvo
