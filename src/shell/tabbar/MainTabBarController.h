// The root screen of the main navigation controller: a tab bar controller
// whose system bar is hidden and replaced by a bar of its own, built from
// the bundle list "MainTabButtonConfig" (one dictionary per position, in
// bar order: "type" "tab" or "question", "controller" the tab screen's
// registered name, "pageID", "imageNormal", "imageHighlighted", and for
// "tab" also "title", "colorNormal", "colorHighlighted" as 0xRRGGBB). An
// entry of another type, without a screen name, or naming a screen not
// registered makes nothing, though it still counts in the width divisor.
// The second button shows the unread message count, the fourth a
// once-a-day red point, the last the new-version red point. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/UITabBarController.h"

namespace kelvo {

class MainTabBarButton;
class UIControl;
class UIView;

class MainTabBarController : public UITabBarController {
 public:
  static constexpr CGFloat kBarHeight = 67;
  static constexpr CGFloat kTabButtonHeight = 49;
  static constexpr CGFloat kQuestionButtonHeight = 60;

  MainTabBarController();
  ~MainTabBarController() override;

  // Registers the class in the screen table.
  static void registerClass();

  void viewDidLoad() override;
  // Asks for the unread counts, then recomputes the red points.
  void viewDidAppear(bool animated) override;

  // A tap on the first button with that page id; nothing when none has it.
  void gotoPage(std::int64_t pageID);
  // The page id of the button of the first tab screen of that class; -1
  // when none.
  std::int64_t pageIDWithControllerName(const std::string& className) const;
  // The first tab screen of that class; null when none.
  std::shared_ptr<UIViewController> getTabViewControllerByName(const std::string& className) const;

  // The fourth button's daily point and the last button's version point.
  void updateRedPointState();
  // The second button's badge := the total unread count.
  void handleUpdateMessageCount();

  // The tab buttons' actions; `sender` is the button tapped.
  void onClickButtonTab(UIControl& sender);
  void onClickButtonQuestion(UIControl& sender);

  const std::shared_ptr<UIView>& tabBarView() const { return tabBarView_; }
  const std::vector<std::shared_ptr<MainTabBarButton>>& tabBarButtons() const { return tabBarButtons_; }
  std::shared_ptr<MainTabBarButton> selectedButton() const { return selectedButton_.lock(); }

 private:
  void initializeBottomTabBar();
  void initializeTabBarAndControllers(const Value& config);
  void selectButton(const std::shared_ptr<MainTabBarButton>& button);

  std::shared_ptr<UIView> tabBarView_;
  std::vector<std::shared_ptr<MainTabBarButton>> tabBarButtons_;
  std::weak_ptr<MainTabBarButton> selectedButton_;
  std::vector<ObserverToken> observers_;
};

}  // namespace kelvo
