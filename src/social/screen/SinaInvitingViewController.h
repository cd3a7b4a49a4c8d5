// The Sina Weibo specifics of the Weibo tab: account type 2 of the social
// clients (server type 1), pages of 20 counted from 1, the Sina sign-on and
// its notifications, the prompts' texts and pictures. An authorization this
// screen asked for binds the account through the server (which stores it
// on success); any other authorization only brings the friends once an
// account is bound. Held by the friend-inviting container. Main thread.
#pragma once

#include "social/screen/WeiboInvitingViewController.h"

namespace kelvo {

class SinaInvitingViewController : public WeiboInvitingViewController {
 public:
  static constexpr const char* kName = "SinaInvitingViewController";

  SinaInvitingViewController();
  ~SinaInvitingViewController() override;
  // Registers the screen, its interface file and its row.
  static void registerClass();

  void viewDidLoad() override;

 protected:
  void initNotifications() override;
  void ssoLogin() override;
  void setTipsView() override;
  std::shared_ptr<WeiboAccount> boundAccount() const override;
  void loginSuccess(const Value& object) override;
};

}  // namespace kelvo
