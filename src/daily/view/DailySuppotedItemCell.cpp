#include "daily/view/DailySuppotedItemCell.h"

#include <string>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

NibObjects buildSupportedCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = DailySuppotedItemCell::create(CGRectMake(0, 0, w, 26));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(UIColor::colorWithRed(1, 0.96, 0.9, 1));
  auto caption = UILabel::create(CGRectMake(10, 0, 150, 26));
  caption->setFont(UIFont::systemFontOfSize(12));
  caption->setTextColor(UIColor::colorWithWhite(0.4, 1));
  caption->setText("今天收到的支持");
  cell->contentView()->addSubview(caption);
  cell->showSupportedCountLabel = UILabel::create(CGRectMake(w - 110, 0, 100, 26));
  cell->showSupportedCountLabel->setFont(UIFont::boldSystemFontOfSize(13));
  cell->showSupportedCountLabel->setTextColor(UIColor::colorWithRed(1, 0.4, 0.36, 1));
  cell->showSupportedCountLabel->setTextAlignment(NSTextAlignment::Right);
  cell->contentView()->addSubview(cell->showSupportedCountLabel);
  return {cell};
}

}  // namespace

void DailySuppotedItemCell::registerNib() { UINib::registerBuilder(kNibName, buildSupportedCell); }

void DailySuppotedItemCell::setSupportedCount(std::uint64_t count) {
  showSupportedCountLabel->setText(std::to_string(count));
}

}  // namespace kelvo
