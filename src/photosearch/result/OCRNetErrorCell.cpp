/*
 * Builds the net-error row in code and hooks its button to a stored callback. The builder creates
 * the tip label and the button as outlets, initWithTip fills them and keeps the callback, and a
 * tap runs the callback through uploadAgainAction. A cell must come from the builder before
 * initWithTip is called, since initWithTip writes through both outlets.
 */
#include "photosearch/result/OCRNetErrorCell.h"

#include <utility>

#include "photosearch/result/OCRSubButton.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "shell/base/ScreenActions.h"

namespace kelvo {
namespace {

NibObjects buildNetErrorCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<OCRNetErrorCell>(CGRectMake(0, 0, w, 200));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->tipLabel = UILabel::create(CGRectMake(15, 50, w - 30, 40));
  cell->tipLabel->setNumberOfLines(2);
  cell->tipLabel->setFont(UIFont::systemFontOfSize(15));
  cell->tipLabel->setTextColor(UIColor::colorWithWhite(0.3, 1));
  cell->tipLabel->setTextAlignment(NSTextAlignment::Center);
  cell->contentView()->addSubview(cell->tipLabel);
  // A 143-point button centred on the screen: w / 2 - 71.5 puts its middle at w / 2. Its title
  // stays empty until initWithTip sets it.
  cell->sureButton = makeOCRSubButton(CGRectMake(w / 2 - 71.5, 110, 143, 43), "");
  addScreenAction(*cell->sureButton, cell, &OCRNetErrorCell::uploadAgainAction, UIControlEventTouchUpInside);
  cell->contentView()->addSubview(cell->sureButton);
  return {cell};
}

}  // namespace

void OCRNetErrorCell::registerNib() {
  UINib::registerBuilder(kNibName, buildNetErrorCell);
  // The action is also registered under its selector name, besides being wired directly in the
  // builder.
  nameScreenActions("OCRNetErrorCell", screenAction("uploadAgainAction:", &OCRNetErrorCell::uploadAgainAction));
}

void OCRNetErrorCell::initWithTip(const std::string& tip, const std::string& buttonText, SureBlock clickBlock) {
  tipLabel->setText(tip);
  sureButton->setTitle(buttonText, UIControlStateNormal);
  // A later call replaces the earlier callback.
  sureCb_ = std::move(clickBlock);
}

void OCRNetErrorCell::uploadAgainAction(UIControl&) {
  if (sureCb_) sureCb_();
}

}  // namespace kelvo
