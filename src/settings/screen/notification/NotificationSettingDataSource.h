// The rows and switch values of the notification settings. The rows come
// from the bundle list "NotificationSettingTitles" (sections of rows, each
// naming the switch it drives by key); the eleven switches are read from
// and saved to MessageSwitchManager and, for the daily paper, to
// UserDefaultHandler. A flip is sent at once: the daily switch through
// DailyService (a new request cancels the running one), every other switch
// as the whole set through MessageSettingService; nothing is sent without a
// push token. Going away cancels both requests and saves every value, so
// what the screen shows is kept even when its request never finished.
// Made by the screen's interface file; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "daily/service/SetDailySwitchStateDelegate.h"
#include "platform/foundation/KVCObject.h"
#include "platform/uikit/UITableView.h"
#include "settings/screen/notification/NotificationSettingCell.h"

namespace kelvo {

class NotifySettingInfo;
class NotifySwitchInfo;

class NotificationSettingDataSource : public KVCObject,
                                      public UITableViewDataSource,
                                      public NotificationSettingCellDelegate,
                                      public SetDailySwitchStateDelegate {
 public:
  static constexpr const char* kTitlesList = "NotificationSettingTitles";
  static constexpr const char* kMappingName = "getNotifySettingList";
  static constexpr const char* kDailyKey = "dailyRemind";
  static constexpr const char* kDailyFailTitle = "网络调皮了，设置日报推送失败，请稍候重试~";
  static constexpr const char* kRegisterFailTitle = "警告";
  static constexpr const char* kRegisterFailMessage = "未能成功设置消息推送动态";

  static void registerClass();
  ~NotificationSettingDataSource() override;

  // Reads the rows and the stored values.
  void awakeFromNib();
  void initializeSwitchValues();
  void saveSwitchValues();
  void sendDailySwitchStateToServer();
  void sendMessageToService();

  // The switch named `key` (one of the eleven); false for any other key.
  bool switchValue(const std::string& key) const;
  void setSwitchValue(const std::string& key, bool on);

  std::int64_t numberOfSectionsInTableView(UITableView& tableView) override;
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;

  void notificationSettingCell(NotificationSettingCell& cell, bool switchValue) override;
  void didSetDailySwitchStateSuccess(bool state) override;
  void didSetDailySwitchStateFail(const std::shared_ptr<ServiceResultObject>& result, bool state) override;

  const std::vector<std::shared_ptr<NotifySettingInfo>>& settingData() const { return settingData_; }
  void setLocalTable(const std::shared_ptr<UITableView>& table) { localTable_ = table; }
  // The interface file of a cell puts the cell here while it loads.
  std::shared_ptr<NotificationSettingCell> localCell;

  bool allAble = true;
  bool soundRemind = true;
  bool vibrateRemind = true;
  bool answerMeRemind = true;
  bool askHelpRemind = true;
  bool adoptRemind = true;
  bool discussRemind = true;
  bool bestAnswerRemind = true;
  bool systemRemind = true;
  bool cameraRemind = true;
  bool dailyRemind = true;

 private:
  std::shared_ptr<NotifySwitchInfo> rowAt(const NSIndexPath& indexPath) const;
  std::string cellTitle(const NSIndexPath& indexPath) const;
  bool cellSwitchValue(const NSIndexPath& indexPath) const;
  int cellPositionType(const NSIndexPath& indexPath) const;

  std::vector<std::shared_ptr<NotifySettingInfo>> settingData_;
  std::weak_ptr<UITableView> localTable_;
  bool registering_ = false;
};

}  // namespace kelvo
