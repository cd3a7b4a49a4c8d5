/*
 * Turns off touch delaying for each scroll view that is a direct sub-view of the row, both for
 * rows made in code and for rows from an interface file; scroll views nested deeper are not
 * reached.
 */
#include "kit/control/KXTableViewCell.h"

#include <utility>

#include "platform/uikit/UIScrollView.h"

namespace kelvo {

KXTableViewCell::KXTableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {}

KXTableViewCell::~KXTableViewCell() = default;

void KXTableViewCell::initWithFrame(CGRect frame) {
  UITableViewCell::initWithFrame(frame);
  stopDelayingTouches();
}

void KXTableViewCell::awakeFromNib() {
  stopDelayingTouches();
  setSelectionStyle(UITableViewCellSelectionStyle::None);
}

void KXTableViewCell::stopDelayingTouches() {
  for (const auto& sub : subviews()) {
    if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(sub)) scroll->setDelaysContentTouches(false);
  }
}

// Only forwards to the base class; subclasses such as KXCommonCell call it before their own work.
void KXTableViewCell::setSelected(bool selected, bool animated) { UITableViewCell::setSelected(selected, animated); }

CGFloat KXTableViewCell::height() const { return bounds().size.height; }

}  // namespace kelvo
