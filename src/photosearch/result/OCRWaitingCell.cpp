#include "photosearch/result/OCRWaitingCell.h"

#include "photosearch/result/OCRResultLoadingView.h"
#include "photosearch/result/WaitingTimer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

NibObjects buildWaitingCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<OCRWaitingCell>(CGRectMake(0, 0, w, 200));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->tipLabel = UILabel::create(CGRectMake(15, 150, w - 30, 20));
  cell->tipLabel->setFont(UIFont::systemFontOfSize(14));
  cell->tipLabel->setTextColor(UIColor::colorWithWhite(0.45, 1));
  cell->tipLabel->setTextAlignment(NSTextAlignment::Center);
  cell->contentView()->addSubview(cell->tipLabel);
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

void OCRWaitingCell::registerNib() { UINib::registerBuilder(kNibName, buildWaitingCell); }

void OCRWaitingCell::awakeFromNib() {
  loadingView_ = OCRResultLoadingView::view();
  const CGSize size = loadingView_->frame().size;
  loadingView_->setFrame(CGRectMake(0, 20, size.width, size.height));
  addSubview(loadingView_);
  loadingView_->startAnimating();
}

void OCRWaitingCell::initWithTimer(const std::shared_ptr<WaitingTimer>& timer, const std::string& tip) {
  timer_ = timer;
  if (timer_) {
    timer_->setLoadingView(loadingView_);
    timer_->start();
  }
  tipLabel->setText(tip);
}

}  // namespace kelvo
