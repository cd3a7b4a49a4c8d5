/*
 * Builds the floor-jump bar for its interface file and runs it. show empties the field, writes the
 * highest floor and raises the keyboard. Each typed character is merged into a number no higher
 * than that floor. The jump button closes the bar, then either hands the parsed floor to the
 * delegate or shows a toast. From initWithMaxFloor on, keyboard show and hide notifications switch
 * an optional background tap that folds the keyboard. dismiss tells the delegate every time the
 * bar closes.
 */
#include "community/view/CommunityJumpFloorInputView.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "community/view/CommunityCellParts.h"
#include "kit/modal/KXToast.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/ValueConversion.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIKeyboard.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// The bar: "跳至" and the field on the left, "/ N楼" beside it, the jump
// and close buttons on the right.
NibObjects buildJumpBar(const std::shared_ptr<KVCObject>&) {
  // The bar spans the main screen's width, so the jump and close buttons are placed from the right
  // edge (w - 110 and w - 55) whatever the device.
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto bar = UIView::make<CommunityJumpFloorInputView>(CGRectMake(0, 0, w, CommunityJumpFloorInputView::kHeight));
  bar->setBackgroundColor(UIColor::colorWithWhite(0.95, 1));
  auto prompt = community_cells::addLabel(bar, CGRectMake(10, 14, 36, 20), 15, UIColor::darkGrayColor());
  prompt->setText("跳至");
  bar->textFieldJumpFloorNum = UITextField::create(CGRectMake(48, 9, 80, 31));
  bar->textFieldJumpFloorNum->setBackgroundColor(UIColor::whiteColor());
  bar->textFieldJumpFloorNum->setPlaceholder("楼层");
  bar->addSubview(bar->textFieldJumpFloorNum);
  auto slash = community_cells::addLabel(bar, CGRectMake(134, 14, 40, 20), 15, UIColor::darkGrayColor());
  slash->setText("楼 /");
  bar->labelMaxFloor = community_cells::addLabel(bar, CGRectMake(170, 14, 60, 20), 15, UIColor::darkGrayColor());
  bar->buttonJump = UIButton::create(CGRectMake(w - 110, 9, 50, 31));
  bar->buttonJump->setTitle(std::string("跳转"), UIControlStateNormal);
  bar->buttonJump->setTitleColor(UIColor::colorWithRed(0.24, 0.55, 0.8, 1), UIControlStateNormal);
  bar->addSubview(bar->buttonJump);
  bar->buttonClose = UIButton::create(CGRectMake(w - 55, 9, 50, 31));
  bar->buttonClose->setTitle(std::string("关闭"), UIControlStateNormal);
  bar->buttonClose->setTitleColor(UIColor::darkGrayColor(), UIControlStateNormal);
  bar->addSubview(bar->buttonClose);
  // The bar is its own field delegate, so every typed or pasted character passes through textField
  // below before it reaches the field.
  bar->textFieldJumpFloorNum->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(bar));
  addScreenAction(*bar->buttonJump, bar, &CommunityJumpFloorInputView::onClickJumpFloor, UIControlEventTouchUpInside);
  addScreenAction(*bar->buttonClose, bar, &CommunityJumpFloorInputView::onClickClose, UIControlEventTouchUpInside);
  // The bar is the interface file's only object, which is the "first object" its users take from
  // it.
  return {bar};
}

// An optional sign and at least one digit, nothing else.
bool isWholeInteger(std::string_view text) {
  // Only one leading sign is removed: "+5" and "-5" pass here, "+-5" and a lone "+" do not. A
  // negative number then fails the below-1 check in floorNumFromFloorString.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

void CommunityJumpFloorInputView::registerNib() {
  // The builder is registered under kNibName, and the action names are registered so the interface
  // file can refer to the handlers by selector text.
  UINib::registerBuilder(kNibName, buildJumpBar);
  nameScreenActions("CommunityJumpFloorInputView",
                    screenAction("onClickJumpFloor:", &CommunityJumpFloorInputView::onClickJumpFloor),
                    screenAction("onClickClose:", &CommunityJumpFloorInputView::onClickClose),
                    screenAction("__viewBackgroundOnTouched:", &CommunityJumpFloorInputView::viewBackgroundOnTouched));
}

CommunityJumpFloorInputView::~CommunityJumpFloorInputView() {
  // Each token from initWithMaxFloor is removed here, so no keyboard notification reaches a
  // destroyed bar.
  auto center = NotificationCenter::defaultCenter();
  for (auto token : observers_) center->removeObserver(token);
}

void CommunityJumpFloorInputView::initWithMaxFloor(std::int64_t maxFloor,
                                                   const std::shared_ptr<CommunityJumpFloorInputViewDelegate>& delegate) {
  maxFloor_ = maxFloor;
  delegate_ = delegate;
  isShow_ = false;
  setTranslatesAutoresizingMaskIntoConstraints(false);
  auto center = NotificationCenter::defaultCenter();
  // Earlier observers are removed before new ones are added, so calling initWithMaxFloor again
  // does not make each keyboard event run twice.
  for (auto token : std::exchange(observers_, {})) center->removeObserver(token);
  // The observers capture the bar weakly, so they never keep it alive. Once it is gone, a late
  // notification does nothing.
  std::weak_ptr<CommunityJumpFloorInputView> weak = std::static_pointer_cast<CommunityJumpFloorInputView>(self());
  observers_.push_back(center->addObserver(UIKeyboardDidShowNotification, nullptr, [weak](const Notification& n) {
    if (auto me = weak.lock()) me->keyboardDidShow(n);
  }));
  observers_.push_back(center->addObserver(UIKeyboardDidHideNotification, nullptr, [weak](const Notification& n) {
    if (auto me = weak.lock()) me->keyboardDidHide(n);
  }));
}

void CommunityJumpFloorInputView::keyboardDidShow(const Notification&) {
  // The tap is enabled only while the bar itself is shown. A keyboard raised for the reply
  // composer leaves it off.
  if (isShow_ && backgroundRecognizer_) backgroundRecognizer_->setEnabled(true);
}

void CommunityJumpFloorInputView::keyboardDidHide(const Notification&) {
  // The tap is switched off on every keyboard hide, whether or not the bar is shown.
  if (backgroundRecognizer_) backgroundRecognizer_->setEnabled(false);
}

// The thread's view carries the reply composer's background tap as well,
// enabled whenever the keyboard shows: the bar's tap recognises together
// with it, so that the bar's keyboard folds whichever was added first.
class CommunityJumpFloorInputView::BesideOtherTaps : public UIGestureRecognizerDelegate {
 public:
  bool gestureRecognizer(UIGestureRecognizer&, UIGestureRecognizer&) override { return true; }
  using UIGestureRecognizerDelegate::gestureRecognizer;
};

void CommunityJumpFloorInputView::addBackgroundRecognizer(const std::shared_ptr<UIView>& view) {
  // With no view, no recogniser is made, and the keyboard handlers then do nothing.
  if (!view) return;
  backgroundRecognizer_ = UITapGestureRecognizer::create();
  addScreenAction(*backgroundRecognizer_, std::static_pointer_cast<CommunityJumpFloorInputView>(self()),
                  &CommunityJumpFloorInputView::viewBackgroundOnTouched);
  // The tap starts disabled and waits for a keyboard show while the bar is up.
  backgroundRecognizer_->setEnabled(false);
  // The bar holds the recogniser's delegate, so it lives as long as the bar.
  besideOtherTaps_ = std::make_shared<BesideOtherTaps>();
  backgroundRecognizer_->setDelegate(besideOtherTaps_);
  view->addGestureRecognizer(backgroundRecognizer_);
}

void CommunityJumpFloorInputView::viewBackgroundOnTouched(UIGestureRecognizer&) {
  textFieldJumpFloorNum->resignFirstResponder();
}

void CommunityJumpFloorInputView::show() {
  textFieldJumpFloorNum->becomeFirstResponder();
  setHidden(false);
  isShow_ = true;
  // The field is cleared on each showing, so a floor typed earlier never carries over.
  textFieldJumpFloorNum->setText("");
  labelMaxFloor->setText(std::to_string(maxFloor_));
}

void CommunityJumpFloorInputView::dismiss() {
  // isShow_ is cleared and the delegate is told before the keyboard goes down. The later
  // keyboard-hide then finds the bar already closed.
  isShow_ = false;
  if (auto d = delegate_.lock()) d->jumpFloorInputViewDidDisappear(*this);
  textFieldJumpFloorNum->resignFirstResponder();
  setHidden(true);
}

std::int64_t CommunityJumpFloorInputView::floorNumFromFloorString(const std::string& text) const {
  const std::string trimmed = Text::trimWhitespaceAndNewlines(text);
  // Examples: " 12 " trims to "12" and passes; "12a", "" and "-3" give -1 here or below.
  if (!isWholeInteger(trimmed)) return -1;
  // Clamped, never wrapped: a pasted run of digits past the 64-bit range
  // reads as the largest number, so as the highest floor.
  const std::int64_t number = ValueConversion::integerFromText(trimmed);
  if (number < 1) return -1;
  // With a highest floor of 8, "12" gives min(12, 8) = 8, and "3" gives 3.
  return std::max<std::int64_t>(std::min(number, maxFloor_), 1);
}

bool CommunityJumpFloorInputView::textField(UITextField& field, NSRange, const std::string& replacement) {
  // An empty replacement is a deletion, which the field applies itself.
  if (replacement.empty()) return true;
  // The range is not used: the new characters are joined to the end of the current text. With "1"
  // shown, typing "5" and a highest floor of 12 gives "15", then min(15, 12) = 12.
  const std::int64_t number = ValueConversion::integerFromText(field.text() + replacement);
  field.setText(std::to_string(std::min(number, maxFloor_)));
  // The field's own insertion is refused because the text was already set above.
  return false;
}

void CommunityJumpFloorInputView::onClickJumpFloor(UIControl&) {
  // The bar closes first, so it is gone even when the floor is rejected or there are no floors.
  dismiss();
  // With no floors, nothing is parsed, no toast is shown and the delegate gets no jump.
  if (maxFloor_ == 0) return;
  const std::int64_t floor = floorNumFromFloorString(textFieldJumpFloorNum->text());
  if (floor == -1) {
    KXToast::makeToastAtCenter(kWrongFloor, 0);
    return;
  }
  if (auto d = delegate_.lock()) d->jumpFloorInputViewJumpToFloor(*this, floor);
}

void CommunityJumpFloorInputView::onClickClose(UIControl&) { dismiss(); }

}  // namespace kelvo
