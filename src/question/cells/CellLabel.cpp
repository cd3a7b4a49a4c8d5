/*
 * Builds one plain label in a single step: system font of the given size, the given colour, a
 * clear background and the text, then adds it to the parent and returns it.
 */
#include "question/cells/CellLabel.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"

namespace kelvo::CellLabel {

std::shared_ptr<UILabel> add(const std::shared_ptr<UIView>& parent, CGRect frame, CGFloat fontSize,
                             const UIColor& colour, const std::string& text) {
  auto label = UILabel::create(frame);
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setTextColor(colour);
  label->setBackgroundColor(UIColor::clearColor());
  label->setText(text);
  parent->addSubview(label);
  return label;
}

}  // namespace kelvo::CellLabel
