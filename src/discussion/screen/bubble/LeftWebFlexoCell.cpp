#include "discussion/screen/bubble/LeftWebFlexoCell.h"

#include "discussion/screen/bubble/ChatBubbleStyle.h"
#include "platform/uikit/UINib.h"

namespace kelvo {

namespace {

constexpr double kWebCellGap = 10;

NibObjects buildLeftWebFlexoCell(const std::shared_ptr<KVCObject>&) {
  auto cell = UIView::make<LeftWebFlexoCell>(CGRectMake(0, 0, ChatBubbleStyle::screenWidth(), 44));
  cell->setBackgroundColor(std::nullopt);
  return {cell};
}

}  // namespace

LeftWebFlexoCell::LeftWebFlexoCell() : LeftFlexoCell(UITableViewCellStyle::Default, std::string()) {}

void LeftWebFlexoCell::registerNib() { UINib::registerBuilder(kNibName, buildLeftWebFlexoCell); }

void LeftWebFlexoCell::setCellData(const std::shared_ptr<ViewingInquiry>& row, bool isHideAudio) {
  if (isContentLoadFinished_) return;
  webContentView_ = std::dynamic_pointer_cast<LeftWebContentView>(assemble(row, isHideAudio, LeftWebContentView::kNibName));
  height_ = frame().size.height;
}

void LeftWebFlexoCell::leftWebContentView(LeftWebContentView&, double height) {
  CGRect frame = this->frame();
  frame.size.height = height + kWebCellGap;
  setFrame(frame);
  height_ = frame.size.height;
  // Loaded before the report: the table reloads from it and asks for this
  // row again, which must then change nothing.
  isContentLoadFinished_ = true;
  auto self = sharedFromThisAs<LeftWebFlexoCell>();
  if (auto d = std::dynamic_pointer_cast<LeftWebFlexoCellDelegate>(delegate())) d->leftWebFlexoCell(*this, height_);
}

}  // namespace kelvo
