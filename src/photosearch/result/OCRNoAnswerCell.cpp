/*
 * Builds the no-answer row in code and turns its three controls into notifications. Two buttons
 * and a tappable label each call an action that posts one name from OCRResultNotifications.h on
 * the default centre. The cell keeps no state and holds no receiver; whichever result screen
 * observes those names reacts. registerNib has to run before the nib name can be built.
 */
#include "photosearch/result/OCRNoAnswerCell.h"

#include "photosearch/result/OCRResultNotifications.h"
#include "photosearch/result/OCRSubButton.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITapGestureRecognizer.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

NibObjects buildNoAnswerCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<OCRNoAnswerCell>(CGRectMake(0, 0, w, 240));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  auto content = cell->contentView();
  // Tip label with fixed text, up to two lines, at y 40 with 15-point margins on each side.
  auto tip = UILabel::create(CGRectMake(15, 40, w - 30, 40));
  tip->setText("没有找到相同的题目，换个角度再拍一次吧");
  tip->setNumberOfLines(2);
  tip->setFont(UIFont::systemFontOfSize(15));
  tip->setTextColor(UIColor::colorWithWhite(0.3, 1));
  tip->setTextAlignment(NSTextAlignment::Center);
  content->addSubview(tip);

  // Two 143-point buttons side by side, with a 16-point gap centred on w / 2: the left one ends at
  // w / 2 - 8 (w / 2 - 151 + 143) and the right one starts at w / 2 + 8.
  auto again = makeOCRSubButton(CGRectMake(w / 2 - 151, 110, 143, 43), "重新拍照");
  addScreenAction(*again, cell, &OCRNoAnswerCell::takePhotoAgainAction, UIControlEventTouchUpInside);
  content->addSubview(again);
  auto ask = makeOCRSubButton(CGRectMake(w / 2 + 8, 110, 143, 43), "问学霸");
  addScreenAction(*ask, cell, &OCRNoAnswerCell::askOthersAction, UIControlEventTouchUpInside);
  content->addSubview(ask);

  auto tutorial = UILabel::create(CGRectMake(w / 2 - 80, 180, 160, 24));
  tutorial->setText("怎样拍出好照片？");
  tutorial->setFont(UIFont::systemFontOfSize(14));
  tutorial->setTextColor(UIColor::colorWithRed(0.1059, 0.6392, 0.9914, 1));
  tutorial->setTextAlignment(NSTextAlignment::Center);
  // UILabel ignores touches by default, so without this line the tap recognizer added below would
  // never fire.
  tutorial->setUserInteractionEnabled(true);
  auto tap = UITapGestureRecognizer::create();
  // No control event is given here: the recognizer fires the action when it recognises a tap.
  addScreenAction(*tap, cell, &OCRNoAnswerCell::takePhotpTutorialTapAction);
  tutorial->addGestureRecognizer(tap);
  content->addSubview(tutorial);
  return {cell};
}

}  // namespace

void OCRNoAnswerCell::registerNib() {
  UINib::registerBuilder(kNibName, buildNoAnswerCell);
  // The selector names keep the method names' spelling exactly, takePhotpTutorialTapAction
  // included.
  nameScreenActions("OCRNoAnswerCell", screenAction("takePhotoAgainAction:", &OCRNoAnswerCell::takePhotoAgainAction),
                    screenAction("askOthersAction:", &OCRNoAnswerCell::askOthersAction),
                    screenAction("takePhotpTutorialTapAction:", &OCRNoAnswerCell::takePhotpTutorialTapAction));
}

void OCRNoAnswerCell::takePhotoAgainAction(UIControl&) {
  NotificationCenter::defaultCenter()->post(kOCRTakePhotoAgainNotification);
}

void OCRNoAnswerCell::askOthersAction(UIControl&) {
  NotificationCenter::defaultCenter()->post(kOCRAskOthersNotification);
}

void OCRNoAnswerCell::takePhotpTutorialTapAction(UIGestureRecognizer&) {
  NotificationCenter::defaultCenter()->post(kOCRTakePhotoTutorialNotification);
}

}  // namespace kelvo
