/*
 * Puts a square microphone button on the host screen and keeps it riding on the keyboard. It also
 * hands the keyboard over to the dictation panel and back. A tap hides the button and opens the
 * panel. If the text input holds the keyboard, the input resigns first and the panel opens only
 * once the keyboard has hidden. Keyboard notices move the entry by the change in keyboard height,
 * kept in viewOffSet_, and turn the host's swipe-back off while the keyboard or panel is up. Each
 * recognised piece is inserted at the input's selection if the whole text stays within the limit.
 * When the panel hides, the entry reappears and the input takes the keyboard again.
 */
#include "capture/dictation/SRWithMicViewController.h"

#include <cstdio>

#include "kit/input/LimitInput.h"
#include "kit/input/PlaceholderTextView.h"
#include "kit/modal/KXAlertView.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/TextReplacement.h"
#include "platform/uikit/KeyboardScrollInsets.h"
#include "platform/uikit/NSValue.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextView.h"
#include "shell/base/BaseViewController.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// Side of the square entry view and of its button, which fills it.
constexpr CGFloat kEntryHeight = 44;

// The text and selection of a text field or a text view; false for any
// other responder.
bool readTextInput(const std::shared_ptr<UIResponder>& input, std::string& text, NSRange& selection) {
  // A placeholder text view holds its placeholder as its text: read it as
  // what it is.
  if (auto view = std::dynamic_pointer_cast<PlaceholderTextView>(input)) {
    text = view->text();
    selection = view->selectedRange();
    return true;
  }
  // Each matching branch fills both outputs. A responder of none of these kinds leaves them
  // untouched and yields false, so the caller inserts nothing.
  if (auto view = std::dynamic_pointer_cast<UITextView>(input)) {
    text = view->text();
    selection = view->selectedRange();
    return true;
  }
  if (auto field = std::dynamic_pointer_cast<UITextField>(input)) {
    text = field->text();
    selection = field->selectedRange();
    return true;
  }
  return false;
}

}  // namespace

// Must run before the interface file is loaded: it registers the builder and binds the action name
// "showSpeechView" to the microphone's handler.
void SRWithMicViewController::registerNib() {
  UINib::registerBuilder(kNibName, buildInterface);
  nameScreenActions(kNibName, screenAction("showSpeechView", &SRWithMicViewController::showSpeechView));
}

NibObjects SRWithMicViewController::buildInterface(const std::shared_ptr<KVCObject>& ownerObject) {
  // The entry is its button alone: beside it the host's list under it
  // stays within a finger's reach.
  auto view = UIView::create(CGRectMake(0, 0, kEntryHeight, kEntryHeight));
  auto mic = UIButton::create(CGRectMake(0, 0, kEntryHeight, kEntryHeight));
  mic->setImage(UIImage::imageNamed("image_search_input_mic"), UIControlStateNormal);
  mic->setAccessibilityLabel("语音输入");
  view->addSubview(mic);
  // The view is built for any owner, but only an owner of this type gets the outlet, the tap
  // action and the view.
  if (auto owner = std::dynamic_pointer_cast<SRWithMicViewController>(ownerObject)) {
    owner->buttonMic_ = mic;
    addScreenAction(*mic, owner, &SRWithMicViewController::showSpeechView, UIControlEventTouchUpInside);
    owner->setView(view);
  }
  return {view};
}

std::shared_ptr<SRWithMicViewController> SRWithMicViewController::initWithParentViewController(
    const std::shared_ptr<UIViewController>& parent, const std::shared_ptr<UIResponder>& firstResponder) {
  auto entry = std::make_shared<SRWithMicViewController>();
  // host_ and firstResponder_ must be set before loadViewIfNeeded, because viewDidLoad reads host_
  // to place the entry and make the panel. Both are weak, so the entry keeps neither alive.
  entry->host_ = parent;
  entry->firstResponder_ = firstResponder;
  entry->isShowingKeyboard_ = false;
  entry->isGoingToShowSRView_ = false;
  // Becoming a child before the view loads is what makes the host the parent of both the entry and
  // its panel.
  parent->addChildViewController(entry);
  entry->didMoveToParentViewController(parent);
  entry->loadViewIfNeeded();
  return entry;
}

SRWithMicViewController::SRWithMicViewController() : UIViewController(kNibName) {}

SRWithMicViewController::~SRWithMicViewController() {
  stopObservingKeyboard();
  // The panel is also a child of the host and can outlive this entry, so its callbacks are cut
  // here.
  if (panel_) {
    panel_->setSpeechRecognizerDelegate({});
    panel_->setSpeechRecognizerViewDelegate({});
  }
}

void SRWithMicViewController::viewDidLoad() {
  auto host = host_.lock();
  // With the host gone, the view is not placed and no panel is made.
  if (!host) return;
  host->view()->addSubview(view());
  // It stands on the keyboard's top while it shows, over the host's list.
  KeyboardScrollInsets::addRider(view());
  // The panel is made with the host, not the entry, as parent, so it covers the whole host screen
  // rather than the small entry.
  panel_ = SpeechRecognizerViewController::initWithParentViewController(host);
  auto self = sharedFromThisAs<SRWithMicViewController>();
  panel_->setSpeechRecognizerDelegate(std::weak_ptr<SpeechRecognizerDelegate>(self));
  panel_->setSpeechRecognizerViewDelegate(std::weak_ptr<SpeechRecognizerViewDelegate>(self));
  panel_->loadViewIfNeeded();
}

void SRWithMicViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  // Drops observers from an earlier appearance first, so a repeated appear never registers each
  // notice twice.
  stopObservingKeyboard();
  auto center = NotificationCenter::defaultCenter();
  std::weak_ptr<SRWithMicViewController> weak = sharedFromThisAs<SRWithMicViewController>();
  auto observe = [&](const char* name, void (SRWithMicViewController::*handler)(const Notification&)) {
    // The handler holds the controller weakly: a notice after it is gone does nothing instead of
    // keeping it alive.
    keyboardObservers_.push_back(center->addObserver(name, nullptr, [weak, handler](const Notification& n) {
      if (auto me = weak.lock()) ((*me).*handler)(n);
    }));
  };
  observe(UIKeyboardWillShowNotification, &SRWithMicViewController::keyboardWillShow);
  observe(UIKeyboardWillChangeFrameNotification, &SRWithMicViewController::keyboardWillChangeFrame);
  observe(UIKeyboardWillHideNotification, &SRWithMicViewController::keyboardWillHide);
  observe(UIKeyboardDidHideNotification, &SRWithMicViewController::keyboardDidHide);
}

void SRWithMicViewController::viewDidDisappear(bool animated) {
  UIViewController::viewDidDisappear(animated);
  stopObservingKeyboard();
}

void SRWithMicViewController::stopObservingKeyboard() {
  auto center = NotificationCenter::defaultCenter();
  // Each token is removed once and the list emptied, so a second call is a no-op.
  for (auto token : keyboardObservers_) center->removeObserver(token);
  keyboardObservers_.clear();
}

void SRWithMicViewController::setPosition() {
  auto host = host_.lock();
  if (!host) return;
  const CGFloat screenHeight = UIScreen::mainScreen()->bounds().size.height;
  // The centre sits half a height above the screen bottom, so the entry's bottom edge meets the
  // screen's: with a 667-point screen and 44-point entry, y is 645.
  view()->setCenter(CGPointMake(host->view()->center().x, screenHeight - view()->frame().size.height / 2));
}

void SRWithMicViewController::updateSwipeBack() {
  if (auto base = std::dynamic_pointer_cast<BaseViewController>(host_.lock())) {
    // Swipe-back is on only when neither the keyboard nor the panel is up, and only for hosts that
    // are BaseViewController.
    base->setSwipingReturnEnabled(!isShowingKeyboard_ && !isShowingShowingSRView_);
  }
}

// The flag is set before showView so swipe-back goes off at once;
// speechRecognizerViewControllerOnHide clears it.
void SRWithMicViewController::openPanel() {
  isShowingShowingSRView_ = true;
  updateSwipeBack();
  panel_->showView();
}

void SRWithMicViewController::showSpeechView() {
  // The delegate hears of the tap before the entry hides.
  if (auto d = delegate_.lock()) d->srWithMicViewControllerClickMicButton(*this);
  view()->setHidden(true);
  auto input = firstResponder_.lock();
  // Opening the panel while the keyboard is up would put both on screen. The flag defers openPanel
  // to keyboardDidHide, after the resign has taken the keyboard fully down.
  if (input && input->isFirstResponder()) {
    isGoingToShowSRView_ = true;
    input->resignFirstResponder();
  } else {
    openPanel();
  }
}

void SRWithMicViewController::keyboardWillShow(const Notification&) {
  isShowingKeyboard_ = true;
  updateSwipeBack();
  // A keyboard coming back, for example from a tap on the input, closes the panel; the panel then
  // reports its hide.
  if (panel_->isShowing()) panel_->hideView();
}

void SRWithMicViewController::keyboardDidHide(const Notification&) {
  isShowingKeyboard_ = false;
  updateSwipeBack();
  // Only a hide caused by showSpeechView opens the panel; other hides just update swipe-back.
  if (isGoingToShowSRView_) {
    isGoingToShowSRView_ = false;
    openPanel();
  }
}

void SRWithMicViewController::keyboardWillChangeFrame(const Notification& n) {
  const Value& info = n.userInfo();
  const CGRect end = CGRectValue(info.value(UIKeyboardFrameEndUserInfoKey, Value()));
  const double duration = info.value(UIKeyboardAnimationDurationUserInfoKey, UIKeyboard::kAnimationDuration);
  const int curve = info.value(UIKeyboardAnimationCurveUserInfoKey, UIKeyboard::kAnimationCurve);
  // A keyboard going down reports its frame below the screen; only the will
  // hide notice lowers the entry.
  const CGFloat screenHeight = UIScreen::mainScreen()->bounds().size.height;
  // For example, with a 667-point screen, a hiding keyboard reports an end origin of 667 or more
  // and is ignored here.
  if (end.origin.y >= screenHeight) return;
  const double height = end.size.height;
  auto entry = view();
  const double offset = viewOffSet_;
  // The notice's curve goes into bits 16 and up, where UIView animation options hold the curve, so
  // the entry moves in step with the keyboard.
  UIView::animateWithDuration(duration, 0, static_cast<unsigned>(curve) << 16, [entry, offset, height] {
    CGPoint c = entry->center();
    // Moves by the change in height, not the full height. With the entry at the bottom and offset
    // 0, a 216-point keyboard lifts it 216; a switch to 260 then lifts it 44 more (y + 216 - 260).
    c.y = c.y + offset - height;
    entry->setCenter(c);
  }, nullptr);
  // Stored so the next frame change or hide can undo exactly this lift.
  viewOffSet_ = height;
}

void SRWithMicViewController::keyboardWillHide(const Notification& n) {
  const Value& info = n.userInfo();
  const double duration = info.value(UIKeyboardAnimationDurationUserInfoKey, UIKeyboard::kAnimationDuration);
  const int curve = info.value(UIKeyboardAnimationCurveUserInfoKey, UIKeyboard::kAnimationCurve);
  auto entry = view();
  const double offset = viewOffSet_;
  UIView::animateWithDuration(duration, 0, static_cast<unsigned>(curve) << 16, [entry, offset] {
    CGPoint c = entry->center();
    // Undoes the whole stored lift, for example 260 points, putting the entry back at the bottom;
    // the offset is then reset for the next keyboard.
    c.y += offset;
    entry->setCenter(c);
  }, nullptr);
  viewOffSet_ = 0;
}

void SRWithMicViewController::speechRecognizerViewControllerOnHide(SpeechRecognizerViewController&) {
  view()->setHidden(false);
  isShowingShowingSRView_ = false;
  updateSwipeBack();
  // Restoring the keyboard fires keyboardWillShow, which turns swipe-back off again.
  if (auto input = firstResponder_.lock()) input->becomeFirstResponder();
}

bool SRWithMicViewController::isTextLengthLimitLeagalStringPre(const std::string& prefix, const std::string& piece,
                                                                const std::string& suffix) const {
  // For example, with a limit of 10, "abc" + "defgh" + "ij\n" counts 10 without the line feed and
  // passes; one more character fails.
  return static_cast<std::int64_t>(LimitInput::lengthWithoutEnter(prefix + piece + suffix)) <= textLengthLimit_;
}

void SRWithMicViewController::speechRecognizerViewController(SpeechRecognizerViewController& panel,
                                                             const std::string& result, bool) {
  auto input = firstResponder_.lock();
  std::string text;
  NSRange selection{0, 0};
  if (!input || !readTextInput(input, text, selection)) return;
  // The selection is replaced as given, as typing would replace it.
  const std::string prefix = Text::replacingUtf16Range(text, selection.location, Text::kNotFound, "");
  const std::string suffix = Text::replacingUtf16Range(text, 0, selection.location + selection.length, "");
  // A piece that would pass the limit is dropped whole, not cut. The alert shows the limit and the
  // panel closes, which brings the keyboard back through the hide delegate.
  if (!isTextLengthLimitLeagalStringPre(prefix, result, suffix)) {
    char title[128];
    // The limit is cast to long to match %ld; the 128-byte buffer truncates rather than overruns.
    std::snprintf(title, sizeof title, kTooLongFormat, static_cast<long>(textLengthLimit_));
    KXAlertView::initWithTitle(title, "", kTooLongButton)->show();
    panel.hideView();
    return;
  }
  // The caret lands just after the inserted piece, in UTF-16 units: "ab" + "XY" puts it at 4 in
  // "abXYef".
  const std::size_t caret = Text::utf16Length(prefix) + Text::utf16Length(result);
  if (auto placeholderView = std::dynamic_pointer_cast<PlaceholderTextView>(input)) {
    placeholderView->setText(prefix + result + suffix);
    placeholderView->setSelectedRange(NSRange{caret, 0});
    // Scrolls to the character just before the caret; when the caret is 0, it scrolls to the first
    // position instead of underflowing.
    placeholderView->scrollRangeToVisible(NSRange{caret == 0 ? 0 : caret - 1, 1});
  } else if (auto view = std::dynamic_pointer_cast<UITextView>(input)) {
    view->setText(prefix + result + suffix);
    view->setSelectedRange(NSRange{caret, 0});
    view->scrollRangeToVisible(NSRange{caret == 0 ? 0 : caret - 1, 1});
  } else if (auto field = std::dynamic_pointer_cast<UITextField>(input)) {
    field->setText(prefix + result + suffix);
    field->setSelectedRange(NSRange{caret, 0});
  }
}

}  // namespace kelvo
