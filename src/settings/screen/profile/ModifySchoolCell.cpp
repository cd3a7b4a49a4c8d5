/*
 * Registers a builder that makes the school row in code: one dark-grey 15-point label, inset 20
 * points on each side and as tall as the row, which stretches with the cell's width.
 * setLabelTextWithRed builds an attributed copy of the name and paints each range SchoolFilter
 * reports red, then hands it to that label.
 */
#include "settings/screen/profile/ModifySchoolCell.h"

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "settings/screen/profile/SchoolFilter.h"

namespace kelvo {

void ModifySchoolCell::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    auto cell = make<ModifySchoolCell>(CGRectMake(0, 0, kDefaultWidth, kHeight), UITableViewCellStyle::Default,
                                       std::string(kReuseIdentifier));
    auto label = UILabel::create(CGRectMake(20, 0, kDefaultWidth - 40, kHeight));
    label->setFont(UIFont::systemFontOfSize(15));
    label->setTextColor(UIColor::darkGrayColor());
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    cell->contentView()->addSubview(label);
    cell->labelSchool_ = label;
    return {cell};
  });
}

void ModifySchoolCell::setLabelTextWithRed(const std::string& name, const std::string& searchText) {
  NSAttributedString text(name);
  // An empty list of ranges leaves the whole name in the label's own colour.
  for (const NSRange& range : SchoolFilter::highlightRanges(name, searchText)) {
    text.addForegroundColor(UIColor::redColor(), range);
  }
  labelSchool_->setAttributedText(std::move(text));
}

}  // namespace kelvo
