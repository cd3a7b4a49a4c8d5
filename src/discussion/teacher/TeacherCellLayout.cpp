/*
 * Layout rules shared by the teacher cells. A single text frame, inset 15 points each side at a
 * given top, is used both to measure text for row heights and to place the text view. That keeps a
 * computed height equal to the shown one. placeTextAndPicture shows or hides the text and the
 * picture and stacks the picture under the text.
 */
#include "discussion/teacher/TeacherCellLayout.h"

#include "foundation/style/ColorStyle.h"
#include "foundation/util/StringStyle.h"
#include "kit/image/KXImageView.h"
#include "kit/text/KXRemixView.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIScreen.h"
#include "qa/model/UserTalking.h"

namespace kelvo::TeacherCellLayout {

namespace {

constexpr CGFloat kTextFontSize = 13;
constexpr CGFloat kTextStartHeight = 14;

// Width is the screen width less 30, for example 290 at 320. The 14-point height is only a start,
// since the view resizes itself.
CGRect textFrame(CGFloat base) {
  return CGRectMake(15, base, UIScreen::mainScreen()->bounds().size.width - 30, kTextStartHeight);
}

}  // namespace

std::shared_ptr<KXRemixView> makeTextView(CGFloat base, const std::shared_ptr<KXRemixViewDelegate>& delegate) {
  auto view = KXRemixView::create(textFrame(base));
  view->setMaxLineNumber(0);
  view->setFont(UIFont::systemFontOfSize(kTextFontSize));
  view->setTextColor(ColorStyle::vipQaTextColor());
  view->setBackgroundColor(std::nullopt);
  view->setIsAutoResize(true);
  view->setDelegate(delegate);
  return view;
}

CGFloat textHeight(const std::optional<std::string>& text, CGFloat base) {
  // Missing or empty text measures 0, so it adds nothing to a row height.
  if (!text || text->empty()) return 0;
  return KXRemixView::getTextHeight(text, textFrame(base), kTextFontSize);
}

bool hasText(const UserTalking& talking) { return talking.text && !talking.text->empty(); }

bool hasPicture(const UserTalking& talking) { return talking.photoURL && !talking.photoURL->empty(); }

bool placeTextAndPicture(const UserTalking& talking, CGFloat base, KXRemixView& textView, UIView& pictureContainer,
                         KXImageView& picture) {
  const bool text = hasText(talking);
  textView.setHidden(!text);
  if (text) {
    CGRect frame = textFrame(base);
    frame.size.height = textHeight(talking.text, base);
    textView.setFrame(frame);
    textView.setText(talking.text);
  }
  if (!hasPicture(talking)) {
    pictureContainer.setHidden(true);
    return false;
  }
  CGRect frame = pictureContainer.frame();
  // With base 45 and text 30 tall the picture goes at 75 + kGap; without text it goes at the base,
  // 45.
  frame.origin.y = text ? textView.frame().size.height + base + kGap : base;
  pictureContainer.setFrame(frame);
  pictureContainer.setHidden(false);
  // When no short URL comes back, nothing is loaded, yet the container stays shown and true is
  // still returned.
  if (auto url = StringStyle::getShortURLStringWithType(*talking.photoURL, 2)) picture.loadImageFromURL(*url);
  return true;
}

}  // namespace kelvo::TeacherCellLayout
