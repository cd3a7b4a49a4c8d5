#include "foundation/log/LogUnfoldViewCell.h"

#include "foundation/log/LogViewItem.h"
#include "platform/uikit/NSStringDrawing.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITextView.h"

namespace kelvo {
namespace {

constexpr CGFloat kWidth = 300;
// The text view's own 5-point padding on each side leaves the 286 points
// the row height is measured at.
constexpr CGFloat kTextViewX = 2;
constexpr CGFloat kTextViewWidth = 296;
constexpr CGFloat kTextWidth = 286;

UIFont textFont() { return UIFont::systemFontOfSize(14); }

NibObjects buildCell(const std::shared_ptr<KVCObject>& /*owner*/) {
  const CGFloat height = LogUnfoldViewCell::getCellHeight(nullptr);
  auto cell = UIView::make<LogUnfoldViewCell>(CGRectMake(0, 0, kWidth, height), UITableViewCellStyle::Default,
                                              std::string(kCellReuseIdentifierLogUnfoldViewCell));
  cell->setBackgroundColor(UIColor::clearColor());
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  auto text = UITextView::create(CGRectMake(kTextViewX, 0, kTextViewWidth, height));
  text->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
  text->setFont(textFont());
  text->setEditable(false);
  text->setSelectable(false);
  text->setScrollEnabled(false);
  // Taps go to the row, which folds the item again.
  text->setUserInteractionEnabled(false);
  text->setBackgroundColor(UIColor::clearColor());
  cell->contentView()->addSubview(text);
  cell->textView = text;
  return {cell};
}

}  // namespace

void LogUnfoldViewCell::registerNib() {
  if (!UINib::isRegistered(kNibName)) UINib::registerBuilder(kNibName, buildCell);
}

CGFloat LogUnfoldViewCell::getCellHeight(const std::shared_ptr<LogViewItem>& item) {
  const std::string& content = item ? item->logContent : std::string();
  // A height of 0 sets no limit on the lines measured.
  return sizeWithFont(content, textFont(), {kTextWidth, 0}, NSLineBreakMode::ByWordWrapping).height + 16;
}

void LogUnfoldViewCell::setLogItem(const std::shared_ptr<LogViewItem>& item) {
  if (!textView || !item) return;
  textView->setText(item->logContent);
  textView->setTextColor(item->logColor);
}

}  // namespace kelvo
