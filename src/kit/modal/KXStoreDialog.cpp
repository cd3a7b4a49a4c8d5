/*
 * Builds and runs the store's dialog window. initWithTitle makes an alert-level window over the
 * main screen, and build lays out a 270-point panel: a skinned background, optional title and body
 * labels measured to fit their text, and a bottom row of one or two buttons. The panel's height
 * follows from the labels, and it is centred in the window. A button tap goes through
 * chooseButton, which tells the weakly held delegate the index, fades the window out, and then
 * calls dismiss. show makes the dialog hold itself through keepAlive_, and dismiss drops that
 * hold.
 */
#include "kit/modal/KXStoreDialog.h"

#include <limits>
#include <utility>

#include "foundation/data/ColorExtension.h"
#include "foundation/util/KXImageCompressor.h"
#include "kit/modal/KXStoreDialogDelegate.h"
#include "kit/view/ViewFrame.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

// These are the indexes the delegate receives: the cancel button reports this one, and the second
// button reports kAnotherIndex.
constexpr std::int64_t kCancelIndex = 0;
constexpr std::int64_t kAnotherIndex = 1;
constexpr std::int64_t kTextColour = 0x786C63;
// The texts: 20 points in from the panel's sides; the panel is 80 points
// higher than its texts, the button row included.
constexpr CGFloat kTextX = 20;
// 20 + 230 + 20 = 270 = kPanelWidth, so the texts have 20 points of margin on each side.
constexpr CGFloat kTextWidth = 230;
// The 80 points cover the 10 above the title, the 10 between title and body, the 20 under the
// body, and the 40-point button row.
constexpr CGFloat kPanelPadding = 80;
constexpr CGFloat kTextGap = 10;

UIColor textColour() { return ColorExtension::colorWithHex(kTextColour, 1); }

// Every label gets the same x and width; its height is set from the measured text, and build sets
// its y.
std::shared_ptr<UILabel> makeTextLabel(const std::string& text, CGFloat fontSize, NSTextAlignment alignment) {
  // The 14-point height is only a start; it is replaced below once the text is measured.
  auto label = UILabel::create(CGRectMake(kTextX, 0, kTextWidth, 14));
  label->setBackgroundColor(UIColor::clearColor());
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setTextColor(textColour());
  label->setNumberOfLines(0);
  label->setLineBreakMode(NSLineBreakMode::ByCharWrapping);
  label->setTextAlignment(alignment);
  label->setText(text);
  // The text is measured at the label's width, with unbounded height and the same character
  // wrapping, so the frame holds every wrapped line.
  const CGSize size = sizeWithFont(text, label->font(),
                                   CGSizeMake(kTextWidth, std::numeric_limits<CGFloat>::infinity()),
                                   NSLineBreakMode::ByCharWrapping);
  label->setFrame(CGRectMake(kTextX, 0, kTextWidth, size.height));
  return label;
}

}  // namespace

std::shared_ptr<KXStoreDialog> KXStoreDialog::initWithTitle(const std::string& title, const std::string& message,
                                                            std::weak_ptr<KXStoreDialogDelegate> delegate,
                                                            const std::string& cancelButtonTitle,
                                                            const std::string& anotherButtonTitle) {
  // The dialog window covers the whole main screen; its faint black background dims what lies
  // under the panel.
  auto dialog = make<KXStoreDialog>(UIScreen::mainScreen()->bounds());
  dialog->delegate_ = std::move(delegate);
  dialog->build(title, message, cancelButtonTitle, anotherButtonTitle);
  return dialog;
}

KXStoreDialog::~KXStoreDialog() = default;

void KXStoreDialog::build(const std::string& title, const std::string& message, const std::string& cancelButtonTitle,
                          const std::string& anotherButtonTitle) {
  setWindowLevel(UIWindowLevelAlert);
  setBackgroundColor(UIColor::colorWithWhite(0, 0.3));

  buttonGroupView_ = UIView::create(CGRectMake(0, 0, kPanelWidth, kButtonRowHeight));
  // With a flexible top margin, the row moves down as contentView_ grows.
  buttonGroupView_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleTopMargin);
  buttonBackgroundView_ = UIImageView::create(buttonGroupView_->bounds());
  buttonBackgroundView_->setImage(UIImage::imageNamed("image_store_dialog_button_background"));
  buttonGroupView_->addSubview(buttonBackgroundView_);

  // With two buttons each takes half the row, 135 points: cancel on the left, the other button on
  // the right.
  const CGFloat half = kPanelWidth / 2;
  if (!anotherButtonTitle.empty()) {
    cancelButton_ = makeButton(CGRectMake(0, 0, half, kButtonRowHeight), cancelButtonTitle,
                               "button_store_dialog_left_down");
    anotherButton_ = makeButton(CGRectMake(half, 0, half, kButtonRowHeight), anotherButtonTitle,
                                "button_store_dialog_right_down");
    // Only the second button is connected to actionAnotherButton. The cancel button is connected
    // below, whichever layout was chosen.
    anotherButton_->addTarget(sharedFromThisAs<KXStoreDialog>(), &KXStoreDialog::actionAnotherButton,
                              UIControlEventTouchUpInside);
  } else {
    cancelButton_ = makeButton(CGRectMake(0, 0, kPanelWidth, kButtonRowHeight), cancelButtonTitle,
                               "button_store_dialog_single_down");
  }
  cancelButton_->addTarget(sharedFromThisAs<KXStoreDialog>(), &KXStoreDialog::actionCancelButton,
                           UIControlEventTouchUpInside);
  buttonGroupView_->addSubview(cancelButton_);
  if (anotherButton_) buttonGroupView_->addSubview(anotherButton_);

  // The panel starts at the row's size, 270 by 40, so the row fills it. The row's autoresizing
  // mask then applies when the panel grows.
  contentView_ = UIView::create(CGRectMake(0, 0, kPanelWidth, kButtonRowHeight));
  contentBackgrondView_ = UIImageView::create(contentView_->bounds());
  // If the image is missing, the background view stays without an image. Otherwise 10-point insets
  // let the skin stretch to any panel height without warping its corners.
  if (auto image = UIImage::imageNamed("image_store_dialog_background")) {
    contentBackgrondView_->setImage(KXImageCompressor::resizableImage(image, UIEdgeInsetsMake(10, 10, 10, 10)));
  }
  // Flexible width and height make the background follow every later resize of the panel.
  contentBackgrondView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  contentView_->addSubview(contentBackgrondView_);
  // The background is sent behind everything, so the row and labels added later draw over it.
  contentView_->sendSubviewToBack(contentBackgrondView_);
  contentView_->addSubview(buttonGroupView_);
  // The row keeps to the bottom edge as the panel grows.
  contentView_->setFrame(CGRectMake(0, 0, kPanelWidth, kPanelPadding));

  if (!title.empty()) titleLabel_ = makeTextLabel(title, 16, NSTextAlignment::Center);
  if (!message.empty()) bodyTextLabel_ = makeTextLabel(message, 12, NSTextAlignment::Left);
  const CGFloat titleHeight = titleLabel_ ? titleLabel_->frame().size.height : 0;
  const CGFloat bodyHeight = bodyTextLabel_ ? bodyTextLabel_->frame().size.height : 0;
  // Example: a 20-point title and a 45-point body give a 145-point panel. The title then sits at y
  // 10 to 30, the body at 40 to 85, and the row at 105 to 145, leaving the 20-point gap.
  contentView_->setFrame(CGRectMake(0, 0, kPanelWidth, titleHeight + bodyHeight + kPanelPadding));
  if (titleLabel_) {
    ViewFrame::setY(*titleLabel_, kTextGap);
    contentView_->addSubview(titleLabel_);
  }
  if (bodyTextLabel_) {
    // With no title, the body starts at 20, the same offset a zero-height title plus both gaps
    // would give, so the bottom gap stays 20.
    ViewFrame::setY(*bodyTextLabel_, titleLabel_ ? CGRectGetMaxY(titleLabel_->frame()) + kTextGap : 20);
    contentView_->addSubview(bodyTextLabel_);
  }

  addSubview(contentView_);
  // The panel is centred in the window, whose bounds are the screen's.
  contentView_->setCenter(CGPointMake(bounds().size.width / 2, bounds().size.height / 2));
}

std::shared_ptr<UIButton> KXStoreDialog::makeButton(CGRect frame, const std::string& title,
                                                    const char* highlightedBackground) {
  auto button = UIButton::create(frame);
  button->setTitle(title, UIControlStateNormal);
  // Only the highlighted state gets its own image; in the normal state the row's shared background
  // shows through.
  button->setBackgroundImage(UIImage::imageNamed(highlightedBackground), UIControlStateHighlighted);
  button->setTitleColor(textColour(), UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  return button;
}

void KXStoreDialog::show() {
  // Repeated calls just set the same hold again.
  keepAlive_ = sharedFromThisAs<KXStoreDialog>();
  makeKeyAndVisible();
}

void KXStoreDialog::dismiss() {
  // The window is hidden first; the hold on itself is released after that.
  setHidden(true);
  // Destroyed with this local once nothing else holds the dialog.
  auto hold = std::exchange(keepAlive_, nullptr);
}

void KXStoreDialog::actionCancelButton(UIControl& /*sender*/) { chooseButton(kCancelIndex); }

void KXStoreDialog::actionAnotherButton(UIControl& /*sender*/) { chooseButton(kAnotherIndex); }

void KXStoreDialog::chooseButton(std::int64_t index) {
  // This keeps the dialog alive through the delegate call and the fade, even if the delegate drops
  // its own reference.
  auto self = sharedFromThisAs<KXStoreDialog>();
  // The delegate hears the choice before the fade starts; if the delegate is gone, the dialog
  // still fades and closes.
  if (auto delegate = delegate_.lock()) delegate->storeDialog(self, index);
  // The completion captures self, so dismiss, which releases keepAlive_, runs on a live dialog
  // once the alpha reaches 0.
  UIView::animateWithDuration(kFadeSeconds, [this] { setAlpha(0); }, [self](bool) { self->dismiss(); });
}

}  // namespace kelvo
