// The invite code tab of the friend-inviting container: the user's invite
// code (the account number), the Pibbet rewards for sharing it and for
// friends who enter it, and five buttons that share it through a share
// handler fed by InviteCodeShareDataSource. Made from its interface file
// "InviteCodeViewController" and held by the container. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "shell/base/BaseViewController.h"
#include "social/screen/FriendInvitingPage.h"

namespace kelvo {

class InviteCodeShareDataSource;
class SoftwareShareHandler;
class UIControl;
class UILabel;

class InviteCodeViewController : public BaseViewController, public FriendInvitingPage {
 public:
  static constexpr const char* kName = "InviteCodeViewController";
  // Reward kinds of the unified settings' numbers.
  static constexpr std::int64_t kShareRewardKind = 7;
  static constexpr std::int64_t kCodeRewardKind = 4;
  static constexpr std::int64_t kCodeRewardMaxKind = 5;

  InviteCodeViewController();
  ~InviteCodeViewController() override;
  static void registerClass();

  // Not retained: the container.

  // Filled once, when the view loads.
  std::shared_ptr<UILabel> labelMyInviteCode;
  std::shared_ptr<UILabel> labelInviteReward;
  std::shared_ptr<UILabel> labelMaxReward;
  // Made by the interface file.
  std::shared_ptr<InviteCodeShareDataSource> shareDataSource;

  const std::shared_ptr<SoftwareShareHandler>& shareHandler() const { return shareHandler_; }

  void viewDidLoad() override;

  // Share types 0, 1, 3, 4 and 6 to the handler.
  void shareWeChatButtonOnClicked(UIControl& sender);
  void shareSinaWeiboButtonOnClicked(UIControl& sender);
  void shareQQButtonOnClicked(UIControl& sender);
  void shareFriendCircleButtonOnClicked(UIControl& sender);
  void shareQZoneButtonOnClicked(UIControl& sender);

 private:
  void updateLabels();
  void setShareBlock();

  std::shared_ptr<SoftwareShareHandler> shareHandler_;
};

}  // namespace kelvo
