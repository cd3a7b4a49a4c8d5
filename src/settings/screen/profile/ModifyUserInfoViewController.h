// The personal information list of a user (the signed-in user unless
// setCurrentUser named another): a row for the city (province, city, area)
// and one for the school and grade. Each row opens its chooser; the
// choosers write what they saved back into this screen's user and post
// "NotificationNameNeedReload", which reloads the rows. The extra profile is
// asked for only when the user has none yet. Made from its interface file
// "ModifyUserInfoViewController" (built in code) and pushed. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "account/user/UserServiceDelegates.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class UIButton;
class UIControl;
class User;

class ModifyUserInfoViewController : public BaseViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate,
                                     public GetUserExInfoDelegate {
 public:
  static constexpr const char* kName = "ModifyUserInfoViewController";
  static constexpr const char* kTitle = "个人信息";
  // Posted (object nil) by the choosers after a saved change.
  static constexpr const char* kNeedReloadNotification = "NotificationNameNeedReload";
  static constexpr const char* kCityRow = "所在城市";
  static constexpr const char* kSchoolRow = "学校年级";

  ModifyUserInfoViewController();
  ~ModifyUserInfoViewController() override;
  // Registers the screen, its interface file and its row's.
  static void registerClass();

  void viewDidLoad() override;

  const std::shared_ptr<User>& currentUser() const { return currentUser_; }
  void setCurrentUser(std::shared_ptr<User> user) { currentUser_ = std::move(user); }

  // The two rows' values for a user: "province/city/area" when a province
  // is named, "school/grade" when a school is named and the grade is 1 to
  // 12; else empty.
  static std::string cityText(const User& user);
  static std::string schoolText(const User& user);

  void handleBack(UIControl& sender);

  // UITableViewDataSource / UITableViewDelegate.
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // GetUserExInfoDelegate.
  void didGetUserExInfoSuccess(const std::shared_ptr<User>& user) override;
  void didGetUserExInfoFail(const UserServiceResult& result) override;

  // Outlets.
  const std::shared_ptr<UITableView>& myTableView() const { return myTableView_; }
  const std::shared_ptr<UIView>& touchView() const { return touchView_; }
  const std::shared_ptr<UIButton>& buttonBack() const { return buttonBack_; }
  const std::vector<std::string>& userInfos() const { return userInfos_; }

 private:
  friend struct ModifyUserInfoInterfaceBuilder;
  void reloadRows();

  std::shared_ptr<User> currentUser_;
  std::vector<std::string> userInfos_{kCityRow, kSchoolRow};
  std::shared_ptr<UITableView> myTableView_;
  std::shared_ptr<UIView> touchView_;
  std::shared_ptr<UIButton> buttonBack_;
  ObserverToken reloadObserver_ = 0;
  bool askedExInfo_ = false;
};

}  // namespace kelvo
