// The page of an activity: its web address and title, made with
// initWithActivityUrl:title: and pushed. For now it keeps the address and
// shows the title; loading the page comes with the activity screens' own
// work. Main thread.
#pragma once

#include <optional>
#include <string>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class ActivityViewController : public BaseViewController {
 public:
  static constexpr const char* kDefaultTitle = "活动";

  // initWithActivityUrl:title:; without a title the page shows kDefaultTitle.
  ActivityViewController(std::string activityUrl, std::optional<std::string> title);
  // Registers the screen.
  static void registerClass();

  const std::string& activityUrl() const { return activityUrl_; }
  const std::optional<std::string>& activityTitle() const { return activityTitle_; }

  void loadView() override;

 private:
  std::string activityUrl_;
  std::optional<std::string> activityTitle_;
};

}  // namespace kelvo
