/*
 * Registers a builder that makes the loading row in code: a cell as wide as the screen and 200
 * points tall, with no selection highlight and one centred grey label.
 */
#include "photosearch/result/OCRLoadingCell.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

NibObjects buildLoadingCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<OCRLoadingCell>(CGRectMake(0, 0, w, 200));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  // The label spans the width less 15 points on each side and sits at y 90, so its middle is at
  // 100 (90 + 20 / 2), half of the 200-point cell.
  auto label = UILabel::create(CGRectMake(15, 90, w - 30, 20));
  label->setText("正在加载答案…");
  label->setFont(UIFont::systemFontOfSize(14));
  label->setTextColor(UIColor::colorWithWhite(0.45, 1));
  label->setTextAlignment(NSTextAlignment::Center);
  cell->contentView()->addSubview(label);
  return {cell};
}

}  // namespace

void OCRLoadingCell::registerNib() { UINib::registerBuilder(kNibName, buildLoadingCell); }

}  // namespace kelvo
