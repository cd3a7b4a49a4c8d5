/*
 * Builder and tip setter for the row shown to everyone but the asker. The label is kept as
 * noAnswerTipLabel so setTipText can replace the default text later.
 */
#include "question/hints/NoneAnswerOtherCell.h"

#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"

namespace kelvo {

void NoneAnswerOtherCell::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    auto cell = make<NoneAnswerOtherCell>(CGRectMake(0, 0, 320, kHeight));
    buildBase(cell, kHeight, 110, true);
    cell->noAnswerTipLabel = addLabel(cell->viewContent, CGRectMake(15, 30, 260, 50), kText, 15);
    cell->noAnswerTipLabel->setNumberOfLines(2);
    cell->noAnswerTipLabel->setTextAlignment(NSTextAlignment::Center);
    cell->awakeFromNib();
    return {cell};
  });
}

NoneAnswerOtherCell::~NoneAnswerOtherCell() = default;

// Needs the label from the builder; a cell made any other way has a null label here.
void NoneAnswerOtherCell::setTipText(const std::string& tip) { noAnswerTipLabel->setText(tip); }

}  // namespace kelvo
