/*
 * Table cell for the logged-in user's row, stacking a content view and a voice view, each only
 * when the row has something for it. getCellHeight sums the same gaps from the row alone that
 * setCellData builds from the loaded views. setCellData makes the cell the row's delegate,
 * discards the previous views, loads fresh ones and sets its own height. Send-state changes from
 * the row are passed to whichever views exist, and picture taps are passed on to the cell's weak
 * delegate.
 */
#include "discussion/screen/bubble/RightFlexoCell.h"

#include "discussion/screen/bubble/ChatBubbleStyle.h"
#include "platform/uikit/UINib.h"
#include "qa/model/Discuss.h"

namespace kelvo {

namespace {

constexpr CGFloat kRightCellGap = 10;
constexpr CGFloat kRightCellFoot = 1;

// The 44-point height is only a start; setCellData replaces it.
NibObjects buildRightFlexoCell(const std::shared_ptr<KVCObject>&) {
  auto cell = UIView::make<RightFlexoCell>(CGRectMake(0, 0, ChatBubbleStyle::screenWidth(), 44));
  cell->setBackgroundColor(std::nullopt);
  return {cell};
}

// Any one of text, a photo URL or a local image is enough to show the content view.
bool hasContent(const ViewingInquiry& row) {
  return !ChatBubbleStyle::text(row).empty() || !ChatBubbleStyle::photoURL(row).empty() || row.image();
}

}  // namespace

void RightFlexoCell::registerNib() { UINib::registerBuilder(kNibName, buildRightFlexoCell); }

RightFlexoCell::RightFlexoCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {}

// The row's weak reference to the cell lapses with it.
RightFlexoCell::~RightFlexoCell() {
  // Clears the content view's weak link back to this cell.
  if (rightContentView_) rightContentView_->setDelegate(nullptr);
}

CGFloat RightFlexoCell::getCellHeight(const ViewingInquiry& row) {
  CGFloat height = 0;
  // For example, content 75 gives 75 + 10 = 85; a voice adds 10 plus its height; the 1-point foot
  // is always added, so an empty row is 1 tall.
  if (hasContent(row)) height += RightContentView::getViewContent(row) + kRightCellGap;
  if (ChatBubbleStyle::hasAudio(row)) height += kRightCellGap + RightAudioView::getViewContent(row);
  return height + kRightCellFoot;
}

void RightFlexoCell::setViewingInquiry(const std::shared_ptr<ViewingInquiry>& row) {
  // Clears the old row's delegate only while it still points to this cell, so a row already taken
  // by another cell keeps that cell.
  if (viewingInquiry_ && viewingInquiry_->delegate().get() == this) viewingInquiry_->setDelegate(nullptr);
  viewingInquiry_ = row;
}

void RightFlexoCell::setCellData(const std::shared_ptr<ViewingInquiry>& row) {
  setViewingInquiry(row);
  // Requires the cell to be held by a shared_ptr. The same pointer serves as the row's delegate,
  // the nib owner and the content view's delegate.
  auto self = sharedFromThisAs<RightFlexoCell>();
  row->setDelegate(self);
  cellType_ = row->inquiry() ? row->inquiry()->inquiryType : 0;
  // A reused cell drops its old views and always loads new ones.
  if (rightContentView_) rightContentView_->removeFromSuperview();
  if (rightAudioView_) rightAudioView_->removeFromSuperview();
  rightContentView_ = nullptr;
  rightAudioView_ = nullptr;
  const CGFloat w = ChatBubbleStyle::screenWidth();
  CGFloat y = 0;
  if (hasContent(*row)) {
    rightContentView_ =
        std::dynamic_pointer_cast<RightContentView>(loadNibNamed(RightContentView::kNibName, self).front());
    // Must run before the frame height is read below, because it sets that height.
    rightContentView_->setViewContent(row);
    contentView()->addSubview(rightContentView_);
    rightContentView_->setDelegate(self);
    const CGFloat h = rightContentView_->frame().size.height;
    // With h = 75 the view sits at y 10 and the next part starts at y 85.
    rightContentView_->setFrame(CGRectMake(0, kRightCellGap, w, h));
    y = h + kRightCellGap;
  }
  if (ChatBubbleStyle::hasAudio(*row)) {
    rightAudioView_ = std::dynamic_pointer_cast<RightAudioView>(loadNibNamed(RightAudioView::kNibName, self).front());
    // The manager is handed over before the content is set.
    rightAudioView_->setPlayerManager(manager_.lock());
    rightAudioView_->setViewContent(row);
    contentView()->addSubview(rightAudioView_);
    rightAudioView_->setFrame(CGRectMake(0, y + kRightCellGap, w, RightAudioView::kHeight));
    y += kRightCellGap + RightAudioView::kHeight;
  }
  CGRect frame = this->frame();
  // For example, 85 + 10 + RightAudioView::kHeight + 1 with both views.
  frame.size.height = y + kRightCellFoot;
  setFrame(frame);
}

void RightFlexoCell::viewingInquiryStateDidChange(ViewingInquiry& row) {
  if (rightContentView_) rightContentView_->changeState(row);
  if (rightAudioView_) rightAudioView_->changeState(row);
}

void RightFlexoCell::rightContentViewTouchImageView(RightContentView&, const std::shared_ptr<KXImageView>& image) {
  if (auto d = delegate_.lock()) d->rightFlexoCellTouchImage(*this, image);
}

}  // namespace kelvo
