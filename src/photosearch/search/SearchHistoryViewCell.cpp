/*
 * Builds the history row in code under its nib name and fills its label from one history entry.
 * registerNib must run before a table dequeues the reuse identifier.
 */
#include "photosearch/search/SearchHistoryViewCell.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "qa/history/SearchHistory.h"

namespace kelvo {

void SearchHistoryViewCell::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    auto cell = make<SearchHistoryViewCell>(CGRectMake(0, 0, kDefaultWidth, getHeight()), UITableViewCellStyle::Default,
                                            std::string(kCellReuseIdentifier));
    // The label has a 14-point inset on each side and spans the row's height. It is built for
    // kDefaultWidth, and its flexible width lets it follow the cell's real width.
    auto label = UILabel::create(CGRectMake(14, 0, kDefaultWidth - 28, getHeight()));
    label->setFont(UIFont::systemFontOfSize(15));
    label->setTextColor(UIColor::darkGrayColor());
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    cell->contentView()->addSubview(label);
    cell->labelSearchHistory_ = label;
    return {cell};
  });
}

void SearchHistoryViewCell::setContent(const std::shared_ptr<SearchHistory>& history) {
  // A null entry clears the label, so a reused row never keeps its old text.
  labelSearchHistory_->setText(history ? history->content : "");
}

}  // namespace kelvo
