// The signed-in user home's menu panel: the rows of the user's tasks,
// questions, answers, collections and posts, the invitation-code row shown
// only while the home screen asks for it, the expert road, the items and
// the friends. A row tap sends its operation to the delegate (the home
// screen). Held by the home screen; main thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/uikit/UIView.h"

namespace kelvo {

class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class User;
class UserOperationOptionsView;

class UserOperationOptionsViewDelegate {
 public:
  virtual ~UserOperationOptionsViewDelegate() = default;
  virtual void userOperationOptionsViewDidSelectedOperationType(UserOperationOptionsView& view, std::int64_t operation) = 0;
  // Whether the invitation-code row is offered.
  virtual bool isNeedShowInvitationCode() = 0;
};

class UserOperationOptionsView : public UIView {
 public:
  // Names its control and gesture actions for the hooks; called at start-up.
  static void registerActions();
  // The operations a row sends (5, phone binding, is never sent from here).
  enum Operation : std::int64_t {
    kMaster = 0,
    kQuestions = 1,
    kAnswers = 2,
    kItems = 3,
    kRelations = 4,
    kTasks = 6,
    kCollections = 7,
    kCommunity = 8,
    kVerificationCode = 9,
  };
  static constexpr std::int32_t kTasksMarkType = 5;
  // The reward amount the invitation row shows: what the invited user gets.
  static constexpr std::int64_t kInvitedRewardKind = 6;
  static constexpr CGFloat kRowHeight = 44;
  static constexpr CGFloat kSectionGap = 10;

  // Laid out for the screen's width with the invitation block hidden.
  static std::shared_ptr<UserOperationOptionsView> create();

  void setUserInfo(const std::shared_ptr<User>& user);
  // Shows or hides the invitation block by the delegate's answer, moving
  // blocks 2 to 4 and the panel's height by the block's height + 1.
  void initAndUpdateInvitationCodeUI();

  void onButtonMaster(UIControl& sender);
  void onButtonQuestions(UIControl& sender);
  void onButtonAnswers(UIControl& sender);
  void onButtonItems(UIControl& sender);
  void onButtonRelations(UIControl& sender);
  void onButtonTasks(UIControl& sender);
  void onButtonCollections(UIControl& sender);
  void onButtonCommunity(UIControl& sender);
  void onButtonVerificaitonCode(UIControl& sender);

  // Not retained.
  void setDelegate(const std::shared_ptr<UserOperationOptionsViewDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<User>& currentUser() const { return currentUser_; }

  // Outlets.
  std::shared_ptr<UILabel> masterTarget;
  std::shared_ptr<UIImageView> masterMask;
  std::shared_ptr<UIImageView> tasksMark;
  std::shared_ptr<UIImageView> tasksPibbetIcon;
  std::shared_ptr<UILabel> questionNumber;
  std::shared_ptr<UILabel> answerNumber;
  std::shared_ptr<UILabel> collectionNumber;
  std::shared_ptr<UILabel> communityNumber;
  std::shared_ptr<UIView> userSection1;
  std::shared_ptr<UIView> userSection2;
  std::shared_ptr<UIView> userSection3;
  std::shared_ptr<UIView> userSection4;
  std::shared_ptr<UIView> userSectionTemp;
  std::shared_ptr<UILabel> invitationCodeNumsLabel;

 private:
  void layout();
  void send(std::int64_t operation);

  std::shared_ptr<User> currentUser_;
  std::weak_ptr<UserOperationOptionsViewDelegate> delegate_;
};

}  // namespace kelvo
