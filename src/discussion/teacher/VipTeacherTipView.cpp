#include "discussion/teacher/VipTeacherTipView.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"

namespace kelvo {

VipTeacherTipView::~VipTeacherTipView() = default;

void VipTeacherTipView::initWithFrame(CGRect frame) {
  UIView::initWithFrame(frame);
  setBackgroundColor(UIColor::colorWithRed(1, 0.98, 0.93, 1));
  teacherTip = UILabel::create(CGRectMake(15, 6, frame.size.width - 30, frame.size.height - 12));
  teacherTip->setFont(UIFont::systemFontOfSize(12));
  teacherTip->setTextColor(UIColor::colorWithWhite(0.35, 1));
  teacherTip->setNumberOfLines(0);
  addSubview(teacherTip);
}

void VipTeacherTipView::setTip(const std::string& tip) { teacherTip->setText(tip); }

}  // namespace kelvo
