/*
 * Builds the client's alert and routes its showing and closing through the alert stack. Every
 * initialiser passes to the five-argument one, which makes an alert the size of the main screen.
 * build then lays out the window, the dim layer, the mascot picture, the text plate and the button
 * row. show and the dismissal paths only ask KXAlertViewManager to add or remove the alert, and an
 * alert is open while the manager contains it. The private hooks hideBehind, showOnTop, closeOnTop
 * and leaveHidden move the alert in and out of its window and animate it; they are for the stack.
 */
#include "kit/modal/KXAlertView.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "foundation/util/KXImageCompressor.h"
#include "kit/modal/KXAlertContentLabel.h"
#include "kit/modal/KXAlertViewManager.h"
#include "kit/view/ViewFrame.h"
#include "platform/foundation/Text.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "platform/uikit/UIWindow.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

constexpr double kDimAlpha = 0.7;
// The texts: 10 points in from the panel's sides, 15 from the top of the
// text part; the text part is 30 points higher than its texts.
constexpr CGFloat kTextX = 10;
// 10 + 240 + 10 fills the 260-point panel exactly.
constexpr CGFloat kTextWidth = 240;
constexpr CGFloat kTextTop = 15;
// 15 points above the first text and 15 below the last.
constexpr CGFloat kTextPadding = 30;
constexpr CGFloat kTextGap = 10;
// The mascot picture overlaps the text part's top by this much.
constexpr CGFloat kPictureOverlap = 10;
// Space between the text plate's bottom and the button row.
constexpr CGFloat kButtonRowGap = 5;
// The rounding of the text plate's picture (image_alert_view_background).
constexpr CGFloat kPlateCornerRadius = 8;
// The panel stands this far above the screen's centre.
constexpr CGFloat kPanelRaise = 50;
// A shown alert's panel grows from a tenth of its size.
constexpr double kShrunkScale = 0.1;

// Every text label is 240 wide from x 10. sizeToFit on this label class keeps that width and takes
// the wrapped text's height, so a long message grows downward, never wider.
std::shared_ptr<KXAlertContentLabel> makeTextLabel(const std::string& text, CGFloat fontSize) {
  auto label = KXAlertContentLabel::create(CGRectMake(kTextX, 0, kTextWidth, 0));
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setTextColor(UIColor::colorWithWhite(0.6, 1));
  label->setTextAlignment(NSTextAlignment::Center);
  label->setNumberOfLines(0);
  label->setLineBreakMode(NSLineBreakMode::ByCharWrapping);
  label->setText(text);
  label->sizeToFit();
  return label;
}

}  // namespace

void KXAlertView::registerActions() {
  nameScreenActions("KXAlertView", screenAction("onTapUserDismiss:", &KXAlertView::onTapUserDismiss));
}

std::shared_ptr<KXAlertView> KXAlertView::initWithTitle(const std::string& title, const std::string& message,
                                                        const std::string& okayButtonTitle) {
  return initWithTitle(title, message, 0, {}, okayButtonTitle, nullptr);
}

std::shared_ptr<KXAlertView> KXAlertView::initWithTitle(const std::string& title, const std::string& message,
                                                        const std::string& okayButtonTitle, DismissalBlock block) {
  return initWithTitle(title, message, 0, {}, okayButtonTitle, std::move(block));
}

std::shared_ptr<KXAlertView> KXAlertView::initWithTitle(const std::string& title, const std::string& message,
                                                        std::int64_t emotionType, const std::string& okayButtonTitle,
                                                        DismissalBlock block) {
  return initWithTitle(title, message, emotionType, {}, okayButtonTitle, std::move(block));
}

std::shared_ptr<KXAlertView> KXAlertView::initWithTitle(const std::string& title, const std::string& message,
                                                        const std::string& cancelButtonTitle,
                                                        const std::string& okayButtonTitle, DismissalBlock block) {
  return initWithTitle(title, message, 0, cancelButtonTitle, okayButtonTitle, std::move(block));
}

std::shared_ptr<KXAlertView> KXAlertView::initWithTitle(const std::string& title, const std::string& message,
                                                        std::int64_t emotionType,
                                                        const std::string& cancelButtonTitle,
                                                        const std::string& okayButtonTitle, DismissalBlock block) {
  auto alert = make<KXAlertView>(UIScreen::mainScreen()->bounds());
  alert->dismissalBlock_ = std::move(block);
  alert->build(title, message, emotionType, cancelButtonTitle, okayButtonTitle);
  return alert;
}

KXAlertView::~KXAlertView() = default;

void KXAlertView::build(const std::string& title, const std::string& message, std::int64_t emotionType,
                        const std::string& cancelButtonTitle, const std::string& okayButtonTitle) {
  window_ = UIWindow::create(UIScreen::mainScreen()->bounds());
  window_->setWindowLevel(UIWindowLevelAlert);

  setFrame(window_->bounds());
  setBackgroundColor(UIColor::clearColor());
  setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);

  alphaView_ = UIView::create(bounds());
  alphaView_->setBackgroundColor(UIColor::colorWithWhite(0, kDimAlpha));
  alphaView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  addSubview(alphaView_);
  userDismissTap_ = UITapGestureRecognizer::create();
  // The dim layer's tap is wired now but disabled; setUserDismissEnabled switches it on.
  addScreenAction(*userDismissTap_, sharedFromThisAs<KXAlertView>(), &KXAlertView::onTapUserDismiss);
  userDismissTap_->setEnabled(false);
  alphaView_->addGestureRecognizer(userDismissTap_);

  auto mainView = makeMainView(title, message);
  auto picture = UIImageView::create();
  // The picture is found by number, e.g. emotionType 2 looks for "image_alert_view_emotion_2".
  // With no such image the view stays zero-sized, pictureBottom is 0 and the plate starts at y
  // −10.
  if (auto image = UIImage::imageNamed("image_alert_view_emotion_" + std::to_string(emotionType))) {
    picture->setImage(image);
    picture->setFrame(CGRectMake(0, 0, image->size().width, image->size().height));
  }
  const CGFloat pictureBottom = CGRectGetMaxY(picture->frame());
  // The plate is raised by kPictureOverlap; the picture is added after it and so drawn over its
  // top 10 points.
  ViewFrame::setY(*mainView, pictureBottom - kPictureOverlap);

  const CGFloat mainHeight = mainView->frame().size.height;
  // The panel height sums its parts. An 80-point picture and a 94-point plate give 80 + 94 − 10 +
  // 5 + 40 = 209, and the button row lands at y 70 + 94 + 5 = 169, ending exactly at 209.
  contentView_ = UIView::create(
      CGRectMake(0, 0, kPanelWidth, pictureBottom + mainHeight - kPictureOverlap + kButtonRowGap + kButtonRowHeight));
  contentView_->setBackgroundColor(UIColor::clearColor());
  contentView_->addSubview(mainView);
  contentView_->addSubview(picture);

  auto buttonsView = makeButtonsView(cancelButtonTitle, okayButtonTitle);
  ViewFrame::setY(*buttonsView, CGRectGetMaxY(mainView->frame()) + kButtonRowGap);
  contentView_->addSubview(buttonsView);

  addSubview(contentView_);
  // The alert fills its window, so its centre is the screen's; the panel's centre sits 50 points
  // higher.
  const CGPoint middle = center();
  contentView_->setCenter(CGPointMake(middle.x, middle.y - kPanelRaise));
}

std::shared_ptr<UIView> KXAlertView::makeMainView(const std::string& title, const std::string& message) {
  // Titles use 17-point type, messages 14.
  if (!title.empty()) titleLabel_ = makeTextLabel(title, 17);
  if (!message.empty()) messageLabel_ = makeTextLabel(message, 14);

  // A 20-point title and a 34-point message give 30 + 20 + 34 + 10 = 94.
  CGFloat height = kTextPadding;
  if (titleLabel_) height += titleLabel_->frame().size.height;
  if (messageLabel_) height += messageLabel_->frame().size.height;
  if (titleLabel_ && messageLabel_) height += kTextGap;

  auto mainView = UIView::create(CGRectMake(0, 0, kPanelWidth, height));
  mainView->setBackgroundColor(UIColor::clearColor());
  auto background = UIImageView::create(mainView->bounds());
  background->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  if (auto image = UIImage::imageNamed("image_alert_view_background")) {
    background->setImage(KXImageCompressor::resizableImage(image, UIEdgeInsetsMake(10, 10, 10, 10)));
  }
  mainView->addSubview(background);

  if (titleLabel_) {
    ViewFrame::setY(*titleLabel_, kTextTop);
    mainView->addSubview(titleLabel_);
  }
  if (messageLabel_) {
    // Without a title the message takes the title's place at y 15.
    ViewFrame::setY(*messageLabel_, titleLabel_ ? CGRectGetMaxY(titleLabel_->frame()) + kTextGap : kTextTop);
    mainView->addSubview(messageLabel_);
  }
  return mainView;
}

std::shared_ptr<UIView> KXAlertView::makeButtonsView(const std::string& cancelTitle, const std::string& okayTitle) {
  auto row = UIView::create(CGRectMake(0, 0, kPanelWidth, kButtonRowHeight));
  row->setBackgroundColor(UIColor::clearColor());
  // The strip's corners round like the text plate's above it.
  row->layer()->setCornerRadius(kPlateCornerRadius);
  row->layer()->setMasksToBounds(true);
  // With both titles the left (cancel) button, index 0, spans 0–131 and the right (okay) button,
  // index 1, spans 130–260.
  if (!cancelTitle.empty() && !okayTitle.empty()) {
    // The left button is a point wider: the two overlap by one point.
    addButton(CGRectMake(0, 0, 131, kButtonRowHeight), cancelTitle, "button_alert_view_left", 0);
    addButton(CGRectMake(130, 0, 130, kButtonRowHeight), okayTitle, "button_alert_view_right", 1);
  } else if (!cancelTitle.empty() || !okayTitle.empty()) {
    // With one title there is a single full-width button with index 0, whichever title it carries.
    addButton(CGRectMake(0, 0, kPanelWidth, kButtonRowHeight), okayTitle.empty() ? cancelTitle : okayTitle,
              "button_alert_view_full", 0);
  }
  // addButton appends in index order, so position i in buttonsAry_ holds the button tagged i.
  for (const auto& button : buttonsAry_) row->addSubview(button);
  return row;
}

void KXAlertView::addButton(CGRect frame, const std::string& title, const char* background, std::int64_t index) {
  auto button = UIButton::create(frame);
  button->setBackgroundImage(UIImage::imageNamed(background), UIControlStateNormal);
  // The highlighted background is the same name with "_highlighted" appended, e.g.
  // "button_alert_view_left_highlighted".
  button->setBackgroundImage(UIImage::imageNamed(std::string(background) + "_highlighted"),
                             UIControlStateHighlighted);
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(UIColor::colorWithWhite(0.698, 1), UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(18));
  // The tag carries the index that onClickButton passes on.
  button->setTag(index);
  button->addTarget(sharedFromThisAs<KXAlertView>(), &KXAlertView::onClickButton, UIControlEventTouchUpInside);
  buttonsAry_.push_back(std::move(button));
}

void KXAlertView::onClickButton(UIControl& sender) { dismissWithButtonIndex(sender.tag()); }

void KXAlertView::show() {
  // An alert already in the stack, shown or hidden behind a newer one, is not shown a second time.
  if (isVisible()) return;
  KXAlertViewManager::shareManager()->showAlertView(sharedFromThisAs<KXAlertView>());
}

void KXAlertView::dismissWithButtonIndex(std::int64_t buttonIndex) {
  if (!isVisible()) return;
  // The block may let go of the alert or open another one.
  auto self = sharedFromThisAs<KXAlertView>();
  if (dismissalBlock_) {
    // The block is copied before it runs, so a block that replaces dismissalBlock_ through
    // setDismissalBlock does not destroy itself mid-call.
    auto block = dismissalBlock_;
    block(buttonIndex);
  }
  KXAlertViewManager::shareManager()->dismissAlertView(self);
}

bool KXAlertView::isVisible() const {
  // Being visible means being in the manager, not the window's state, so an alert hidden behind
  // another still counts.
  return KXAlertViewManager::shareManager()->containsAlertView(std::static_pointer_cast<const KXAlertView>(self()));
}

void KXAlertView::setUserDismissEnabled(bool enabled) {
  userDismissEnabled_ = enabled;
  // The flag and the recogniser are kept in step.
  userDismissTap_->setEnabled(enabled);
}

void KXAlertView::onTapUserDismiss(UITapGestureRecognizer& /*recognizer*/) {
  if (!isVisible()) return;
  // Closes the alert without running the dismissal block, unlike dismissWithButtonIndex.
  KXAlertViewManager::shareManager()->dismissAlertView(sharedFromThisAs<KXAlertView>());
}

void KXAlertView::highlightSubTitle(const std::string& substring, UIColor color) {
  highlight(titleLabel_, substring, color, NSTextAlignment::Center);
}

void KXAlertView::highlightSubMessage(const std::string& substring, UIColor color) {
  highlight(messageLabel_, substring, color, NSTextAlignment::Left);
}

void KXAlertView::highlight(const std::shared_ptr<UILabel>& label, const std::string& substring, UIColor color,
                            NSTextAlignment alignment) {
  if (!label || substring.empty()) return;
  const std::string text = label->text();
  const std::size_t found = text.find(substring);
  if (found == std::string::npos) return;

  NSTextAttributes whole;
  whole.font = label->font();
  whole.foregroundColor = label->textColor();
  NSParagraphStyle paragraph;
  paragraph.lineBreakMode = NSLineBreakMode::ByCharWrapping;
  paragraph.alignment = alignment;
  // The whole text keeps the label's font and colour, wraps by characters like the plain label,
  // and takes the given alignment.
  whole.paragraphStyle = paragraph;
  NSAttributedString attributed(text, whole);
  // find gives a UTF-8 byte offset while the range counts UTF-16 units, so both ends are
  // converted: in "Café 3" the "3" is at byte 6 but unit 5, giving range (5, 1).
  attributed.addForegroundColor(
      color, NSMakeRange(Text::utf16Length(std::string_view(text).substr(0, found)), Text::utf16Length(substring)));

  // The frame is saved and put back so the label keeps the size sizeToFit gave it while the
  // attributed text replaces the plain one.
  const CGRect frame = label->frame();
  label->setText("");
  label->setAttributedText(std::move(attributed));
  label->setFrame(frame);
}

void KXAlertView::setOrientation(std::int64_t orientation) {
  // Value 1 resets the panel to no rotation; any value outside 1–4 returns before the transform is
  // touched.
  double angle = 0;
  switch (orientation) {
    case 1: angle = 0; break;
    case 2: angle = std::numbers::pi; break;
    case 3: angle = std::numbers::pi / 2; break;
    case 4: angle = -std::numbers::pi / 2; break;
    default: return;
  }
  // The rotation replaces the panel's whole transform rather than adding to it.
  contentView_->setTransform(CGAffineTransformMakeRotation(angle));
}

void KXAlertView::setButtonStyleWihtIndex(std::int64_t index, const ButtonBlock& block) {
  // Negative indexes are rejected before the cast, so they cannot wrap to a large size_t.
  if (index < 0 || static_cast<std::size_t>(index) >= buttonsAry_.size() || !block) return;
  block(buttonsAry_[static_cast<std::size_t>(index)]);
}

void KXAlertView::hideBehind() {
  // Only the window is hidden; the alert stays inside it for showOnTop to bring back.
  if (window_) window_->setHidden(true);
}

void KXAlertView::showOnTop() {
  if (!window_) return;
  // An alert coming back from behind is already in its window and is not added twice.
  if (superview() != window_) window_->addSubview(self());
  alphaView_->setAlpha(0);
  // The dim layer starts transparent and the panel at a tenth of its size; the animation brings
  // both to full over 0.1 s, easing out.
  contentView_->setTransform(CGAffineTransformMakeScale(kShrunkScale, kShrunkScale));
  window_->makeKeyAndVisible();
  UIView::animateWithDuration(kAnimationSeconds, 0, UIViewAnimationOptionCurveEaseOut, [this] {
    alphaView_->setAlpha(1);
    contentView_->setTransform(CGAffineTransformIdentity);
  }, nullptr);
}

void KXAlertView::closeOnTop(bool last) {
  // The completion holds the alert, so the alert outlives the fade even if the stack has let go of
  // it; the window_ check makes a second run do nothing.
  auto finish = [self = sharedFromThisAs<KXAlertView>()](bool) {
    if (!self->window_) return;
    self->window_->setHidden(true);
    // The alert leaves its window before the window is released, so neither keeps the other alive.
    self->leaveHidden();
    self->window_ = nullptr;
  };
  // An alert that is not the last one closes at once; only the last one fades the whole alert, dim
  // layer included, over 0.1 s.
  if (!last) {
    finish(true);
    return;
  }
  UIView::animateWithDuration(kAnimationSeconds, 0, UIViewAnimationOptionCurveEaseInOut, [this] { setAlpha(0); },
                              finish);
}

void KXAlertView::leaveHidden() {
  // Takes the alert out only of its own window; a view that holds it anywhere else keeps it.
  if (window_ && superview() == window_) removeFromSuperview();
}

}  // namespace kelvo
