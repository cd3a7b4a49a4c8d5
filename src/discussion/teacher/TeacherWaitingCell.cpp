#include "discussion/teacher/TeacherWaitingCell.h"

#include <utility>

#include "foundation/style/ColorStyle.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UIScreen.h"

namespace kelvo {

namespace {

struct WaitingLook {
  const char* title;
  const char* text;
  const char* icon;
  int progress;  // 0: the bar hidden
  bool ring;
};

// Display states 1 to 6; 6 draws as 4 (a teacher is answering).
constexpr WaitingLook kWaitingLooks[] = {
    {"审核中", "提问正在审核哦…", "image_teacher_waiting_verify", 1, true},
    {"分析中", "正在对你的提问进行智能分析…", "image_teacher_waiting_analyze", 2, true},
    {"匹配中", "正在帮你匹配最合适的老师…", "image_teacher_waiting_match", 3, true},
    {"解答中", "老师正在解答啦…", "image_teacher_waiting_solving", 4, true},
    {"你击败了老师们", "你的问题难度突破天际，成功挑战了老师，佩服。", "image_teacher_waiting_unknown", 0, false},
    {"解答中", "老师正在解答啦…", "image_teacher_waiting_solving", 4, true},
};

constexpr int kBeatState = 5;

NibObjects buildWaitingCell(const std::shared_ptr<KVCObject>&) {
  const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
  auto cell = UIView::make<TeacherWaitingCell>(CGRectMake(0, 0, w, TeacherWaitingCell::kHeight));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(UIColor::clearColor());
  auto panel = UIView::create(CGRectMake(10, 10, w - 20, TeacherWaitingCell::kHeight - 15));
  panel->setBackgroundColor(UIColor::whiteColor());
  panel->layer()->setCornerRadius(6);
  cell->contentView()->addSubview(panel);
  cell->imageViewWaitingCircle = UIImageView::create(CGRectMake(16, 20, 64, 64));
  cell->imageViewWaitingCircle->setImage(UIImage::imageNamed("image_teacher_waiting_circle"));
  panel->addSubview(cell->imageViewWaitingCircle);
  cell->imageViewWaitingIcon = UIImageView::create(CGRectMake(26, 30, 44, 44));
  panel->addSubview(cell->imageViewWaitingIcon);
  cell->labelWaitingTitle = UILabel::create(CGRectMake(96, 24, w - 130, 20));
  cell->labelWaitingTitle->setFont(UIFont::boldSystemFontOfSize(16));
  cell->labelWaitingTitle->setTextColor(ColorStyle::readableGreenColor());
  panel->addSubview(cell->labelWaitingTitle);
  cell->labelWaitingContent = UILabel::create(CGRectMake(96, 52, 170, 13));
  cell->labelWaitingContent->setFont(UIFont::systemFontOfSize(12));
  cell->labelWaitingContent->setTextColor(UIColor::colorWithWhite(0.45, 1));
  cell->labelWaitingContent->setNumberOfLines(2);
  panel->addSubview(cell->labelWaitingContent);
  cell->viewProgress = UIView::create(CGRectMake(96, 80, 4 * 36, 6));
  for (std::size_t i = 0; i < cell->imageViewProgress.size(); ++i) {
    auto slot = UIImageView::create(CGRectMake(static_cast<CGFloat>(i) * 36, 0, 32, 6));
    cell->viewProgress->addSubview(slot);
    cell->imageViewProgress[i] = slot;
  }
  panel->addSubview(cell->viewProgress);
  return {cell};
}

}  // namespace

void TeacherWaitingCell::registerNib() { UINib::registerBuilder(kNibName, buildWaitingCell); }

TeacherWaitingCell::TeacherWaitingCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {}

TeacherWaitingCell::~TeacherWaitingCell() = default;

void TeacherWaitingCell::setWaitingDisplayStatus(int state) {
  if (state < 1 || state > 6) return;
  const WaitingLook& look = kWaitingLooks[state - 1];
  labelWaitingTitle->setText(look.title);
  // The sixth state passes 4: its text is the answering one, on one line.
  setWaitingContent(look.text, state == 6 ? 4 : state);
  imageViewWaitingIcon->setImage(UIImage::imageNamed(look.icon));
  setWaitingProgress(look.progress);
  imageViewWaitingCircle->setHidden(!look.ring);
}

void TeacherWaitingCell::setWaitingContent(const std::string& text, int state) {
  labelWaitingContent->setText(text);
  CGRect frame = labelWaitingContent->frame();
  frame.size = state == kBeatState ? CGSizeMake(160, 30) : CGSizeMake(170, 13);
  labelWaitingContent->setFrame(frame);
}

void TeacherWaitingCell::setWaitingProgress(int n) {
  if (n < 1 || n > 4) {
    viewProgress->setHidden(true);
    return;
  }
  viewProgress->setHidden(false);
  for (int i = 0; i < 4; ++i) {
    imageViewProgress[static_cast<std::size_t>(i)]->setImage(UIImage::imageNamed(i < n ? kProgressFull : kProgressEmpty));
  }
}

}  // namespace kelvo
