#include "platform/uikit/UIKeyboard.h"

#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/KeyboardScrollInsets.h"
#include "platform/uikit/CGContext.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/NSValue.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {

std::shared_ptr<UIKeyboard> UIKeyboard::shared() {
  static const std::shared_ptr<UIKeyboard> keyboard = std::make_shared<UIKeyboard>();
  return keyboard;
}

CGRect UIKeyboard::shownFrame() const {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  return CGRectMake(0, screen.size.height - height_, screen.size.width, height_);
}

CGRect UIKeyboard::hiddenFrame() const {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  return CGRectMake(0, screen.size.height, screen.size.width, height_);
}

CGRect UIKeyboard::frame() const { return visible_ ? shownFrame() : hiddenFrame(); }

namespace {

// The phone's portrait keyboard, in points from its top left: caps 39 high on
// rows 54 apart, 26 wide with 6 between them.
constexpr CGFloat kRowTop = 12;
constexpr CGFloat kRowPitch = 54;
constexpr CGFloat kCapHeight = 39;
constexpr CGFloat kCapWidth = 26;
constexpr CGFloat kCapGap = 6;

const CGColorRGBA kPlate{209 / 255.0, 213 / 255.0, 219 / 255.0, 1};
const CGColorRGBA kLetterCap{1, 1, 1, 1};
const CGColorRGBA kFunctionCap{172 / 255.0, 179 / 255.0, 188 / 255.0, 1};
const CGColorRGBA kCapShadow{136 / 255.0, 138 / 255.0, 142 / 255.0, 1};
const CGColorRGBA kLetter{0, 0, 0, 1};

enum class Sign { None, Shift, Delete };

struct Cap {
  CGRect frame;
  std::string text;
  bool function = false;
  Sign sign = Sign::None;
};

// The shift cap's upward arrow and the delete cap's left-pointing tag,
// drawn in the letters' colour about the cap's centre.
void drawSign(CGContext& context, Sign sign, CGRect cap) {
  const CGFloat cx = cap.origin.x + cap.size.width / 2;
  const CGFloat cy = cap.origin.y + cap.size.height / 2;
  context.beginPath();
  if (sign == Sign::Shift) {
    context.moveToPoint(cx, cy - 9);
    context.addLineToPoint(cx + 9, cy + 1);
    context.addLineToPoint(cx + 4, cy + 1);
    context.addLineToPoint(cx + 4, cy + 8);
    context.addLineToPoint(cx - 4, cy + 8);
    context.addLineToPoint(cx - 4, cy + 1);
    context.addLineToPoint(cx - 9, cy + 1);
    context.closePath();
    context.fillPath();
  } else if (sign == Sign::Delete) {
    context.setLineWidth(1.5);
    context.moveToPoint(cx - 11, cy);
    context.addLineToPoint(cx - 5, cy - 7);
    context.addLineToPoint(cx + 10, cy - 7);
    context.addLineToPoint(cx + 10, cy + 7);
    context.addLineToPoint(cx - 5, cy + 7);
    context.closePath();
    context.moveToPoint(cx - 1, cy - 3);
    context.addLineToPoint(cx + 5, cy + 3);
    context.moveToPoint(cx + 5, cy - 3);
    context.addLineToPoint(cx - 1, cy + 3);
    context.strokePath();
  }
}

// The caps of a keyboard `width` points wide: three rows of letters (the
// second and third narrower, centred), shift and delete beside the third,
// and the bottom row's number switch, space and return.
std::vector<Cap> capsFor(CGFloat width) {
  std::vector<Cap> caps;
  const std::vector<std::string> rows = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto count = static_cast<CGFloat>(rows[r].size());
    const CGFloat rowWidth = count * kCapWidth + (count - 1) * kCapGap;
    CGFloat x = (width - rowWidth) / 2;
    const CGFloat y = kRowTop + static_cast<CGFloat>(r) * kRowPitch;
    for (const char letter : rows[r]) {
      caps.push_back({CGRectMake(x, y, kCapWidth, kCapHeight), std::string(1, letter)});
      x += kCapWidth + kCapGap;
    }
  }
  const CGFloat third = kRowTop + 2 * kRowPitch;
  caps.push_back({CGRectMake(3, third, 36, kCapHeight), "", true, Sign::Shift});
  caps.push_back({CGRectMake(width - 39, third, 36, kCapHeight), "", true, Sign::Delete});
  const CGFloat bottom = kRowTop + 3 * kRowPitch;
  caps.push_back({CGRectMake(3, bottom, 40, kCapHeight), "123", true});
  caps.push_back({CGRectMake(49, bottom, width - 49 - 86, kCapHeight), "空格"});
  caps.push_back({CGRectMake(width - 80, bottom, 77, kCapHeight), "换行", true});
  return caps;
}

}  // namespace

void UIKeyboard::drawInContext(CGContext& context) const {
  if (!visible_) return;
  const CGRect plate = shownFrame();
  context.saveGState();
  context.setFillColor(kPlate);
  context.fillRect(plate);
  const auto letterFont = UIFont::systemFontOfSize(22);
  const auto wordFont = UIFont::systemFontOfSize(16);
  for (const Cap& cap : capsFor(plate.size.width)) {
    CGRect frame = cap.frame;
    frame.origin.x += plate.origin.x;
    frame.origin.y += plate.origin.y;
    context.setFillColor(kCapShadow);
    context.beginPath();
    context.addRoundedRect(CGRectOffset(frame, 0, 1), 5);
    context.fillPath();
    context.setFillColor(cap.function ? kFunctionCap : kLetterCap);
    context.beginPath();
    context.addRoundedRect(frame, 5);
    context.fillPath();
    context.setFillColor(kLetter);
    context.setStrokeColor(kLetter);
    drawSign(context, cap.sign, frame);
    if (cap.text.empty()) continue;
    const UIFont& font = cap.text.size() == 1 ? letterFont : wordFont;
    const CGSize size = sizeWithFont(cap.text, font);
    context.showTextAtPoint(frame.origin.x + (frame.size.width - size.width) / 2,
                            frame.origin.y + frame.size.height / 2 + font.pointSize() * 0.35, cap.text, font);
  }
  context.restoreGState();
}

void UIKeyboard::post(const char* will, const char* did, CGRect begin, CGRect end) {
  Value info{{UIKeyboardFrameBeginUserInfoKey, valueWithCGRect(begin)},
             {UIKeyboardFrameEndUserInfoKey, valueWithCGRect(end)},
             {UIKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
             {UIKeyboardAnimationCurveUserInfoKey, kAnimationCurve}};
  auto center = NotificationCenter::defaultCenter();
  center->post(UIKeyboardWillChangeFrameNotification, nullptr, info);
  if (will) center->post(will, nullptr, info);
  RunLoop::main().postAfter(kAnimationDuration, [info, did] {
    auto c = NotificationCenter::defaultCenter();
    c->post(UIKeyboardDidChangeFrameNotification, nullptr, info);
    if (did) c->post(did, nullptr, info);
  });
}

void UIKeyboard::show() {
  if (visible_) return;
  visible_ = true;
  post(UIKeyboardWillShowNotification, UIKeyboardDidShowNotification, hiddenFrame(), shownFrame());
}

void UIKeyboard::hide() {
  if (!visible_ || inHandoff()) return;
  visible_ = false;
  KeyboardScrollInsets::keyboardWentDown();
  post(UIKeyboardWillHideNotification, UIKeyboardDidHideNotification, shownFrame(), hiddenFrame());
}

void UIKeyboard::setHeight(CGFloat height) {
  if (height <= 0 || height == height_) return;
  const CGRect begin = shownFrame();
  height_ = height;
  if (visible_) post(nullptr, nullptr, begin, shownFrame());
}

}  // namespace kelvo
