// One row of the notification settings: a title over a background picture
// chosen by the row's place in its section, and an on/off switch whose flips
// go to the cell's delegate. From its interface file "NotificationSettingCell"
// under the reuse identifier "SettingNotifCellIdentifier". Main thread.
#pragma once

#include <memory>
#include <string>

#include "kit/control/CustomSwitchButtonDelegate.h"
#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class CustomSwitchButton;
class NotificationSettingCell;
class UIImageView;
class UILabel;

class NotificationSettingCellDelegate {
 public:
  virtual ~NotificationSettingCellDelegate() = default;
  virtual void notificationSettingCell(NotificationSettingCell& cell, bool switchValue) = 0;
};

class NotificationSettingCell : public UITableViewCell, public CustomSwitchButtonDelegate {
 public:
  static constexpr const char* kNibName = "NotificationSettingCell";
  static constexpr const char* kReuseIdentifier = "SettingNotifCellIdentifier";
  // Row position codes: the only row of its section, first, middle, last.
  static constexpr int kOnlyRow = 0;
  static constexpr int kFirstRow = 1;
  static constexpr int kMiddleRow = 2;
  static constexpr int kLastRow = 3;

  using UITableViewCell::UITableViewCell;
  static void registerNib();

  // The background picture of a position code; empty for any other code.
  static std::string backgroundName(int positionType);

  // Sets the title, the switch without animation and the background.
  void setContentData(const std::string& title, bool switchValue, int positionType);
  void switchButton(CustomSwitchButton& button, bool didValueChanged) override;

  void setDelegate(const std::shared_ptr<NotificationSettingCellDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<UILabel>& labelTitle() const { return labelTitle_; }
  const std::shared_ptr<UIImageView>& imageViewBg() const { return imageViewBg_; }
  const std::shared_ptr<CustomSwitchButton>& switchButtonView() const { return switchButton_; }

 private:
  // The switch is styled with its pictures and heard by the cell.
  void awakeFromNib();

  std::shared_ptr<UILabel> labelTitle_;
  std::shared_ptr<UIImageView> imageViewBg_;
  std::shared_ptr<CustomSwitchButton> switchButton_;
  std::weak_ptr<NotificationSettingCellDelegate> delegate_;
};

}  // namespace kelvo
