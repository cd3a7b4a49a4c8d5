// The push notification switches, listed by sections from the bundle list
// "NotificationSettingTitles"; the rows and the sending live in its data
// source. Made from its interface file "NotificationSettingViewController"
// and pushed by the settings home. Main thread.
#pragma once

#include <memory>

#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class NotificationSettingDataSource;
class UIButton;
class UIControl;

class NotificationSettingViewController : public BaseViewController, public UITableViewDelegate {
 public:
  static constexpr const char* kName = "NotificationSettingViewController";
  static constexpr const char* kTitle = "消息通知";

  NotificationSettingViewController();
  ~NotificationSettingViewController() override;
  static void registerClass();

  void viewDidLoad() override;

  CGFloat tableViewHeightForHeaderInSection(UITableView& tableView, std::int64_t section) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& tableView, std::int64_t section) override;

  // Back: swipe-back is allowed again, then the screen pops.
  void popViewcontroller(UIControl& sender);

  const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
  const std::shared_ptr<NotificationSettingDataSource>& dataSource() const { return dataSource_; }
  const std::shared_ptr<UIButton>& buttonBack() const { return buttonBack_; }

 private:
  friend struct NotificationSettingInterfaceBuilder;

  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<NotificationSettingDataSource> dataSource_;
  std::shared_ptr<UIButton> buttonBack_;
};

}  // namespace kelvo
