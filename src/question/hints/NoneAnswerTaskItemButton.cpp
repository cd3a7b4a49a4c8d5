/*
 * Builds and fills one row of the asker's tasks hint. The builder lays out a 270-by-32 row: a
 * 1-point divider on top, an icon, title, reward and progress labels, and a transparent button
 * over the whole row. setTask fills the labels from a task. onButtonClick logs that task's event,
 * schedules the follow-up event and opens the task's target URL. actionText and eventOfTaskId are
 * pure helpers the two use.
 */
#include "question/hints/NoneAnswerTaskItemButton.h"

#include "analytics/KXUMSAgent.h"
#include "daily/task/DailyTask.h"
#include "kit/image/KXImageView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "question/cells/CellLabel.h"
#include "shell/base/ScreenActions.h"
#include "shell/command/KXCommandDistribution.h"

namespace kelvo {
void NoneAnswerTaskItemButton::registerNib() {
  UINib::registerBuilder(kNibName, [](const std::shared_ptr<KVCObject>&) -> NibObjects {
    auto row = create(CGRectMake(0, 0, 270, kHeight));
    row->imageViewCutline = UIImageView::create(CGRectMake(0, 0, 270, 1));
    row->imageViewCutline->setBackgroundColor(UIColor::colorWithWhite(0.9, 1));
    row->addSubview(row->imageViewCutline);
    row->imageViewIcon = KXImageView::create(CGRectMake(0, 6, 20, 20));
    row->addSubview(row->imageViewIcon);
    row->labelTitle = CellLabel::add(row, CGRectMake(26, 8, 130, 16), 13, UIColor::colorWithWhite(0.25, 1));
    row->labelPibbet = CellLabel::add(row, CGRectMake(158, 8, 44, 16), 12,
                                 UIColor::colorWithRed(251 / 255.0, 191 / 255.0, 28 / 255.0, 1));
    row->labelAction = CellLabel::add(row, CGRectMake(204, 8, 66, 16), 12,
                                 UIColor::colorWithRed(46 / 255.0, 156 / 255.0, 134 / 255.0, 1));
    row->labelAction->setTextAlignment(NSTextAlignment::Right);
    // Added last, so it sits above the labels and takes taps anywhere in the row.
    auto button = UIButton::create(CGRectMake(0, 0, 270, kHeight));
    addScreenAction(*button, row, &NoneAnswerTaskItemButton::onButtonClick, UIControlEventTouchUpInside);
    row->addSubview(button);
    return {row};
  });
  nameScreenActions("NoneAnswerTaskItemButton",
                    screenAction("onButtonClick:", &NoneAnswerTaskItemButton::onButtonClick));
}

NoneAnswerTaskItemButton::~NoneAnswerTaskItemButton() = default;

std::string NoneAnswerTaskItemButton::actionText(const DailyTask& task) {
  // State is checked first: a state above 1 reads finished whatever the counts say.
  if (task.state > 1) return "已完成";
  if (task.goalNum <= 1) return "进行中";
  // With goal 5, current 2 gives "2/5 >". Current 5 or more falls through to finished.
  if (task.currentNum < task.goalNum) {
    return std::to_string(task.currentNum) + "/" + std::to_string(task.goalNum) + " >";
  }
  return "已完成";
}

std::optional<std::string> NoneAnswerTaskItemButton::eventOfTaskId(std::int64_t taskId) {
  // Only ids 8 to 13 have an event; any other id gets none and logs nothing in onButtonClick.
  switch (taskId) {
    case 8: return "4601";
    case 9: return "4602";
    case 10: return "4604";
    case 11: return "4606";
    case 12: return "4605";
    case 13: return "4603";
    default: return std::nullopt;
  }
}

void NoneAnswerTaskItemButton::setTask(const std::shared_ptr<DailyTask>& task) {
  task_ = task;
  // A null task clears the stored task but leaves the labels showing the last one's text.
  if (!task) return;
  imageViewIcon->loadImageFromURL(task->imageUrl);
  labelTitle->setText(task->name);
  // The reward shows with a leading "+", for example "+10" for 10.
  labelPibbet->setText("+" + std::to_string(task->awardPibbet));
  labelAction->setText(actionText(*task));
}

void NoneAnswerTaskItemButton::setCutlineHidden(bool hidden) { imageViewCutline->setHidden(hidden); }

void NoneAnswerTaskItemButton::onButtonClick(UIControl& sender) {
  (void)sender;
  // Without a task, a tap does nothing at all, not even the follow-up event.
  if (!task_) return;
  if (auto event = eventOfTaskId(task_->taskId)) KXUMSAgent::getInstance()->logEvent(*event, *event);
  // Scheduled on the main queue without capturing the row, so it fires even if the row is gone.
  dispatchMainAfter(kFollowUpEventDelay, [] { KXUMSAgent::getInstance()->logEvent("1328", "1328"); });
  // Opened at once, before the delayed event is logged.
  KXCommandDistribution::getInstance()->openURLString(task_->targetUrl);
}

}  // namespace kelvo
