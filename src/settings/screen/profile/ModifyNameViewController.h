// The signed-in user's nickname: the field starts with the current name;
// the name rule (4 to 14 GB18030 bytes, changed, not empty) runs on the
// client, the server confirms the name it stored, and that name becomes
// the user's. Every failure shows in the label under the field. Made from
// its interface file "ModifyNameViewController" and pushed. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/user/UserServiceDelegates.h"
#include "platform/uikit/UITextField.h"
#include "shell/base/BaseViewController.h"
#include "user/view/LoadingView.h"

namespace kelvo {

class KeyboardFoldTap;
class UIButton;
class UIControl;
class UILabel;
class User;

class ModifyNameViewController : public BaseViewController,
                                 public UITextFieldDelegate,
                                 public LoadingViewDelegate,
                                 public ModifyUserNameDelegate {
 public:
  static constexpr const char* kName = "ModifyNameViewController";
  static constexpr const char* kTitle = "修改昵称";
  static constexpr const char* kEmptyName = "用户昵称不能为空哦!";
  static constexpr const char* kUnchangedName = "您还没有修改昵称呢";
  static constexpr const char* kShortName = "用户昵称过短，合法昵称为4到14个字符!";
  static constexpr const char* kLongName = "用户昵称过长，合法昵称为4到14个字符!";
  static constexpr std::int64_t kMinNameBytes = 4;
  static constexpr std::int64_t kMaxNameBytes = 14;
  static constexpr const char* kRenamedEvent = "1506";

  ModifyNameViewController();
  ~ModifyNameViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // The first broken case of the name rule for `name` against the current
  // name `current`; nothing for a valid name.
  static std::optional<std::string> nameError(const std::string& name, const std::string& current);

  // Actions.
  void back(UIControl& sender);
  void handleSave(UIControl& sender);
  void handleTap();
  void textFieldPressReturn(UIControl& sender);

  bool textField(UITextField& field, NSRange range, const std::string& replacement) override;
  bool textFieldShouldReturn(UITextField&) override { return true; }
  void textFieldDidEndEditing(UITextField& field) override;

  // ModifyUserNameDelegate.
  void didModifyUserNameSuccess(const std::string& name) override;
  void didModifyUserNameFail(const UserServiceResult& result, const std::optional<std::string>& name) override;

  const std::string& userName() const { return userName_; }
  const std::shared_ptr<LoadingView>& loadingView() const { return loadingView_; }
  // Outlets.
  const std::shared_ptr<UITextField>& textFieldName() const { return textFieldName_; }
  const std::shared_ptr<UIButton>& buttonSave() const { return buttonSave_; }
  const std::shared_ptr<UIButton>& buttonBack() const { return buttonBack_; }
  const std::shared_ptr<UILabel>& labelError() const { return labelError_; }

 private:
  friend struct ModifyNameInterfaceBuilder;
  bool isLegalInput();
  void showError();

  std::shared_ptr<User> myUser_;
  std::string userName_;
  std::string errorStr_;
  std::shared_ptr<LoadingView> loadingView_;
  std::shared_ptr<KeyboardFoldTap> tapGesture_;
  std::shared_ptr<UITextField> textFieldName_;
  std::shared_ptr<UIButton> buttonSave_;
  std::shared_ptr<UIButton> buttonBack_;
  std::shared_ptr<UILabel> labelError_;
};

}  // namespace kelvo
