/*
 * Builds and shows the overlay that points an answerer to the question's full-screen picture.
 * registerNib gives the interface file "ImagePreViewGuideView" a builder: a dimmed, screen-sized
 * view with a centred label and a tap recognizer on the whole overlay.
 * imagePreViewGuideViewWithFrame loads that file and resizes the result. showOnView fades it in
 * below a sibling, and a tap anywhere calls dismiss, which fades it out and removes it.
 */
#include "question/guide/ImagePreViewGuideView.h"

#include "foundation/style/ColorStyle.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

void ImagePreViewGuideView::registerNib() {
  // The builder sizes everything from the main screen's bounds at build time. On a 375-wide screen
  // the label is 335 wide, with 20 points each side.
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    const CGRect screen = UIScreen::mainScreen()->bounds();
    auto view = make<ImagePreViewGuideView>(screen);
    view->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    auto label = UILabel::create(CGRectMake(20, 120, screen.size.width - 40, 60));
    label->setText(std::string(kText));
    label->setTextColor(UIColor::whiteColor());
    label->setFont(UIFont::systemFontOfSize(17));
    label->setTextAlignment(NSTextAlignment::Center);
    // On a plate of its own, so that the question's rows do not show
    // through the words.
    label->setBackgroundColor(ColorStyle::readablePlateColor());
    label->layer()->setCornerRadius(8);
    label->layer()->setMasksToBounds(true);
    view->addSubview(label);
    // One recognizer on the whole overlay, so a tap on the label or on the dimmed area dismisses
    // it.
    auto tap = UITapGestureRecognizer::create();
    addScreenAction(*tap, view, &ImagePreViewGuideView::tapBackgound);
    view->addGestureRecognizer(tap);
    return {view};
  });
  // Registers the selector name "tapBackgound:" so the action can also be looked up by name.
  nameScreenActions("ImagePreViewGuideView", screenAction("tapBackgound:", &ImagePreViewGuideView::tapBackgound));
}

std::shared_ptr<ImagePreViewGuideView> ImagePreViewGuideView::imagePreViewGuideViewWithFrame(CGRect frame) {
  // Takes the first loaded object that is this class; any other top-level objects are skipped.
  for (const auto& object : loadNibNamed(kNibName, nullptr)) {
    if (auto view = std::dynamic_pointer_cast<ImagePreViewGuideView>(object)) {
      // Replaces the screen-sized frame the builder gave.
      view->setFrame(frame);
      return view;
    }
  }
  return nullptr;
}

ImagePreViewGuideView::~ImagePreViewGuideView() = default;

void ImagePreViewGuideView::showOnView(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling) {
  // Alpha goes to 0 before insertion, so the overlay never shows at full opacity before the fade
  // begins.
  setAlpha(0);
  view->insertSubviewBelow(self(), sibling);
  // The blocks hold the view strongly, so it outlives the animation even if nothing else keeps it.
  auto me = self();
  UIView::animateWithDuration(kFadeSeconds, [me] { me->setAlpha(1); });
}

void ImagePreViewGuideView::tapBackgound(UIGestureRecognizer& recognizer) {
  (void)recognizer;
  dismiss();
}

void ImagePreViewGuideView::dismiss() {
  auto me = self();
  UIView::animateWithDuration(
      kFadeSeconds, [me] { me->setAlpha(0); }, [me](bool) { me->removeFromSuperview(); });
}

}  // namespace kelvo
