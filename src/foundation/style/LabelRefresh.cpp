#include "foundation/style/LabelRefresh.h"

#include <algorithm>

#include "foundation/style/ColorStyle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"

namespace kelvo::LabelRefresh {
namespace {

constexpr NSLineBreakMode kCharWrapping = NSLineBreakMode::ByCharWrapping;

// The label's font family at `size` points.
UIFont familyFont(const UILabel& label, CGFloat size) {
  return UIFont::fontWithName(label.font().familyName(), size);
}

void setOrigin(UILabel& label, CGFloat x, CGFloat y, CGSize size) { label.setFrame({{x, y}, size}); }

// Measured on one line as tall as the label.
CGSize measureOnLine(UILabel& label, const std::string& text) {
  return resizeWithText(label, text, {kUnboundedLength, label.frame().size.height}, kCharWrapping);
}

// Measured at the label's width, as tall as needed.
CGSize measureAtWidth(UILabel& label, const std::string& text, CGFloat width) {
  return resizeWithText(label, text, {width, kUnboundedLength}, kCharWrapping);
}

void setGrade(UILabel& label, const std::string& text, CGFloat fontSize) {
  const CGRect old = label.frame();
  label.setFont(familyFont(label, fontSize));
  const CGSize size = measureOnLine(label, text);
  label.setText(text);
  label.setTextAlignment(NSTextAlignment::Left);
  label.setContentMode(UIViewContentMode::Center);
  label.setBackgroundColor(UIColor::clearColor());
  label.setTextColor(ColorStyle::subjectLabelBackgroundColor());
  label.setFrame(CGRectMake(old.origin.x, old.origin.y, size.width, old.size.height));
}

void setDateText(UILabel& label, const std::string& text) {
  const CGRect old = label.frame();
  label.setText(text);
  const CGSize size = measureOnLine(label, text);
  // Only ever widened: a short date keeps the room laid out for it.
  label.setFrame(size.width > old.size.width ? CGRect{old.origin, size} : old);
}

void setMeasuredDateText(UILabel& label, const std::string& text) {
  const CGRect old = label.frame();
  const CGSize size = measureOnLine(label, text);
  setOrigin(label, old.origin.x, old.origin.y, size);
  label.setText(text);
}

void setNameBefore(UILabel& label, const std::string& text, CGFloat x, std::int64_t tag) {
  const CGRect old = label.frame();
  const CGSize size = measureOnLine(label, text);
  label.setText(text);
  setOrigin(label, x - 1.1 * size.width, old.origin.y, size);
  label.setTag(tag);
}

void setViewLabel(UILabel& label, const std::string& text, CGFloat y) {
  const CGRect old = label.frame();
  const CGSize size = measureAtWidth(label, text, old.size.width);
  label.setText(text);
  setOrigin(label, old.origin.x, y, size);
}

void setRoleTag(UILabel& label, const std::string& text) {
  const CGRect old = label.frame();
  label.setText(text);
  label.setTextColor(ColorStyle::answerViewSwitchBarGreenColor());
  label.setFont(familyFont(label, 10));
  const CGSize size =
      sizeWithFont(text, label.font(), {kUnboundedLength, old.size.height}, NSLineBreakMode::ByWordWrapping);
  label.setFrame(CGRectMake(old.origin.x, old.origin.y, size.width, old.size.height));
}

// The indent `width` as a number of spaces of the label's font, plus 5.
int indentSpaces(const UILabel& label, CGFloat width) {
  const CGFloat space = TextMetrics::widthOfString(" ", label.font());
  return static_cast<int>(width / space + 5);
}

}  // namespace

CGSize resizeWithText(UILabel& label, const std::string& text, CGSize size, NSLineBreakMode mode) {
  label.setLineBreakMode(mode);
  NSTextAttributes attributes;
  attributes.font = label.font();
  const CGRect rect =
      boundingRectWithSize(text, size, NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading,
                           attributes);
  label.setFrame({label.frame().origin, rect.size});
  return rect.size;
}

void setRefreshLabel(UILabel& label) {
  label.setFont(UIFont::systemFontOfSize(15));
  label.setTextColor(UIColor::colorWithRed(87 / 255.0, 108 / 255.0, 137 / 255.0, 1));
  label.setShadowColor(UIColor::colorWithWhite(0.9, 1));
  label.setShadowOffset(CGSizeMake(0, 1));
  label.setBackgroundColor(UIColor::clearColor());
  label.setTextAlignment(NSTextAlignment::Left);
}

void setMainGradeLabel(UILabel& label, const std::string& text) { setGrade(label, text, 12); }

void setGradeLabel(UILabel& label, const std::string& text) { setGrade(label, text, 10); }

void setDateLabel(UILabel& label) { setDateLabelWithDate(label, currentDate()); }

void setDateLabelWithDate(UILabel& label, double date) {
  setDateText(label, DateFormatter("yyyy-MM-dd").stringFromDate(date));
}

void setDateLabelWithString(UILabel& label, const std::string& text) { setDateText(label, text); }

void setDateLabelWithDateString(UILabel& label, const std::string& text) { setMeasuredDateText(label, text); }

void setDatelabelWithDateString(UILabel& label, const std::string& text) { setMeasuredDateText(label, text); }

void setDateLabelWithLeftRect(UILabel& label, const std::string& text, CGRect rect, CGFloat border) {
  const CGRect old = label.frame();
  label.setFont(familyFont(label, 12));
  const CGSize size = measureOnLine(label, text);
  setOrigin(label, rect.origin.x + rect.size.width + border, old.origin.y, size);
  label.setText(text);
}

void setDateLabelWithRightRect(UILabel& label, const std::string& text, CGRect rect) {
  const CGRect old = label.frame();
  const CGSize size = measureOnLine(label, text);
  setOrigin(label, rect.size.width - size.width - 10, old.origin.y, size);
  label.setText(text);
}

void setUserNameLabelWithX(UILabel& label, const std::string& text, CGFloat x, std::int64_t tag) {
  setNameBefore(label, text, x, tag);
}

void setUserNameLabelWithRightView(UILabel& label, const std::string& text, const UIView& view, std::int64_t tag) {
  setNameBefore(label, text, view.frame().origin.x, tag);
}

void setUserNameLabelWithLeftView(UILabel& label, const std::string& text, const UIView& view, std::int64_t tag) {
  const CGRect old = label.frame();
  const CGSize size = measureOnLine(label, text);
  label.setText(text);
  const CGRect anchor = view.frame();
  setOrigin(label, anchor.origin.x + anchor.size.width + 6, old.origin.y, size);
  label.setTag(tag);
}

void setUserNameLabelWithTag(UILabel& label, const std::string& text, std::int64_t tag) {
  const CGRect old = label.frame();
  const CGSize size = measureOnLine(label, text);
  label.setText(text);
  label.setFrame(CGRectMake(old.origin.x, old.origin.y, size.width, old.size.height));
  label.setTag(tag);
}

void setUserNameLabel(UILabel& label, const std::string& text) {
  setUserNameLabelWithMaxWidth(label, text, kUnboundedLength);
}

void setUserNameLabelWithMaxWidth(UILabel& label, const std::string& text, CGFloat maxWidth) {
  const CGRect old = label.frame();
  CGSize size = sizeWithFont(text, label.font(), {kUnboundedLength, old.size.height}, kCharWrapping);
  size.width = std::min(size.width, maxWidth);
  setOrigin(label, old.origin.x, old.origin.y, size);
  label.setText(text);
}

void setLeftViewLabel(UILabel& label, const std::string& text, CGFloat y) { setViewLabel(label, text, y); }

void setRightViewLabel(UILabel& label, const std::string& text, CGFloat y) { setViewLabel(label, text, y); }

void setContentLabel(UILabel& label, const std::string& text) {
  measureAtWidth(label, text, label.frame().size.width);
  label.setText(text);
}

CGFloat setContentLabelWithWidth(UILabel& label, const std::string& text, CGFloat width) {
  const CGRect old = label.frame();
  label.setFont(familyFont(label, 14));
  const CGSize size = measureAtWidth(label, text, width);
  label.setText(text);
  label.setFrame(CGRectMake(old.origin.x, old.origin.y, width, size.height));
  return size.height - old.size.height;
}

void setSupplyQuestionLabel(UILabel& label, const std::string& text, CGFloat width) {
  const CGRect old = label.frame();
  const CGSize size = measureAtWidth(label, text, width);
  label.setContentMode(UIViewContentMode::TopLeft);
  label.setFrame(CGRectMake(old.origin.x, old.origin.y, width, size.height));
  label.setText(text);
}

CGFloat setContentLabelWithNumberOfLines(UILabel& label, const std::string& text, int maxLines) {
  const CGRect old = label.frame();
  // Laid out only as far as the limit, in the label's own font and wrapped
  // by words as a measurement at the label's width is: whether lines were
  // left over is all that matters beyond it, and a table sizes every row
  // this way.
  const TextLayout layout = TextMetrics::layout(text, label.font(), old.size.width, std::max(maxLines, 0),
                                                NSLineBreakMode::ByWordWrapping);
  CGFloat height = layout.size.height;
  // One line of text in the label's font is as tall as the font's line;
  // taken from the font so that an empty text still has a line height.
  const CGFloat lineHeight = label.font().lineHeight();
  const int needed = static_cast<int>(height / lineHeight + 0.5);
  if (layout.truncated) {
    label.setNumberOfLines(maxLines);
    height = maxLines * lineHeight;
  } else {
    label.setNumberOfLines(needed == 0 ? 1 : needed);
  }
  label.setFrame(CGRectMake(old.origin.x, old.origin.y, old.size.width, height));
  label.setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
  label.setText(text);
  return height - old.size.height;
}

void setContentLabelWithSpaceWidth(UILabel& label, const std::string& text, CGFloat width) {
  const int count = indentSpaces(label, width);
  const std::string indented = std::string(static_cast<std::size_t>(std::max(count, 0)), ' ') + text;
  measureAtWidth(label, indented, label.frame().size.width);
  label.setText(indented);
}

void addSpaceWidth(UILabel& label, CGFloat width, const std::string& text) {
  if (text.empty()) return;
  const int count = indentSpaces(label, width);
  label.setText(std::string(count < 2 ? 0 : static_cast<std::size_t>(count - 1), ' ') + text);
}

void setTeacherLabel(UILabel& label) { setRoleTag(label, "在线老师"); }

void setStudentLabel(UILabel& label) { setRoleTag(label, "普通用户"); }

void setMineLabel(UILabel& label) { setRoleTag(label, " 我  "); }

}  // namespace kelvo::LabelRefresh
