// The discover tab: entries into the community, the store, the
// leaderboards, the daily practice, friend inviting, recommended apps, the
// daily feed and the current activity. Each entry logs its analytics event
// (some logged-out presses also one 2 s later on the main queue, whatever
// happens meanwhile) and pushes its screen on the tab bar's navigation
// controller; inviting while logged out presents the login flow instead.
// Red marks show news until the user has been there: the daily feed and
// the practice once per server day, the store and the invite once for all,
// the activity while it is new or the first-login flag is set. Marks are
// recomputed on every appearance and on "finding$updateMark" and
// "ActivityManagerDidGetActivity". Made from its interface file
// "FindingViewController" by the tab bar; lives as long as the tab bar.
// Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/base/BaseViewController.h"
#include "shell/base/login/LoginNavigationControllerDelegate.h"

namespace kelvo {

class NSLayoutConstraint;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;
class UINavigationController;
class UIView;

class FindingViewController : public BaseViewController, public LoginNavigationControllerDelegate {
 public:
  // Tips kept once for all (TipsEventManager) and daily marks (DailyMarkManager).
  static constexpr int kStoreTip = 17;
  static constexpr int kInviteTip = 20;
  static constexpr int kDailyMark = 1;
  static constexpr int kPracticeMark = 2;
  // Right spacing of the activity name, with and without a mark beside it.
  static constexpr double kActivityNameSpacingWithMark = 25;
  static constexpr double kActivityNameSpacing = 10;
  static constexpr double kDelayedEventSeconds = 2;

  FindingViewController();
  ~FindingViewController() override;
  // Registers the screen and its interface file.
  static void registerClass();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  // Entry actions.
  void onButtonCommunity(UIControl& sender);
  void onButtonStore(UIControl& sender);
  void onButtonRanking(UIControl& sender);
  void onButtonPractice(UIControl& sender);
  void onButtonInvite(UIControl& sender);
  void onButtonRecommend(UIControl& sender);
  void onButtonDaily(UIControl& sender);
  void onButtonActivity(UIControl& sender);

  void updateRedMark();
  void updateActivityState();
  void setActivityState(bool isNew, const std::shared_ptr<UIImageView>& newTip);
  void presentLoginNavigation();
  void loginNavigationControllerWillDismiss(LoginNavigationController& controller) override;

  // Outlets, set by the interface file.
  std::shared_ptr<UIImageView> imageNew;
  std::shared_ptr<UIImageView> imageNewIQ;
  std::shared_ptr<UIImageView> imageNewDaily;
  std::shared_ptr<UIImageView> imageNewInvite;
  std::shared_ptr<UIImageView> imageStoreRedMark;
  std::shared_ptr<UILabel> labelNewestActivityName;
  std::shared_ptr<UIView> viewRecommend;
  std::shared_ptr<NSLayoutConstraint> constraintTitleTop;
  std::shared_ptr<NSLayoutConstraint> constraintLabelRight;
  std::shared_ptr<UIButton> buttonLastButton;
  std::shared_ptr<UIView> viewContainer;

 private:
  void initNotification();
  void handleAppRecommendState(bool show);
  void resetNewestActivityNameLabelFrame(bool isNew);
  std::shared_ptr<UINavigationController> tabNavigationController() const;
  void push(const std::shared_ptr<UIViewController>& screen);
  void pushScreenNamed(const std::string& name);
  // Logs `eventId` now and, when logged out, `loggedOutEventId` 2 s later.
  static void logEvent(const char* eventId, const char* loggedOutEventId = nullptr);
};

}  // namespace kelvo
