#include "discussion/screen/bubble/LeftFlexoCell.h"

#include "discussion/screen/ViewingInquiry.h"
#include "discussion/screen/bubble/ChatBubbleStyle.h"
#include "platform/uikit/UINib.h"
#include "qa/model/Discuss.h"

namespace kelvo {

namespace {

constexpr CGFloat kCellGap = 10;
constexpr CGFloat kCellFoot = 1;

NibObjects buildLeftFlexoCell(const std::shared_ptr<KVCObject>&) {
  auto cell = UIView::make<LeftFlexoCell>(CGRectMake(0, 0, ChatBubbleStyle::screenWidth(), 44));
  cell->setBackgroundColor(std::nullopt);
  return {cell};
}

}  // namespace

void LeftFlexoCell::registerNib() { UINib::registerBuilder(kNibName, buildLeftFlexoCell); }

LeftFlexoCell::LeftFlexoCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {}

LeftFlexoCell::~LeftFlexoCell() {
  if (leftContentView_) leftContentView_->setDelegate(nullptr);
  if (leftAudioView_) leftAudioView_->setDelegate(nullptr);
}

CGFloat LeftFlexoCell::getCellHeight(const ViewingInquiry& row) {
  CGFloat height = 0;
  if (!ChatBubbleStyle::text(row).empty() || !ChatBubbleStyle::photoURL(row).empty()) {
    height += LeftContentView::getViewContent(row) + kCellGap;
  }
  if (ChatBubbleStyle::hasAudio(row)) height += kCellGap + LeftAudioView::getViewContent(row);
  return height + kCellFoot;
}

void LeftFlexoCell::setCellData(const std::shared_ptr<ViewingInquiry>& row, bool isHideAudio) {
  assemble(row, isHideAudio, LeftContentView::kNibName);
}

std::shared_ptr<LeftContentView> LeftFlexoCell::assemble(const std::shared_ptr<ViewingInquiry>& row, bool isHideAudio,
                                                         const char* contentNib) {
  viewingInquiry_ = row;
  cellType_ = row->inquiry() ? row->inquiry()->inquiryType : 0;
  if (leftContentView_) leftContentView_->removeFromSuperview();
  if (leftAudioView_) leftAudioView_->removeFromSuperview();
  leftContentView_ = nullptr;
  leftAudioView_ = nullptr;
  const CGFloat w = ChatBubbleStyle::screenWidth();
  auto self = sharedFromThisAs<LeftFlexoCell>();
  CGFloat y = 0;
  if (!ChatBubbleStyle::text(*row).empty() || !ChatBubbleStyle::photoURL(*row).empty()) {
    leftContentView_ = std::dynamic_pointer_cast<LeftContentView>(loadNibNamed(contentNib, self).front());
    leftContentView_->setViewContent(row);
    contentView()->addSubview(leftContentView_);
    leftContentView_->setDelegate(self);
    const CGFloat h = leftContentView_->frame().size.height;
    leftContentView_->setFrame(CGRectMake(0, kCellGap, w, h));
    y = h + kCellGap;
  }
  if (ChatBubbleStyle::hasAudio(*row)) {
    leftAudioView_ = std::dynamic_pointer_cast<LeftAudioView>(loadNibNamed(LeftAudioView::kNibName, self).front());
    leftAudioView_->setPlayerManager(manager_.lock());
    leftAudioView_->setViewContent(row, isHideAudio);
    contentView()->addSubview(leftAudioView_);
    leftAudioView_->setDelegate(self);
    leftAudioView_->setFrame(CGRectMake(0, y + kCellGap, w, LeftAudioView::kHeight));
    y += kCellGap + LeftAudioView::kHeight;
  }
  CGRect frame = this->frame();
  frame.size.height = y + kCellFoot;
  setFrame(frame);
  return leftContentView_;
}

void LeftFlexoCell::leftContentViewTouchUser(LeftContentView&) {
  if (auto d = delegate_.lock()) d->leftFlexoCellTouchUser(*this);
}

void LeftFlexoCell::leftContentViewTouchImageView(LeftContentView&, const std::shared_ptr<KXImageView>& image) {
  if (auto d = delegate_.lock()) d->leftFlexoCellTouchImageView(*this, image);
}

void LeftFlexoCell::leftContentViewDidLongPress(LeftContentView&) {
  if (auto d = delegate_.lock()) d->leftFlexoCellDidLongPress(*this);
}

void LeftFlexoCell::leftAudioViewTouchUser(LeftAudioView&) {
  if (auto d = delegate_.lock()) d->leftFlexoCellTouchUser(*this);
}

void LeftFlexoCell::leftAudioViewDidLongPress(LeftAudioView&) {
  if (auto d = delegate_.lock()) d->leftFlexoCellDidLongPress(*this);
}

}  // namespace kelvo
