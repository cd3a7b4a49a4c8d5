// The logged-in user's password: change mode (old, new and new again) or,
// for a quick account whose password the user never chose, set mode (new
// twice, the stored quick digest standing in as the old password). Errors
// show in the label under the current panel, never in an alert. On success
// the login record that holds the account takes the new digest and the
// screen goes back. Pushed from its interface file
// "ResetPasswordViewController" (built in code). Main thread.
#pragma once

#include <memory>
#include <string>

#include "account/user/UserServiceDelegates.h"
#include "platform/uikit/UITextField.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KeyboardFoldTap;
class KXLoadingView;
class UIButton;
class UIControl;
class UILabel;
class UIView;

class ResetPasswordViewController : public BaseViewController,
                                    public UITextFieldDelegate,
                                    public ResetPasswordDelegate {
 public:
  static constexpr const char* kName = "ResetPasswordViewController";
  // The tags of the five password fields: old, new and again of the change
  // panel, then new and again of the set panel.
  static constexpr std::int64_t kFirstPasswordTag = 1000;
  static constexpr std::int64_t kLastPasswordTag = 1004;
  // The most characters a password field lets the user type.
  static constexpr std::size_t kMaxPasswordLength = 16;

  ResetPasswordViewController();
  ~ResetPasswordViewController() override;
  static void registerClass();

  void viewDidLoad() override;

  // Actions.
  void handleSave(UIControl& sender);
  void back(UIControl& sender);
  void textFieldOldPwPressReturn(UIControl& sender);
  void textFieldPwPressReturn(UIControl& sender);
  void textFieldPwAgainPressReturn(UIControl& sender);
  // The keyboard fold tap's action.
  void handleTap();
  void dismissKeyboard();

  bool textField(UITextField& field, NSRange range, const std::string& replacement) override;
  bool textFieldShouldReturn(UITextField&) override { return true; }
  // ResetPasswordDelegate.
  void didResetPasswordSuccess(const std::string& talletId, const std::string& newDigest) override;
  void didResetPasswordFail(const UserServiceResult& result, const std::string& talletId) override;

  bool isSetting() const { return isSetting_; }
  // Outlets.
  const std::shared_ptr<UILabel>& titleText() const { return titleText_; }
  const std::shared_ptr<UIButton>& buttonSave() const { return buttonSave_; }
  const std::shared_ptr<UIButton>& buttonBack() const { return buttonBack_; }
  const std::shared_ptr<UIView>& viewSetting() const { return viewSetting_; }
  const std::shared_ptr<UILabel>& labelSetting() const { return labelSetting_; }
  const std::shared_ptr<UITextField>& inputPwTextFieldSetting() const { return inputPwTextFieldSetting_; }
  const std::shared_ptr<UITextField>& inputAgainPwTextFieldSetting() const { return inputAgainPwTextFieldSetting_; }
  const std::shared_ptr<UILabel>& labelErrorSetting() const { return labelErrorSetting_; }
  const std::shared_ptr<UIView>& viewReset() const { return viewReset_; }
  const std::shared_ptr<UILabel>& labelReset() const { return labelReset_; }
  const std::shared_ptr<UITextField>& inputOldPwTextFieldReset() const { return inputOldPwTextFieldReset_; }
  const std::shared_ptr<UITextField>& inputPwTextFieldReset() const { return inputPwTextFieldReset_; }
  const std::shared_ptr<UITextField>& inputAgainPwTextFieldReset() const { return inputAgainPwTextFieldReset_; }
  const std::shared_ptr<UILabel>& labelErrorReset() const { return labelErrorReset_; }

 private:
  friend struct ResetPasswordInterfaceBuilder;
  bool isLegalPassword(const std::string& password);
  bool isHaveTheSameValue(const std::string& value, const std::string& other);
  bool isLegalInput();
  void showErrorMessage();
  std::shared_ptr<UILabel> currentErrorLabel() const;

  bool isSetting_ = false;
  std::shared_ptr<UILabel> titleText_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UIButton> buttonSave_;
  std::shared_ptr<UIButton> buttonBack_;
  std::shared_ptr<UIView> viewSetting_;
  std::shared_ptr<UILabel> labelSetting_;
  std::shared_ptr<UITextField> inputPwTextFieldSetting_;
  std::shared_ptr<UITextField> inputAgainPwTextFieldSetting_;
  std::shared_ptr<UILabel> labelErrorSetting_;
  std::shared_ptr<UIView> viewReset_;
  std::shared_ptr<UILabel> labelReset_;
  std::shared_ptr<UITextField> inputOldPwTextFieldReset_;
  std::shared_ptr<UITextField> inputPwTextFieldReset_;
  std::shared_ptr<UITextField> inputAgainPwTextFieldReset_;
  std::shared_ptr<UILabel> labelErrorReset_;
  std::shared_ptr<KeyboardFoldTap> tapGesture_;
  std::shared_ptr<KXLoadingView> loadingView_;
  std::string talletId_;
  // In set mode the stored quick digest; in change mode the typed text.
  std::string oldPw_;
  std::string psdNew_;
  std::string psdNewAgain_;
  std::string errorStr_;
};

}  // namespace kelvo
