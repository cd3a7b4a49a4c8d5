// Label layouts shared by the screens: each sets a label's text with its
// font, colour and frame, sizing the label to its text (names, dates,
// grades, contents, role tags) by the platform's text measuring. "Font size
// N" keeps the label's font family at N points. Stateless functions on a
// label the caller holds; main thread.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/NSParagraphStyle.h"

namespace kelvo {

class UILabel;
class UIView;

namespace LabelRefresh {

// A measuring length standing for no limit (the largest float).
inline constexpr CGFloat kUnboundedLength = std::numeric_limits<float>::max();

// Sets the label's line break mode to `mode`, then measures `text` in the
// label's font within `size` (lines wrap by word: the font is the only
// attribute measured with, whatever `mode`), exactly (not rounded). The
// label takes the measured size, keeping its origin; returns that size.
CGSize resizeWithText(UILabel& label, const std::string& text, CGSize size, NSLineBreakMode mode);

// System font 15, text colour RGB 87, 108, 137, a white 0.9 shadow offset
// (0, 1), clear background, left alignment.
void setRefreshLabel(UILabel& label);

// Font size 12 (10 for setGradeLabel), measured within (unbounded, height);
// left-aligned, centred content, clear background, subjectLabelBackgroundColor
// text; frame (x, y, measured width, old height).
void setMainGradeLabel(UILabel& label, const std::string& text);
void setGradeLabel(UILabel& label, const std::string& text);

// Today's date ("yyyy-MM-dd" in the device's zone), the given date (seconds
// since 1970) or the given text, measured within (unbounded, height). The
// label grows to the measured size when the text is wider than the label,
// and otherwise keeps its old size.
void setDateLabel(UILabel& label);
void setDateLabelWithDate(UILabel& label, double date);
void setDateLabelWithString(UILabel& label, const std::string& text);
// Measured within (unbounded, height); frame (x, y, measured size). Both
// spellings are in use.
void setDateLabelWithDateString(UILabel& label, const std::string& text);
void setDatelabelWithDateString(UILabel& label, const std::string& text);
// Font size 12; frame x = rect's x + rect's width + `border`, y kept,
// measured size.
void setDateLabelWithLeftRect(UILabel& label, const std::string& text, CGRect rect, CGFloat border);
// Frame x = rect's width - measured width - 10, y kept, measured size.
void setDateLabelWithRightRect(UILabel& label, const std::string& text, CGRect rect);

// Measured within (unbounded, height); frame x = `x` - 1.1 x measured width
// (right-aligned before x with a small gap), y kept, measured size; `tag`.
void setUserNameLabelWithX(UILabel& label, const std::string& text, CGFloat x, std::int64_t tag);
// As above with x = the view's x.
void setUserNameLabelWithRightView(UILabel& label, const std::string& text, const UIView& view, std::int64_t tag);
// Frame x = the view's x + its width + 6, y kept, measured size; `tag`.
void setUserNameLabelWithLeftView(UILabel& label, const std::string& text, const UIView& view, std::int64_t tag);
// Measured within (unbounded, height); frame (x, y, measured width, old
// height); `tag` (applied like its sisters').
void setUserNameLabelWithTag(UILabel& label, const std::string& text, std::int64_t tag);
// The text's size in the label's font within (unbounded, height), rounded up
// to whole points as the older measuring call does; frame (x, y, that size).
void setUserNameLabel(UILabel& label, const std::string& text);
// As setUserNameLabel with the width at most `maxWidth`.
void setUserNameLabelWithMaxWidth(UILabel& label, const std::string& text, CGFloat maxWidth);

// Measured within (label's width, unbounded); frame (x, `y`, measured size).
void setLeftViewLabel(UILabel& label, const std::string& text, CGFloat y);
void setRightViewLabel(UILabel& label, const std::string& text, CGFloat y);

// Measured within (label's width, unbounded): the label takes the measured
// size.
void setContentLabel(UILabel& label, const std::string& text);
// Font size 14, measured within (`width`, unbounded); frame (x, y, `width`,
// measured height). Returns how much taller the label became (negative when
// it shrank).
CGFloat setContentLabelWithWidth(UILabel& label, const std::string& text, CGFloat width);
// Measured within (`width`, unbounded); top-left content; frame (x, y,
// `width`, measured height).
void setSupplyQuestionLabel(UILabel& label, const std::string& text, CGFloat width);
// Shows `text` on at most `maxLines` lines at the label's width, cut at the
// tail: the label is as tall as the lines shown (at least one line is set).
// Returns how much taller the label became.
CGFloat setContentLabelWithNumberOfLines(UILabel& label, const std::string& text, int maxLines);
// Indents `text` by about `width` points with leading spaces (the width over
// one space's width, plus 5), measured within (label's width, unbounded).
void setContentLabelWithSpaceWidth(UILabel& label, const std::string& text, CGFloat width);
// The same indent less one space, set without measuring; an empty text
// changes nothing.
void addSpaceWidth(UILabel& label, CGFloat width, const std::string& text);

// Role tags "在线老师", "普通用户" and " 我  ": answerViewSwitchBarGreenColor
// text at font size 10; frame (x, y, the text's width rounded up, old height).
void setTeacherLabel(UILabel& label);
void setStudentLabel(UILabel& label);
void setMineLabel(UILabel& label);

}  // namespace LabelRefresh
}  // namespace kelvo
