// The first screen of the login flow when the phone holds both an ordinary
// and a quick login record (an earlier release kept two accounts; this one
// keeps one). It shows both accounts with their numbers, names and head
// pictures; the user picks one, confirms that the other account's stored
// data goes, and goes on to the login screen or the quick login. Made from
// its interface file "LoginChooseViewController" (built in code). Main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "account/user/UserServiceDelegates.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class KXImageView;
class KXScrollView;
class UIButton;
class UIControl;
class UILabel;
class UIView;

class LoginChooseViewController : public BaseViewController, public GetInfoByTalletIDDelegate {
 public:
  static constexpr const char* kTitle = "选择账号登录";
  static constexpr const char* kDefaultHead = "image_user_choose_default";
  static constexpr std::int64_t kChooseOrdinaryTag = 3331;
  static constexpr std::int64_t kChooseQuickTag = 3332;
  static constexpr const char* kTips =
      "您在旧版Kelvo中保存着两个账号，请选择一个常用的账号登录。\n"
      "为了您的账号安全，Kelvo将只保留一个登录账号的信息，如有需要，请自行记下另一个账号的Tallet号信息，并妥善保存。";
  static constexpr const char* kChooseAlertTitle =
      "登录之后另一个帐号和密码的信息将被删除，请确保您已经记下另一个帐号的Tallet号和密码信息。"
      "确定要登录并删除其他帐号信息吗？";

  LoginChooseViewController();
  ~LoginChooseViewController() override;
  // Registers the screen and its interface file.
  static void registerClass();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // Actions.
  void actionButtonLogin1(UIControl& sender);
  void actionButtonLogin2(UIControl& sender);
  void back(UIControl& sender);
  // The confirmation for 3331 (the ordinary account) or 3332 (the quick one).
  void showChooseAlertWithTag(std::int64_t tag);

  // GetInfoByTalletIDDelegate.
  void didGetInfoByTalletIDSuccess(const std::shared_ptr<User>& user) override;
  void didGetInfoByTalletIDFail(const UserServiceResult& result, const std::string& talletId) override;

  // Outlets: row 1 the ordinary account, row 2 the quick one.
  const std::shared_ptr<KXImageView>& imageViewHead1() const { return imageViewHead1_; }
  const std::shared_ptr<UILabel>& labelName1() const { return labelName1_; }
  const std::shared_ptr<UILabel>& labelTalletID1() const { return labelTalletID1_; }
  const std::shared_ptr<UILabel>& labelPassword1() const { return labelPassword1_; }
  const std::shared_ptr<KXImageView>& imageViewHead2() const { return imageViewHead2_; }
  const std::shared_ptr<UILabel>& labelName2() const { return labelName2_; }
  const std::shared_ptr<UILabel>& labelTalletID2() const { return labelTalletID2_; }
  const std::shared_ptr<UILabel>& labelPassword2() const { return labelPassword2_; }
  const std::shared_ptr<UILabel>& labelTips() const { return labelTips_; }
  const std::shared_ptr<UIButton>& buttonLogin1() const { return buttonLogin1_; }
  const std::shared_ptr<UIButton>& buttonLogin2() const { return buttonLogin2_; }

 private:
  friend struct LoginChooseInterfaceBuilder;
  void requestNormalUserInfo();
  void requestQuickUserInfo();
  void fillRow(const User& user, UILabel& name, KXImageView& head);

  std::shared_ptr<KXScrollView> scrollView_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<KXImageView> imageViewHead1_;
  std::shared_ptr<UILabel> labelName1_;
  std::shared_ptr<UILabel> labelTalletID1_;
  std::shared_ptr<UILabel> labelPassword1_;
  std::shared_ptr<KXImageView> imageViewHead2_;
  std::shared_ptr<UILabel> labelName2_;
  std::shared_ptr<UILabel> labelTalletID2_;
  std::shared_ptr<UILabel> labelPassword2_;
  std::shared_ptr<UILabel> labelTips_;
  std::shared_ptr<UIButton> buttonLogin1_;
  std::shared_ptr<UIButton> buttonLogin2_;
  std::string talletIDNormal_;
  std::string talletIDQuick_;
  bool lookingUp_ = false;
  bool quickLookedUp_ = false;
};

}  // namespace kelvo
