/*
 * Builds the daily-tasks hint cell in code under kNibName and fills it with one
 * NoneAnswerTaskItemButton row per task. setData stacks the rows inside viewTasksContent. It then
 * grows that area, the stretched background behind it, viewContent and the cell itself by the
 * rows' total height, so height() and the laid-out frame agree after each non-empty call.
 */
#include "question/hints/NoneAnswerTasksCell.h"

#include "daily/task/DailyTask.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "question/hints/NoneAnswerTaskItemButton.h"

namespace kelvo {
namespace {

// The content area without its task rows, and where the rows start.
constexpr CGFloat kContentWithoutRows = 130;
constexpr CGFloat kRowsTop = 50;

}  // namespace

void NoneAnswerTasksCell::registerNib() {
  // Registered first because setData loads every row from NoneAnswerTaskItemButton::kNibName.
  NoneAnswerTaskItemButton::registerNib();
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    auto cell = make<NoneAnswerTasksCell>(CGRectMake(0, 0, 320, kBaseHeight));
    buildBase(cell, kBaseHeight, kContentWithoutRows, true);
    auto title = addLabel(cell->viewContent, CGRectMake(10, 14, 270, 20), kTitle, 14);
    title->setTextAlignment(NSTextAlignment::Center);
    // Starts 5 points above the rows and is later made rowsHeight + 10 high, so it frames the rows
    // by 5 points above and below.
    cell->imageViewTasksBackground = UIImageView::create(CGRectMake(5, kRowsTop - 5, 280, 10));
    cell->viewContent->addSubview(cell->imageViewTasksBackground);
    cell->viewTasksContent = UIView::create(CGRectMake(10, kRowsTop, 270, 0));
    cell->viewContent->addSubview(cell->viewTasksContent);
    auto note = addLabel(cell->viewContent, CGRectMake(10, kRowsTop + 20, 270, 20), "完成任务后Pibbet自动到账", 12);
    note->setTextAlignment(NSTextAlignment::Center);
    // A flexible top margin moves the note down as viewContent grows with the rows.
    note->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
    cell->awakeFromNib();
    return {cell};
  });
}

NoneAnswerTasksCell::~NoneAnswerTasksCell() = default;

void NoneAnswerTasksCell::awakeFromNib() {
  NoneAnswerBaseCell::awakeFromNib();
  if (auto background = UIImage::imageNamed("image_answer_none_tasks_background")) {
    // The 10-point caps keep the corners unstretched when setData changes the background's height.
    imageViewTasksBackground->setImage(
        background->resizableImageWithCapInsets(UIEdgeInsetsMake(10, 10, 10, 10), UIImageResizingMode::Stretch));
  }
}

CGFloat NoneAnswerTasksCell::height() const {
  // Counts tasks_, not rows_: for example, three tasks give kBaseHeight + 3 *
  // NoneAnswerTaskItemButton::kHeight.
  return kBaseHeight + NoneAnswerTaskItemButton::kHeight * static_cast<CGFloat>(tasks_.size());
}

void NoneAnswerTasksCell::setData(const std::vector<std::shared_ptr<DailyTask>>& tasks) {
  tasks_ = tasks;
  if (tasks.empty()) return;
  // Old rows are detached from their parent and dropped before the new ones are loaded.
  for (const auto& row : rows_) row->removeFromSuperview();
  rows_.clear();
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    auto row = loadFromInterfaceFile<NoneAnswerTaskItemButton>(NoneAnswerTaskItemButton::kNibName);
    row->setTask(tasks[i]);
    if (i == 0) {
      row->setCutlineHidden(true);
    } else {
      row->setCutlineHidden(false);
      // Each row after the first sits right under the previous row's bottom edge, and only the
      // first row hides its dividing line.
      const CGRect previous = rows_.back()->frame();
      CGRect f = row->frame();
      f.origin.y = previous.origin.y + previous.size.height;
      row->setFrame(f);
    }
    viewTasksContent->addSubview(row);
    rows_.push_back(row);
  }
  const CGFloat rowsHeight = NoneAnswerTaskItemButton::kHeight * static_cast<CGFloat>(tasks.size());
  CGRect area = viewTasksContent->frame();
  area.size.height = rowsHeight;
  viewTasksContent->setFrame(area);
  CGRect background = imageViewTasksBackground->frame();
  background.size.height = rowsHeight + 10;
  imageViewTasksBackground->setFrame(background);
  CGRect content = viewContent->frame();
  // The same rowsHeight is added to the rows area, the content area and, through height(), the
  // cell.
  content.size.height = kContentWithoutRows + rowsHeight;
  viewContent->setFrame(content);
  if (labelOnlookerNum) {
    CGRect line = labelOnlookerNum->frame();
    // The base cell's onlooker line, when present, follows 20 points below the grown content area.
    line.origin.y = CGRectGetMaxY(content) + 20;
    labelOnlookerNum->setFrame(line);
  }
  CGRect f = frame();
  f.size.height = height();
  setFrame(f);
}

}  // namespace kelvo
