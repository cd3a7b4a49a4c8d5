/*
 * Builds the answers cell in code under its interface name. registerNib registers buildAnswersCell
 * and names the two button actions. buildAnswersCell lays out the top, middle and button strips,
 * then runs awakeFromNib, which puts the page indicator into topView. The buttons only post
 * notifications; the answer list arrives later through setOCRAnswerView.
 */
#include "photosearch/result/OCRAnswersCell.h"

#include "photosearch/result/KXTabTipView.h"
#include "photosearch/result/OCRResultNotifications.h"
#include "photosearch/result/OCRSubButton.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

// The argument is ignored; each cell is sized from the main screen at the time it is built.
NibObjects buildAnswersCell(const std::shared_ptr<KVCObject>&) {
  const CGRect screen = UIScreen::mainScreen()->bounds();
  const CGFloat w = screen.size.width;
  // The row fills the result screen below its navigation bar.
  const CGFloat h = screen.size.height - 64;
  // On a 320 × 568 screen the cell is 320 × 504 and the middle strip is 504 − 30 − 60 = 414 high.
  auto cell = UIView::make<OCRAnswersCell>(CGRectMake(0, 0, w, h));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  auto content = cell->contentView();
  cell->topView = UIView::create(CGRectMake(0, 0, w, OCRAnswersCell::kTopHeight));
  cell->topView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  content->addSubview(cell->topView);
  cell->middleView = UIView::create(
      CGRectMake(0, OCRAnswersCell::kTopHeight, w, h - OCRAnswersCell::kTopHeight - OCRAnswersCell::kButtonBarHeight));
  cell->middleView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  content->addSubview(cell->middleView);
  // The buttons sit 8 points into the 60-point bar: on a 504-high cell, y = 452, and at 43 high
  // they end at 495.
  const CGFloat y = h - OCRAnswersCell::kButtonBarHeight + 8;
  // Two 143-wide buttons sit 8 points either side of the centre: on width 320, x = 9 and x = 168.
  auto adopt = makeOCRSubButton(CGRectMake(w / 2 - 151, y, 143, 43), "采纳答案");
  addScreenAction(*adopt, cell, &OCRAnswersCell::adoptAnswersAction, UIControlEventTouchUpInside);
  content->addSubview(adopt);
  auto ask = makeOCRSubButton(CGRectMake(w / 2 + 8, y, 143, 43), "问学霸");
  addScreenAction(*ask, cell, &OCRAnswersCell::askOthersAction, UIControlEventTouchUpInside);
  content->addSubview(ask);
  // The row is as tall as the screen's answers area: the buttons stay at
  // its bottom.
  for (const auto& button : {adopt, ask}) {
    button->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleLeftMargin |
                                UIViewAutoresizingFlexibleRightMargin);
  }
  // Called here because the cell is built in code; installTabTipView needs topView to exist
  // already.
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

void OCRAnswersCell::registerNib() {
  UINib::registerBuilder(kNibName, buildAnswersCell);
  nameScreenActions("OCRAnswersCell", screenAction("adoptAnswersAction:", &OCRAnswersCell::adoptAnswersAction),
                    screenAction("askOthersAction:", &OCRAnswersCell::askOthersAction));
}

void OCRAnswersCell::awakeFromNib() { tabTipView_ = installTabTipView(topView); }

// A later call replaces the earlier list, since replaceAnswerView first removes each direct
// subview tagged 999.
void OCRAnswersCell::setOCRAnswerView(const std::shared_ptr<UIView>& view) { replaceAnswerView(middleView, view); }

void OCRAnswersCell::adoptAnswersAction(UIControl&) {
  // Posts the name alone, with no sender or data attached.
  NotificationCenter::defaultCenter()->post(kOCRAdoptAnswersNotification);
}

void OCRAnswersCell::askOthersAction(UIControl&) {
  NotificationCenter::defaultCenter()->post(kOCRAskOthersNotification);
}

}  // namespace kelvo
