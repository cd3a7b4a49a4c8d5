// The asker's hint listing the unfinished daily tasks, one row each, from
// the interface file "NoneAnswerTasksCell"; 254 + 32 per task high. Held by
// the hint handler; main thread.
#pragma once

#include <memory>
#include <vector>

#include "question/hints/NoneAnswerBaseCell.h"

namespace kelvo {

class DailyTask;
class NoneAnswerTaskItemButton;
class UIImageView;

class NoneAnswerTasksCell : public NoneAnswerBaseCell {
 public:
  static constexpr const char* kNibName = "NoneAnswerTasksCell";
  static constexpr const char* kTitle = "完成每日任务，赚更多Pibbet来悬赏";
  static constexpr CGFloat kBaseHeight = 254;

  using NoneAnswerBaseCell::NoneAnswerBaseCell;
  static void registerNib();
  ~NoneAnswerTasksCell() override;

  // A non-empty list replaces the rows; an empty one is kept as the list
  // but leaves the rows shown.
  void setData(const std::vector<std::shared_ptr<DailyTask>>& tasks);
  const std::vector<std::shared_ptr<DailyTask>>& tasks() const { return tasks_; }
  const std::vector<std::shared_ptr<NoneAnswerTaskItemButton>>& rows() const { return rows_; }
  CGFloat height() const override;
  void awakeFromNib() override;

  // Outlets.
  std::shared_ptr<UIView> viewTasksContent;
  std::shared_ptr<UIImageView> imageViewTasksBackground;

 private:
  std::vector<std::shared_ptr<DailyTask>> tasks_;
  std::vector<std::shared_ptr<NoneAnswerTaskItemButton>> rows_;
};

}  // namespace kelvo
