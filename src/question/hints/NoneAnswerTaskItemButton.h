// One unfinished daily task in the asker's tasks hint, from the interface
// file "NoneAnswerTaskItemButton" (32 high): icon, name, reward and
// progress. A tap logs the task's event, "1328" half a second later, and
// opens the task's page. Held by the tasks hint; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/UIView.h"

namespace kelvo {

class DailyTask;
class KXImageView;
class UIControl;
class UIImageView;
class UILabel;

class NoneAnswerTaskItemButton : public UIView {
 public:
  static constexpr const char* kNibName = "NoneAnswerTaskItemButton";
  static constexpr CGFloat kHeight = 32;
  static constexpr double kFollowUpEventDelay = 0.5;

  static void registerNib();
  static std::shared_ptr<NoneAnswerTaskItemButton> create(CGRect frame) {
    return make<NoneAnswerTaskItemButton>(frame);
  }
  ~NoneAnswerTaskItemButton() override;

  void setTask(const std::shared_ptr<DailyTask>& task);
  const std::shared_ptr<DailyTask>& task() const { return task_; }
  void setCutlineHidden(bool hidden);
  void onButtonClick(UIControl& sender);

  // The progress text: "已完成" when finished (state above 1) or the goal is
  // reached, "进行中" for a one-step goal, else "current/goal >".
  static std::string actionText(const DailyTask& task);
  // The analytics event of a task kind; none for kinds without one.
  static std::optional<std::string> eventOfTaskId(std::int64_t taskId);

  // Outlets.
  std::shared_ptr<KXImageView> imageViewIcon;
  std::shared_ptr<UILabel> labelTitle;
  std::shared_ptr<UILabel> labelAction;
  std::shared_ptr<UILabel> labelPibbet;
  std::shared_ptr<UIImageView> imageViewCutline;

 private:
  std::shared_ptr<DailyTask> task_;
};

}  // namespace kelvo
