// The tab strip of another user's profile (questions, answers, posts): row 1
// of the profile's table, with a floating copy that the profile pins under
// its title bar once the header has scrolled away. It holds the three list
// loaders and selects exactly one at a time. From the interface file
// "OtherUserSwitchViewController"; a child of the profile screen. Main
// thread.
#pragma once

#include <memory>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class LoadOtherUserTableViewProxy;
class UIButton;
class UIControl;
class UITableViewCell;

class OtherUserSwitchViewController : public UIViewController {
 public:
  static constexpr const char* kName = "OtherUserSwitchViewController";
  static constexpr const char* kQuestionsEvent = "3801";
  static constexpr const char* kAnswersEvent = "3802";
  static constexpr const char* kCommunitiesEvent = "3803";
  static constexpr double kBarAnimation = 0.2;
  static constexpr CGFloat kStripHeight = 44;

  OtherUserSwitchViewController();
  ~OtherUserSwitchViewController() override;
  static void registerNib();

  // The questions tab; once, by the profile.
  void selectDefaultTag();
  void showQuestionsButtonOnClicked(UIControl& sender);
  void showAnswersButtonOnClicked(UIControl& sender);
  void showCommunitiesButtonOnClicked(UIControl& sender);
  // Pull-to-refresh: answers, posts, then questions reset, and the selected
  // one asks again.
  void reloadData();
  CGFloat getCellHeight();
  std::shared_ptr<UITableViewCell> getCell();

  // Companions and outlets.
  std::shared_ptr<LoadOtherUserTableViewProxy> loadQuestionsProxy, loadAnswersProxy, loadCommunitiesProxy;
  std::shared_ptr<UIView> topSwitchView;
  std::shared_ptr<UIButton> cellQuestionsButton, cellAnswersButton, cellCommunitiesButton;
  std::shared_ptr<UIButton> topQuestionsButton, topAnswersButton, topCommunitiesButton;
  std::shared_ptr<UIView> topGreenView, cellGreenView;

 private:
  enum class Tab { Questions, Answers, Communities };
  void selectTag(Tab tab);
  void changeBarPosition(CGPoint point);
};

}  // namespace kelvo
