/*
 * A table cell for grade lists whose pressed look is drawn by hand. The table's own selection
 * style is switched off, and both setSelected and setHighlighted repaint the background from the
 * combined state through showPressed. The light grey stays as long as either state holds.
 */
#include "daily/view/PracticeGradeSelectCell.h"

#include "foundation/data/ColorExtension.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {

PracticeGradeSelectCell::PracticeGradeSelectCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : KXTableViewCell(style, std::move(reuseIdentifier)) {}

PracticeGradeSelectCell::~PracticeGradeSelectCell() = default;

UIColor PracticeGradeSelectCell::highlightColor() { return ColorExtension::colorWithHex(0xEBEFF1, 1); }

void PracticeGradeSelectCell::initWithFrame(CGRect frame) {
  KXTableViewCell::initWithFrame(frame);
  // With no built-in selection drawing, showPressed alone decides the pressed look.
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  setBackgroundColor(UIColor::clearColor());
  // The content view is cleared too, so the cell's background colour shows through it.
  contentView()->setBackgroundColor(UIColor::clearColor());
  textLabel()->setTextColor(UIColor::blackColor());
  textLabel()->setTextAlignment(NSTextAlignment::Center);
  textLabel()->setFont(UIFont::systemFontOfSize(15));
  textLabel()->setBackgroundColor(UIColor::clearColor());
}

void PracticeGradeSelectCell::setSelected(bool selected, bool animated) {
  KXTableViewCell::setSelected(selected, animated);
  // Combined with the highlight, so a selected row that is unhighlighted on touch-up stays grey.
  showPressed(selected || isHighlighted());
}

void PracticeGradeSelectCell::setHighlighted(bool highlighted, bool animated) {
  KXTableViewCell::setHighlighted(highlighted, animated);
  // Likewise, unhighlighting keeps the grey while the row is still selected.
  showPressed(highlighted || isSelected());
}

void PracticeGradeSelectCell::showPressed(bool pressed) {
  setBackgroundColor(pressed ? highlightColor() : UIColor::clearColor());
}

}  // namespace kelvo
