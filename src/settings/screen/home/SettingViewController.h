// The settings home: one scrolling page of rows in sections (account rows,
// preference rows, the common section of version, recommended apps, help
// and about) and the logout button; every row opens another screen or
// starts an action. The layout (logged in or not) is chosen once at load.
// The rows' values come from SettingViewModel, read on every appearance and
// observed for the school, phone, Weibo and version values. Its opener sets
// the model and the user before the view loads; opened by name without
// them, it makes its own model and shows my user. Main thread.
#pragma once

#include <memory>
#include <string>

#include "shell/base/BaseViewController.h"

namespace kelvo {

class SettingViewModel;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UIScrollView;
class User;

class SettingViewController : public BaseViewController {
 public:
  static constexpr const char* kName = "SettingViewController";
  static constexpr const char* kTitle = "设置";
  static constexpr int kUpdateTipEvent = 21;
  static constexpr const char* kGuidePath = "jst/answerMethod?type=1";
  static constexpr const char* kAppStoreKey = "KelvoAppStoreURL";

  SettingViewController();
  ~SettingViewController() override;
  static void registerClass();

  void setViewModel(std::shared_ptr<SettingViewModel> model) { viewModel_ = std::move(model); }
  const std::shared_ptr<SettingViewModel>& viewModel() const { return viewModel_; }
  void setCurrent_user(std::shared_ptr<User> user) { current_user_ = std::move(user); }
  const std::shared_ptr<User>& current_user() const { return current_user_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void onClickModifyUserName(UIControl& sender);
  void onClickModifyUserInfo(UIControl& sender);
  void onClickBindingPhone(UIControl& sender);
  void onClickBindingSina(UIControl& sender);
  void onClickResetPassword(UIControl& sender);
  void onClickNotificationSetting(UIControl& sender);
  void onClickImageModeSet(UIControl& sender);
  void onClickSoftwareShare(UIControl& sender);
  void onClickQRcodeShare(UIControl& sender);
  void onClickGiveAMark(UIControl& sender);
  void onClickShowGongLue(UIControl& sender);
  void onClickUpdate(UIControl& sender);
  void onClickRecommand(UIControl& sender);
  void onClickHelp(UIControl& sender);
  void onClickAbout(UIControl& sender);
  void onClickLogout(UIControl& sender);
  void handleBack(UIControl& sender);

  void updateVersionLabel(bool isLatest);

  // Outlets.
  const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<UIView>& viewHasLogin() const { return viewHasLogin_; }
  const std::shared_ptr<UIView>& viewHasNotLogin() const { return viewHasNotLogin_; }
  const std::shared_ptr<UIView>& otherView() const { return otherView_; }
  const std::shared_ptr<UIView>& updateView() const { return updateView_; }
  const std::shared_ptr<UIView>& recommendView() const { return recommendView_; }
  const std::shared_ptr<UIView>& helpView() const { return helpView_; }
  const std::shared_ptr<UIButton>& helpButton() const { return helpButton_; }
  const std::shared_ptr<UIView>& aboutView() const { return aboutView_; }
  const std::shared_ptr<UIButton>& logoutButton() const { return logoutButton_; }
  const std::shared_ptr<UILabel>& labelUserName() const { return labelUserName_; }
  const std::shared_ptr<UILabel>& labelSchoolInfo() const { return labelSchoolInfo_; }
  const std::shared_ptr<UILabel>& labelPhoneNumber() const { return labelPhoneNumber_; }
  const std::shared_ptr<UILabel>& labelSina() const { return labelSina_; }
  const std::shared_ptr<UILabel>& labelResetPassword() const { return labelResetPassword_; }
  const std::shared_ptr<UILabel>& labelImageMode() const { return labelImageMode_; }
  const std::shared_ptr<UILabel>& labelImageModeNoLogin() const { return labelImageModeNoLogin_; }
  const std::shared_ptr<UILabel>& labelCurrentVersionLatestHintsNoLogin() const {
    return labelCurrentVersionLatestHintsNoLogin_;
  }
  const std::shared_ptr<UIImageView>& imageShareNew() const { return imageShareNew_; }
  const std::shared_ptr<UIImageView>& imageShareNewNoLogin() const { return imageShareNewNoLogin_; }
  const std::shared_ptr<UIImageView>& imageHasNewVersionHintsNoLogin() const {
    return imageHasNewVersionHintsNoLogin_;
  }

 private:
  friend struct SettingInterfaceBuilder;

  void addObserver();
  void removeObserver();
  void updateOtherView(bool verifyPassed);
  void pushScreen(const std::string& name);

  std::shared_ptr<User> current_user_;
  std::shared_ptr<SettingViewModel> viewModel_;
  // The context of every observation on the model: this screen's own.
  std::shared_ptr<int> viewModelContext_;
  bool observing_ = false;

  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<UIView> viewHasLogin_;
  std::shared_ptr<UIView> viewHasNotLogin_;
  std::shared_ptr<UIView> bindView_;
  std::shared_ptr<UIView> shareViewNoLogin_;
  std::shared_ptr<UIView> otherView_;
  std::shared_ptr<UIView> updateView_;
  std::shared_ptr<UIView> recommendView_;
  std::shared_ptr<UIView> helpView_;
  std::shared_ptr<UIButton> helpButton_;
  std::shared_ptr<UIView> aboutView_;
  std::shared_ptr<UIButton> logoutButton_;
  std::shared_ptr<UIButton> buttonBack_;
  std::shared_ptr<UILabel> labelUserName_;
  std::shared_ptr<UILabel> labelSchoolInfo_;
  std::shared_ptr<UILabel> labelPhoneNumber_;
  std::shared_ptr<UILabel> labelSina_;
  std::shared_ptr<UILabel> labelResetPassword_;
  std::shared_ptr<UILabel> labelImageMode_;
  std::shared_ptr<UILabel> labelImageModeNoLogin_;
  std::shared_ptr<UILabel> labelCurrentVersionLatestHintsNoLogin_;
  std::shared_ptr<UIImageView> imageShareNew_;
  std::shared_ptr<UIImageView> imageShareNewNoLogin_;
  std::shared_ptr<UIImageView> imageHasNewVersionHintsNoLogin_;
};

}  // namespace kelvo
