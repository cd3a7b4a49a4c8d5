/*
 * Builds the adopted-search history cell in code and registers the builder under the cell's nib
 * name. The builder sizes the cell to the screen minus 64 points and adds a 30-point top view and
 * a bottom view that fills the rest. It then calls awakeFromNib, which installs the tab tip view
 * in the top view.
 */
#include "photosearch/result/OCRHistoryAnswersCell.h"

#include "photosearch/result/KXTabTipView.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {
namespace {

NibObjects buildHistoryAnswersCell(const std::shared_ptr<KVCObject>&) {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  const CGFloat w = screen.size.width;
  // On a 568-tall screen the cell is 504 tall and the bottom view 474.
  const CGFloat h = screen.size.height - 64;
  auto cell = UIView::make<OCRHistoryAnswersCell>(CGRectMake(0, 0, w, h));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->topView = UIView::create(CGRectMake(0, 0, w, OCRHistoryAnswersCell::kTopHeight));
  cell->topView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  cell->contentView()->addSubview(cell->topView);
  cell->bottomView =
      UIView::create(CGRectMake(0, OCRHistoryAnswersCell::kTopHeight, w, h - OCRHistoryAnswersCell::kTopHeight));
  cell->bottomView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  cell->contentView()->addSubview(cell->bottomView);
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

void OCRHistoryAnswersCell::registerNib() { UINib::registerBuilder(kNibName, buildHistoryAnswersCell); }

// Needs topView set first, as the builder does before calling it.
void OCRHistoryAnswersCell::awakeFromNib() { tabTipView_ = installTabTipView(topView); }

void OCRHistoryAnswersCell::setOCRAnswerView(const std::shared_ptr<UIView>& view) {
  replaceAnswerView(bottomView, view);
}

}  // namespace kelvo
