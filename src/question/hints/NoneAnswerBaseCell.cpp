/*
 * Shared base for the hint rows of an unanswered question. buildBase lays out the row for each
 * kind's builder: a grey-background row, a white rounded content area 290 wide starting 10 down
 * and, when asked, a two-line onlooker label under it. awakeFromNib then centres the content area
 * on the screen. loadFromInterfaceFile, defined in the header, relies on
 * firstObjectOfInterfaceFile and throwLoadFailure here.
 */
#include "question/hints/NoneAnswerBaseCell.h"

#include <cstdio>

#include "platform/foundation/Exception.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"
#include "question/cells/CellLabel.h"

namespace kelvo {

NoneAnswerBaseCell::~NoneAnswerBaseCell() = default;

void NoneAnswerBaseCell::awakeFromNib() {
  KXTableViewCell::awakeFromNib();
  // Only x moves; y keeps the value buildBase set. On a 375-wide screen the 290-wide area is
  // centred at 187.5, so its left edge is at 42.5.
  const CGPoint centre = viewContent->center();
  viewContent->setCenter(CGPointMake(UIScreen::mainScreen()->bounds().size.width / 2, centre.y));
}

void NoneAnswerBaseCell::setOnlookerNumIfNeed(std::int64_t number) {
  if (!labelOnlookerNum) return;
  // -1 is the one special value; any other number, zero included, goes through the format.
  if (number == -1) {
    labelOnlookerNum->setText(std::string(kDifficultText));
    return;
  }
  char text[128];
  // snprintf cuts the text at 127 bytes plus the terminator, so a long result is truncated rather
  // than overflowing.
  std::snprintf(text, sizeof text, kFoundFormat, static_cast<int>(number));
  labelOnlookerNum->setText(std::string(text));
}

std::shared_ptr<KVCObject> NoneAnswerBaseCell::firstObjectOfInterfaceFile(const std::string& name) {
  const NibObjects objects = loadNibNamed(name, nullptr);
  // An empty file gives null, which loadFromInterfaceFile turns into the exception.
  return objects.empty() ? nullptr : objects.front();
}

void NoneAnswerBaseCell::throwLoadFailure() { throw Exception(kFailureName, kFailureReason); }

void NoneAnswerBaseCell::buildBase(const std::shared_ptr<NoneAnswerBaseCell>& cell, CGFloat height,
                                   CGFloat contentHeight, bool onlookerLine) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  cell->setFrame(CGRectMake(0, 0, w, height));
  cell->setBackgroundColor(UIColor::colorWithWhite(0.94, 1));
  // Built at x 0. The kind's builder calls awakeFromNib afterwards to centre it.
  cell->viewContent = UIView::create(CGRectMake(0, 10, 290, contentHeight));
  cell->viewContent->setBackgroundColor(UIColor::whiteColor());
  cell->viewContent->layer()->setCornerRadius(5);
  cell->contentView()->addSubview(cell->viewContent);
  if (!onlookerLine) return;
  // The line sits 20 below the content area's top edge at y 10, leaving a 10-point gap. With a
  // 110-high area it spans y 130 to 166, inside a 180-high row.
  cell->labelOnlookerNum = addLabel(cell->contentView(), CGRectMake(15, contentHeight + 20, w - 30, 36), "", 12);
  cell->labelOnlookerNum->setNumberOfLines(2);
  cell->labelOnlookerNum->setTextAlignment(NSTextAlignment::Center);
  cell->labelOnlookerNum->setTextColor(UIColor::colorWithWhite(0.45, 1));
}

std::shared_ptr<UILabel> NoneAnswerBaseCell::addLabel(const std::shared_ptr<UIView>& parent, CGRect frame,
                                                      const std::string& text, CGFloat fontSize) {
  return CellLabel::add(parent, frame, fontSize, UIColor::colorWithWhite(0.25, 1), text);
}

}  // namespace kelvo
