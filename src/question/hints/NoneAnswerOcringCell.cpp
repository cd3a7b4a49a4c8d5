/*
 * Builder for the asker's hint while the question's photo is recognised. It makes a 180-high row
 * with a 110-high content area and the onlooker line, and puts in a centred two-line text.
 */
#include "question/hints/NoneAnswerOcringCell.h"

#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"

namespace kelvo {

void NoneAnswerOcringCell::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    auto cell = make<NoneAnswerOcringCell>(CGRectMake(0, 0, 320, kHeight));
    buildBase(cell, kHeight, 110, true);
    auto text = addLabel(cell->viewContent, CGRectMake(15, 30, 260, 50), kText, 15);
    text->setNumberOfLines(2);
    text->setTextAlignment(NSTextAlignment::Center);
    // Called last, so the content area is centred after all its contents are in.
    cell->awakeFromNib();
    return {cell};
  });
}

NoneAnswerOcringCell::~NoneAnswerOcringCell() = default;

}  // namespace kelvo
