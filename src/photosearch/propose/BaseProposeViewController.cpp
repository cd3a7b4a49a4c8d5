/*
 * Builds the composer bar in code and runs it: loadView lays out an optional voice button, the
 * camera button with its picture mark, the text view over a stretchable background and the send
 * button, and viewDidLoad wires their actions and shows the placeholder. The text view's tag tells
 * the placeholder from the user's text; the editing callbacks swap the two, and the replacement
 * check enforces the counted length and asks resizeTextView to grow the bar upward a moment later.
 * Keyboard observers live only between viewDidAppear and viewWillDisappear, and viewUnfoldOffset_
 * remembers how far the view was lifted so hiding can drop it back. Pictures from the PhotoManager
 * sheet or the preview's rotation land in proposeImage_ and on the camera button. Send folds the
 * bar, asks filterProposeText for the text and hands a UserTalking filled by packageProposeContent
 * to the delegate.
 */
#include "photosearch/propose/BaseProposeViewController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "capture/model/PhotoSource.h"
#include "foundation/style/ColorStyle.h"
#include "foundation/util/KXImageCompressor.h"
#include "kit/image/ImagePreView.h"
#include "kit/modal/KXAlertView.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/TextReplacement.h"
#include "platform/uikit/KeyboardScrollInsets.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/NSValue.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "qa/model/UserTalking.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {

namespace {

constexpr CGFloat kBarHeight = 50;
constexpr CGFloat kTextTop = 7;
constexpr CGFloat kTextHeight = 36;
constexpr CGFloat kFontSize = 15;
constexpr CGFloat kCapInset = 10;

// Only '\n' is removed; a '\r' stays and is counted.
std::string withoutLineFeeds(std::string text) {
  std::erase(text, '\n');
  return text;
}

// True for an empty string too, and false as soon as any character other than a space or '\n' (a
// tab, say) appears.
bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; });
}

// A number of the keyboard notification's user info, or `fallback`.
double keyboardNumber(const Notification& n, const char* key, double fallback) {
  // Any missing piece (no user info, not an object, key absent, value not a number) yields the
  // fallback rather than failing.
  if (!n.userInfoPtr || !n.userInfoPtr->is_object()) return fallback;
  const Value& info = *n.userInfoPtr;
  if (!info.contains(key) || !info[key].is_number()) return fallback;
  return info[key].get<double>();
}

}  // namespace

void BaseProposeViewController::registerActions() {
  using B = BaseProposeViewController;
  nameScreenActions("BaseProposeViewController", screenAction("cameraButtonOnClicked:", &B::cameraButtonOnClicked),
                    screenAction("proposeButtonOnClicked:", &B::proposeButtonOnClicked),
                    screenAction("audioButtonOnClicked:", &B::audioButtonOnClicked),
                    screenAction("__viewBackgroundOnTouched:", &B::viewBackgroundOnTouched));
}

double BaseProposeViewController::keyboardAnimationDuration(const Notification& n) {
  return keyboardNumber(n, UIKeyboardAnimationDurationUserInfoKey, UIKeyboard::kAnimationDuration);
}

int BaseProposeViewController::keyboardAnimationCurve(const Notification& n) {
  // The stored number is truncated to int.
  return static_cast<int>(keyboardNumber(n, UIKeyboardAnimationCurveUserInfoKey, UIKeyboard::kAnimationCurve));
}

CGFloat BaseProposeViewController::keyboardEndHeight(const Notification& n) {
  // Only the end frame's height is read; its origin is ignored.
  if (!n.userInfoPtr || !n.userInfoPtr->is_object() || !n.userInfoPtr->contains(UIKeyboardFrameEndUserInfoKey)) {
    return 0;
  }
  return CGRectValue((*n.userInfoPtr)[UIKeyboardFrameEndUserInfoKey]).size.height;
}

std::shared_ptr<BaseProposeViewController> BaseProposeViewController::initWithNibName(const std::string& nibName) {
  return std::make_shared<BaseProposeViewController>(nibName);
}

BaseProposeViewController::BaseProposeViewController(std::string nibName) : nibName_(std::move(nibName)) {}

BaseProposeViewController::~BaseProposeViewController() {
  // A sheet still open must not call back into a composer that is gone.
  if (photoManager_) photoManager_->dismiss();
  enableKeyboardObservation(false);
}

std::size_t BaseProposeViewController::countedLength(const std::string& text) {
  // A final line feed is counted as one character, as the phone's text
  // system counted it: it stands for the line the user opened.
  std::string counted = text;
  // Example: "ab\n" becomes "ab\nz", then "abz" without line feeds, so 3; "a\nb" becomes "ab", so
  // 2.
  if (!counted.empty() && counted.back() == '\n') counted += 'z';
  return Text::utf16Length(withoutLineFeeds(std::move(counted)));
}

void BaseProposeViewController::loadView() {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  // The root starts as a 50-point bar as wide as the screen; resizeTextView later changes its
  // frame.
  auto root = UIView::create(CGRectMake(0, 0, w, kBarHeight));
  proposeContainerView_ = UIView::create(root->bounds());
  proposeContainerView_->setBackgroundColor(UIColor::colorWithWhite(0.95, 1));
  // Flexible width and height make the container follow the root when resizeTextView grows or
  // shrinks it.
  proposeContainerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  root->addSubview(proposeContainerView_);
  // Lifted onto the keyboard while typing, the bar covers the list behind
  // it as the keyboard does.
  KeyboardScrollInsets::addRider(proposeContainerView_);

  CGFloat left = 5;
  // Only the voice interface file gets the voice button; it takes the first slot and pushes every
  // later control right by 40 points.
  if (nibName_ == kNibAudio) {
    audioButton_ = UIButton::create(CGRectMake(left, kTextTop, kTextHeight, kTextHeight));
    audioButton_->setTitle("语音", UIControlStateNormal);
    audioButton_->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
    audioButton_->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
    proposeContainerView_->addSubview(audioButton_);
    left += kTextHeight + 4;
  }
  cameraButton_ = UIButton::create(CGRectMake(left, kTextTop, kTextHeight, kTextHeight));
  cameraButton_->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
  proposeContainerView_->addSubview(cameraButton_);
  hintProposePhotoImageView_ = UIImageView::createWithImage(UIImage::imageNamed("image_answer_photo_hint"));
  // A 12-point mark over the camera button's upper right corner, shown while a picture is
  // attached.
  hintProposePhotoImageView_->setFrame(CGRectMake(left + kTextHeight - 10, kTextTop - 2, 12, 12));
  hintProposePhotoImageView_->setHidden(true);
  proposeContainerView_->addSubview(hintProposePhotoImageView_);
  left += kTextHeight + 4;

  const CGFloat sendWidth = 50;
  // Example: a 375-point screen without the voice button gives left = 45, so the text is 375 - 45
  // - 50 - 10 = 270 wide, and the send button sits at 320 to 370.
  const CGRect textFrame = CGRectMake(left, kTextTop, w - left - sendWidth - 10, kTextHeight);
  proposeTextViewBackground_ = UIImageView::create(textFrame);
  proposeTextViewBackground_->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
  proposeContainerView_->addSubview(proposeTextViewBackground_);
  proposeTextView_ = UITextView::create(textFrame);
  proposeTextView_->setFont(UIFont::systemFontOfSize(kFontSize));
  proposeTextView_->setBackgroundColor(std::nullopt);
  proposeTextView_->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
  proposeContainerView_->addSubview(proposeTextView_);
  proposeButton_ = UIButton::create(CGRectMake(w - sendWidth - 5, kTextTop, sendWidth, kTextHeight));
  proposeButton_->setTitle("发送", UIControlStateNormal);
  proposeButton_->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
  proposeButton_->setTitleColor(ColorStyle::readableGreenColor(), UIControlStateNormal);
  proposeButton_->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
  proposeContainerView_->addSubview(proposeButton_);
  setView(root);
}

void BaseProposeViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // selfPropose needs the composer to be owned by a shared_ptr, so it must not be used from the
  // constructor.
  auto self = selfPropose();
  setTextBackground(false);
  proposeTextView_->setDelegate(std::static_pointer_cast<UITextViewDelegate>(self));
  cameraButton_->imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
  cameraButton_->setClipsToBounds(true);
  // Sets the default camera images; with no picture yet it does not fold.
  cancelSelectedPicture();
  focus_ = false;
  addScreenAction(*cameraButton_, self, &BaseProposeViewController::cameraButtonOnClicked, UIControlEventTouchUpInside);
  addScreenAction(*proposeButton_, self, &BaseProposeViewController::proposeButtonOnClicked,
                  UIControlEventTouchUpInside);
  if (audioButton_) {
    addScreenAction(*audioButton_, self, &BaseProposeViewController::audioButtonOnClicked, UIControlEventTouchUpInside);
  }
  // Runs after the delegate is set so the placeholder state and its size are in place before the
  // user types.
  resetTextView(*proposeTextView_);
}

void BaseProposeViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  // Keyboard events are heard only while the composer is on screen.
  enableKeyboardObservation(true);
}

void BaseProposeViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  enableKeyboardObservation(false);
  // A tap elsewhere cannot fold the composer once it is leaving the screen.
  if (backgroundRecognizer_) backgroundRecognizer_->setEnabled(false);
}

void BaseProposeViewController::enableKeyboardObservation(bool on) {
  auto center = NotificationCenter::defaultCenter();
  // Earlier observers are removed first, so a second call never registers duplicates, and off
  // leaves the list empty.
  for (auto token : std::exchange(keyboardTokens_, {})) center->removeObserver(token);
  if (!on) return;
  // The observers hold the composer weakly; after it is destroyed their callbacks do nothing.
  std::weak_ptr<BaseProposeViewController> weak = selfPropose();
  auto observe = [&](const char* name, void (BaseProposeViewController::*method)(const Notification&)) {
    keyboardTokens_.push_back(center->addObserver(name, nullptr, [weak, method](const Notification& n) {
      if (auto me = weak.lock()) ((*me).*method)(n);
    }));
  };
  observe(UIKeyboardWillHideNotification, &BaseProposeViewController::keyboardWillHide);
  observe(UIKeyboardWillChangeFrameNotification, &BaseProposeViewController::keyboardWillChange);
  // The background tap only starts working once the keyboard has fully shown; keyboardWillHide and
  // viewWillDisappear turn it off again.
  keyboardTokens_.push_back(center->addObserver(UIKeyboardDidShowNotification, nullptr, [weak](const Notification&) {
    auto me = weak.lock();
    if (me && me->backgroundRecognizer_) me->backgroundRecognizer_->setEnabled(true);
  }));
  observe(UIKeyboardWillShowNotification, &BaseProposeViewController::keyboardWillShow);
  observe(UIKeyboardDidHideNotification, &BaseProposeViewController::keyboardDidHide);
}

// ---- Keyboard ----

void BaseProposeViewController::keyboardWillChange(const Notification& notification) {
  const CGFloat height = keyboardEndHeight(notification);
  auto v = view();
  // Moves by the change since the last event, not the whole height. Example: offset 0 and a
  // 258-point keyboard lift the view 258; a later 291-point frame lifts it 33 more and stores 291.
  const double rise = height - viewUnfoldOffset_;
  UIView::animateWithDuration(keyboardAnimationDuration(notification), [v, rise] {
    v->setCenter(CGPointMake(v->center().x, v->center().y - rise));
  });
  viewUnfoldOffset_ = height;
}

void BaseProposeViewController::keyboardWillHide(const Notification& notification) {
  auto v = view();
  // Drops by everything lifted so far, then resets the offset so the next rise starts from 0.
  const double fall = viewUnfoldOffset_;
  UIView::animateWithDuration(keyboardAnimationDuration(notification), [v, fall] {
    v->setCenter(CGPointMake(v->center().x, v->center().y + fall));
  });
  viewUnfoldOffset_ = 0;
  if (backgroundRecognizer_) backgroundRecognizer_->setEnabled(false);
  // Folds only while the text or the picker had focus, so a keyboard closing for another screen
  // does not fold the bar.
  if (focus_) foldProposeView();
}

// Empty hooks; subclasses react to these two events.
void BaseProposeViewController::keyboardWillShow(const Notification&) {}

void BaseProposeViewController::keyboardDidHide(const Notification&) {}

void BaseProposeViewController::addBackgroundRecognizer(const std::shared_ptr<UIView>& target) {
  // A null view is ignored; the new recogniser replaces the stored one and stays disabled until
  // the keyboard shows.
  if (!target) return;
  backgroundRecognizer_ = UITapGestureRecognizer::create();
  addScreenAction(*backgroundRecognizer_, selfPropose(), &BaseProposeViewController::viewBackgroundOnTouched);
  backgroundRecognizer_->setEnabled(false);
  target->addGestureRecognizer(backgroundRecognizer_);
}

void BaseProposeViewController::viewBackgroundOnTouched(UIGestureRecognizer&) {
  // Ending editing closes the keyboard, which runs textViewDidEndEditing; the delegate then hears
  // of the fold.
  view()->endEditing(true);
  if (auto d = delegate()) d->baseProposeViewControllerDidFoldProposeView(*this);
}

// ---- Text ----

void BaseProposeViewController::setTextBackground(bool editing) {
  auto image = UIImage::imageNamed(editing ? "image_answer_textview_background_edit"
                                           : "image_answer_textview_background");
  // The 10-point caps keep the corners intact while the image stretches as the bar grows.
  proposeTextViewBackground_->setImage(
      KXImageCompressor::resizableImage(image, UIEdgeInsetsMake(kCapInset, kCapInset, kCapInset, kCapInset)));
}

void BaseProposeViewController::setProposeTextViewPlaceHolder(const std::string& placeholder) {
  placeholder_ = placeholder;
  // Loads the view first so the placeholder can be set before the composer is shown; any typed
  // text is replaced.
  loadViewIfNeeded();
  resetTextView(*proposeTextView_);
}

void BaseProposeViewController::setProposeText(const std::string& text) {
  if (text.empty()) return;
  loadViewIfNeeded();
  proposeTextView_->setText(text);
  proposeTextView_->setTextColor(UIColor::blackColor());
  // Tag kTagUserText makes proposeText and filterProposeText treat this as the user's text.
  proposeTextView_->setTag(kTagUserText);
  resizeTextView(*proposeTextView_, text);
}

std::optional<std::string> BaseProposeViewController::proposeText() const {
  // Also nullopt before the view exists.
  if (!proposeTextView_ || proposeTextView_->tag() != kTagUserText) return std::nullopt;
  return proposeTextView_->text();
}

void BaseProposeViewController::resetTextView(UITextView& textView) {
  textView.resignFirstResponder();
  textView.setEditable(true);
  textView.setUserInteractionEnabled(true);
  textView.setText(placeholder_);
  textView.setTextColor(ColorStyle::hintGrayColor());
  textView.setTag(kTagPlaceholder);
  resizeTextView(textView, placeholder_);
}

void BaseProposeViewController::textViewDidBeginEditing(UITextView& textView) {
  setTextBackground(true);
  // The placeholder is cleared only on the first edit; user text stays as it was.
  if (textView.tag() == kTagPlaceholder) {
    textView.setText("");
    textView.setTextColor(UIColor::blackColor());
    textView.setTag(kTagUserText);
  }
  focus_ = true;
}

void BaseProposeViewController::textViewDidEndEditing(UITextView& textView) {
  setTextBackground(false);
  // An emptied text brings the placeholder back, so proposeText again returns nullopt.
  if (textView.text().empty()) {
    textView.setText(placeholder_);
    textView.setTextColor(ColorStyle::hintGrayColor());
    textView.setTag(kTagPlaceholder);
  }
  textView.resignFirstResponder();
  focus_ = false;
}

void BaseProposeViewController::textViewDidChange(UITextView&) {
  NotificationCenter::defaultCenter()->post(kTextChangeNotification);
}

bool BaseProposeViewController::textView(UITextView& textView, NSRange range, const std::string& text) {
  const std::string& current = textView.text();
  // The range is in UTF-16 units, so the replacement is applied in those units before counting.
  const std::string after = Text::replacingUtf16Range(current, range.location, range.length, text);
  // Example: with a limit of 10 and 10 counted characters present, one more typed character gives
  // 11 and is refused; deleting down to empty counts 0 and is always allowed.
  if (countedLength(after) <= maxInputTextCount_) {
    resizeTextView(textView, after);
    return true;
  }
  // Refused, never cut: the user decides what to remove.
  textView.setEditable(false);
  // The alert holds the text view weakly and makes it editable again when its button is tapped.
  std::weak_ptr<UITextView> weakText = std::static_pointer_cast<UITextView>(textView.shared_from_this());
  std::string message = kTooLongFormat;
  message.replace(message.find("%d"), 2, std::to_string(maxInputTextCount_));
  KXAlertView::initWithTitle(message, "", kTooLongButton, [weakText](std::int64_t) {
    if (auto t = weakText.lock()) t->setEditable(true);
  })->show();
  return false;
}

void BaseProposeViewController::resizeTextView(UITextView& textView, const std::string& text) {
  // An empty text leaves the height unchanged.
  if (text.empty()) return;
  std::string measured = text;
  // The 'z' makes a trailing line feed measure as a full new line.
  if (measured.back() == '\n') measured += 'z';
  const UIFont& font = textView.font();
  // Measuring is bounded to twice the view's height, so very long text cannot report an unbounded
  // height.
  const CGSize box = CGSizeMake(textView.bounds().size.width - 10, textView.bounds().size.height * 2);
  const CGFloat h = sizeWithFont(measured, font, box, NSLineBreakMode::ByCharWrapping).height;
  if (sizeWithFont(measured, font).height <= 0) return;
  const CGFloat line = font.lineHeight();
  // Example: a line height of 18 and a measured 72 with three lines allowed give lines = 3 and a
  // text height of 54.
  const auto lines = std::min<std::uint64_t>(maxLineNumber_, static_cast<std::uint64_t>(h / line));
  const CGFloat textHeight = std::round(std::min<CGFloat>(h, static_cast<CGFloat>(lines) * line));
  std::weak_ptr<BaseProposeViewController> weak = selfPropose();
  // The new height is applied after kResizeDelay; the growth is computed then against the
  // container's current height, so repeated calls set a target height instead of adding up.
  dispatchMainAfter(kResizeDelay, [weak, textHeight] {
    auto me = weak.lock();
    if (!me) return;
    // Example: 54 + 32 - 50 = 36, so the view moves up 36 and becomes 36 taller; a shorter text
    // gives a negative value and shrinks it.
    const CGFloat grow = textHeight + kBarPadding - me->proposeContainerView_->frame().size.height;
    CGRect frame = me->view()->frame();
    frame.origin.y -= grow;
    frame.size.height += grow;
    me->view()->setFrame(frame);
    me->view()->setNeedsUpdateConstraints();
  });
}

// ---- Picture ----

void BaseProposeViewController::cameraButtonOnClicked(UIControl&) { responseCameraButton(); }

void BaseProposeViewController::responseCameraButton() {
  view()->endEditing(true);
  // Without a picture the tap opens the picker; with one it opens the preview, where the picture
  // can be deleted or turned.
  if (!proposeImage_) {
    showPickPictureView();
    return;
  }
  auto parent = parentViewController();
  // The preview needs the parent screen; without one the tap does nothing.
  if (!parent) return;
  auto viewer = ImagePreView::imagePreViewWithImageURL(std::nullopt, parent, proposeImage_->image());
  viewer->setImagePreViewStyle(1);
  viewer->setDelegate(std::static_pointer_cast<ImagePreViewDelegate>(selfPropose()));
  viewer->showRealImage();
}

void BaseProposeViewController::showPickPictureView() {
  auto self = selfPropose();
  // A new manager per request replaces the earlier one; the destructor dismisses whichever is
  // current.
  photoManager_ = PhotoManager::initWithDelegate(self, parentViewController());
  photoManager_->setForQuestionOrAnswer(forQuestionOrAnswer_);
  photoManager_->setForUserHead(false);
  photoManager_->show();
  // Focus stays true while picking, until didPickPictureFinish clears it.
  focus_ = true;
}

void BaseProposeViewController::photoManagerDidFinishedPickImage(PhotoManager&,
                                                                 const std::shared_ptr<PhotoSource>& photo) {
  didPickPictureFinish(photo);
}

// A cancelled pick arrives as a null picture.
void BaseProposeViewController::photoManagerDidCancel(PhotoManager&) { didPickPictureFinish(nullptr); }

void BaseProposeViewController::didPickPictureFinish(const std::shared_ptr<PhotoSource>& photo) {
  // Controls are re-enabled first, since subclasses may disable them while picking.
  setControlEnabled(true);
  if (photo) {
    setProposeImage(photo);
    view()->setHidden(false);
  } else {
    foldProposeView();
  }
  focus_ = false;
}

void BaseProposeViewController::setProposeImage(std::shared_ptr<PhotoSource> photo) {
  proposeImage_ = std::move(photo);
  // Null forgets the picture but leaves the button image and mark as they were.
  if (!proposeImage_) return;
  loadViewIfNeeded();
  showCameraImage(proposeImage_->image());
  hintProposePhotoImageView_->setHidden(false);
}

void BaseProposeViewController::showCameraImage(const std::shared_ptr<UIImage>& image) {
  // The same picture in all three states keeps it visible while pressed or disabled.
  for (unsigned state : {UIControlStateNormal, UIControlStateHighlighted, UIControlStateDisabled}) {
    cameraButton_->setImage(image, state);
  }
}

void BaseProposeViewController::imagePreViewClickedButtonDelete(ImagePreView&) { cancelSelectedPicture(); }

void BaseProposeViewController::cancelSelectedPicture() {
  const bool hadPicture = proposeImage_ != nullptr;
  proposeImage_.reset();
  cameraButton_->setImage(UIImage::imageNamed("button_answer_camera.png"), UIControlStateNormal);
  cameraButton_->setImage(UIImage::imageNamed("button_answer_camera.png"), UIControlStateDisabled);
  cameraButton_->setImage(UIImage::imageNamed("button_answer_camera_down.png"), UIControlStateHighlighted);
  hintProposePhotoImageView_->setHidden(true);
  // Folds only when a picture was actually removed, so the call in viewDidLoad does not fold.
  if (hadPicture) foldProposeView();
}

void BaseProposeViewController::imagePreView(ImagePreView&, const std::shared_ptr<UIImage>& rotatedImage) {
  // A rotation without an attached picture or without an image is ignored.
  if (!proposeImage_ || !rotatedImage) return;
  proposeImage_->setImage(rotatedImage);
  showCameraImage(rotatedImage);
}

// The base composer only tells the user voice answers are refused; the voice composer overrides
// this.
void BaseProposeViewController::audioButtonOnClicked(UIControl&) { KXToast::makeToast(kAudioRefusedText, 0); }

// ---- Fold, reset, controls ----

bool BaseProposeViewController::foldProposeView() {
  // Always reports success; subclasses may refuse.
  if (proposeTextView_) proposeTextView_->resignFirstResponder();
  if (auto d = delegate()) d->baseProposeViewControllerDidFoldProposeView(*this);
  focus_ = false;
  return true;
}

bool BaseProposeViewController::canFoldProposeView() { return true; }

void BaseProposeViewController::resetProposeContent() {
  loadViewIfNeeded();
  // Text first, then the picture, then the fold.
  resetTextView(*proposeTextView_);
  cancelSelectedPicture();
  foldProposeView();
}

void BaseProposeViewController::setControlEnabled(bool enabled) {
  loadViewIfNeeded();
  proposeButton_->setEnabled(enabled);
  cameraButton_->setEnabled(enabled);
  proposeTextView_->setEditable(enabled);
  // Turning off the view's interaction also blocks the voice button and any subclass controls
  // inside it.
  view()->setUserInteractionEnabled(enabled);
}

// ---- Sending ----

std::optional<std::string> BaseProposeViewController::filterProposeText() {
  // Example: "hi" sends "hi"; only spaces and line feeds, or the placeholder, with a picture send
  // an empty text; either without a picture sends nothing.
  if (proposeTextView_->tag() == kTagUserText && !isBlank(proposeTextView_->text())) return proposeTextView_->text();
  if (proposeImage_) return std::string();
  return std::nullopt;
}

void BaseProposeViewController::alertEmptyProposeContent() {
  KXAlertView::initWithTitle(kEmptyContentText, "", kAlertButton)->show();
}

void BaseProposeViewController::packageProposeContent(UserTalking& talking) {
  // The photo is set only when a picture is attached.
  if (proposeImage_) talking.photo = proposeImage_;
}

void BaseProposeViewController::proposeButtonOnClicked(UIControl&) {
  // The bar folds before the content is checked, so a refused send also closes the keyboard.
  foldProposeView();
  auto text = filterProposeText();
  if (!text) {
    // The placeholder still showing means nothing was typed; typed text made only of spaces and
    // line feeds gets the blank alert instead.
    if (proposeTextView_->tag() != kTagUserText) {
      alertEmptyProposeContent();
    } else {
      KXAlertView::initWithTitle(kBlankContentText, "", kAlertButton)->show();
    }
    return;
  }
  auto talking = std::make_shared<UserTalking>();
  talking->text = *text;
  packageProposeContent(*talking);
  // Without a delegate the content is dropped.
  if (auto d = delegate()) d->proposeDidEdited(talking);
}

}  // namespace kelvo
