// The last step of the school and grade flow: the schools of the user's
// area for the chosen grade, filtered as the user types (the typed name
// itself first, then every school sharing a character with it), and the
// save of the picked or typed school with the grade and location through
// LocationService; then back to the personal info screen. Made from its
// interface file "ModifySchoolViewController" and pushed. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/location/LocationServiceDelegates.h"
#include "kit/view/FirstLoadViewDelegate.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITextField.h"
#include "shell/base/BaseViewController.h"
#include "user/view/LoadingView.h"

namespace kelvo {

class FirstLoadView;
class KeyboardFoldTap;
class School;
class UIButton;
class UIControl;
class UILabel;
class User;

class ModifySchoolViewController : public BaseViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public GetSchoolsInfoDelegate,
                                   public UpdateSchoolInfoDelegate,
                                   public UITextFieldDelegate,
                                   public LoadingViewDelegate,
                                   public FirstLoadViewDelegate {
 public:
  static constexpr const char* kName = "ModifySchoolViewController";
  static constexpr const char* kTitle = "学校";
  static constexpr const char* kEmptyName = "学校名不能为空哦";
  static constexpr const char* kNameTooLong = "学校名不能超过50个字符哦";
  // The longest school name, in GB18030 bytes.
  static constexpr std::int64_t kMaxNameBytes = 50;

  ModifySchoolViewController();
  ~ModifySchoolViewController() override;
  static void registerClass();

  void viewDidLoad() override;

  // Set before pushing.
  std::shared_ptr<UserExInfo> userExInfo;
  std::shared_ptr<User> currentUser;
  std::int64_t grade = 0;

  const std::vector<std::shared_ptr<School>>& schools() const { return schools_; }
  const std::vector<std::shared_ptr<School>>& searchSchools() const { return searchSchools_; }
  const std::string& mySchoolName() const { return mySchoolName_; }
  const std::shared_ptr<FirstLoadView>& firstLoadView() const { return firstLoadView_; }
  const std::shared_ptr<LoadingView>& loadingView() const { return loadingView_; }

  // Actions.
  void handleSave(UIControl& sender);
  void handleReturn(UIControl& sender);
  void handleBack(UIControl& sender);
  void handleTap();
  void handleTextChange(UIControl& sender);

  bool textField(UITextField& field, NSRange range, const std::string& replacement) override;
  bool textFieldShouldReturn(UITextField&) override { return true; }

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  void didGetSchoolsInfoSuccess(const std::vector<std::shared_ptr<School>>& schools) override;
  void didGetSchoolsInfoFail(const std::shared_ptr<ServiceResultObject>& result) override;
  void didUpdateSchoolInfoSuccess(const std::shared_ptr<ServiceResultObject>& result,
                                  const std::shared_ptr<UserExInfo>& exInfo) override;
  void didUpdateSchoolInfoFail(const std::shared_ptr<ServiceResultObject>& result,
                               const std::shared_ptr<UserExInfo>& exInfo) override;
  void reloadData(FirstLoadView& view) override;

  // Outlets.
  const std::shared_ptr<UITextField>& myTextField() const { return myTextField_; }
  const std::shared_ptr<UIButton>& buttonSave() const { return buttonSave_; }
  const std::shared_ptr<UIButton>& buttonBack() const { return buttonBack_; }
  const std::shared_ptr<UITableView>& myTableView() const { return myTableView_; }
  const std::shared_ptr<UIView>& touchView() const { return touchView_; }

 private:
  friend struct ModifySchoolInterfaceBuilder;
  bool isLegalSchoolName(const std::string& name);
  void requestSchools();
  void resetRows();
  void filterRows();

  std::shared_ptr<UserExInfo> localExInfo_;
  std::vector<std::shared_ptr<School>> schools_;
  std::vector<std::shared_ptr<School>> searchSchools_;
  std::string mySchoolName_;
  std::string errorStr_;
  std::shared_ptr<FirstLoadView> firstLoadView_;
  std::shared_ptr<LoadingView> loadingView_;
  std::shared_ptr<KeyboardFoldTap> tapGesture_;
  std::shared_ptr<UITextField> myTextField_;
  std::shared_ptr<UIButton> buttonSave_;
  std::shared_ptr<UIButton> buttonBack_;
  std::shared_ptr<UITableView> myTableView_;
  std::shared_ptr<UIView> touchView_;
};

}  // namespace kelvo
