#include "foundation/log/LogFoldViewCell.h"

#include "foundation/log/LogViewItem.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"

namespace kelvo {
namespace {

constexpr CGFloat kWidth = 300;
constexpr CGFloat kMargin = 5;

NibObjects buildCell(const std::shared_ptr<KVCObject>& /*owner*/) {
  const CGFloat height = LogFoldViewCell::getCellHeight(nullptr);
  auto cell = UIView::make<LogFoldViewCell>(CGRectMake(0, 0, kWidth, height), UITableViewCellStyle::Default,
                                            std::string(kCellReuseIdentifierLogFoldViewCell));
  cell->setBackgroundColor(UIColor::clearColor());
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  auto label = UILabel::create(CGRectMake(kMargin, kMargin, kWidth - 2 * kMargin, height - 2 * kMargin));
  label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  label->setFont(UIFont::systemFontOfSize(17));
  label->setBackgroundColor(UIColor::clearColor());
  cell->contentView()->addSubview(label);
  cell->labelContent = label;
  return {cell};
}

}  // namespace

void LogFoldViewCell::registerNib() {
  if (!UINib::isRegistered(kNibName)) UINib::registerBuilder(kNibName, buildCell);
}

CGFloat LogFoldViewCell::getCellHeight(const std::shared_ptr<LogViewItem>& /*item*/) {
  // One line of the row's font, whatever the item: measured once, as the
  // list asks for every row's height at every line logged.
  // A height of 0 sets no limit on the lines measured.
  static const CGFloat height =
      sizeWithFont("0", UIFont::systemFontOfSize(17), {300, 0}, NSLineBreakMode::ByCharWrapping).height + 10;
  return height;
}

void LogFoldViewCell::setLogItem(const std::shared_ptr<LogViewItem>& item) {
  if (!labelContent || !item) return;
  labelContent->setText(item->logContent);
  labelContent->setTextColor(item->logColor);
}

}  // namespace kelvo
