// The invitation code form: the Pibbet both sides receive, the code field
// (an account number, 5 to 11 digits, checked before anything is sent) and
// the submit. An accepted code posts "VerificateInvitationCodeSucMsg" and
// closes the form; a refused one keeps it. Created per visit from the home
// menu, pushed, freed when popped; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/uikit/UITextField.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXInputViewKeyboardAdapter;
class KXLoadingView;
class KXNaviView;
class NSLayoutConstraint;
class UIControl;
class UILabel;

class VerificaitonCodeViewController : public BaseViewController, public UITextFieldDelegate {
 public:
  static constexpr const char* kName = "VerificaitonCodeViewController";
  static constexpr const char* kTitle = "填写邀请码";
  static constexpr const char* kBackText = "返回";
  static constexpr const char* kFormatError = "邀请码输入错误哦~";
  static constexpr const char* kAlertButton = "知道了";
  static constexpr const char* kVerifyingTitle = "验证中...";
  static constexpr const char* kSuccessNotification = "VerificateInvitationCodeSucMsg";
  static constexpr std::int64_t kInvitedRewardKind = 6;
  static constexpr std::int64_t kInvitorRewardKind = 4;

  explicit VerificaitonCodeViewController(std::string nibName = kName);
  ~VerificaitonCodeViewController() override;
  static void registerClass();

  void viewDidLoad() override;

  bool textFieldShouldReturn(UITextField& field) override;
  void textFieldDidEndEditing(UITextField& field) override;
  // The submit button.
  void actionVerification(UIControl& sender);

  // Outlets.
  std::shared_ptr<UIView> mainView;
  std::shared_ptr<UILabel> invitedGetPibbetLabel;
  std::shared_ptr<UILabel> invitorGetPibbetLabel;
  std::shared_ptr<UITextField> invitationCodeTextView;
  std::shared_ptr<KXNaviView> naviTitleView;
  std::shared_ptr<KXInputViewKeyboardAdapter> inputAdapter;

 private:
  void bindEventsAndHanders();
  void pageBackAction();
  void render();
  void renderNavi();
  void renderUserData();
  // The error to show for `content`; none when it is a well-formed code.
  static std::optional<std::string> isNiceInput(const std::string& content);
  void showError(const std::string& error);
  std::string getVerificationContent() const;
  void goVerification();

  std::shared_ptr<KXLoadingView> loadingView_;
};

}  // namespace kelvo
