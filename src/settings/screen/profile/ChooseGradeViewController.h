// The school stage and grade lists of the school and grade flow: a stage
// list (primary, junior high, senior high, in that order) and, pushed as a
// new instance, the grade list of one stage; a grade opens the school
// chooser with its number. It saves nothing. In the guided set-up (after a
// location was saved) going back from the stage list returns straight to
// the personal info screen with that location. Made from its interface file
// "ChooseGradeViewController" and pushed. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class UIButton;
class UIControl;
class UILabel;
class User;
class UserExInfo;

class ChooseGradeViewController : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
 public:
  static constexpr const char* kName = "ChooseGradeViewController";
  static constexpr const char* kTitle = "年级";
  static constexpr int kStageList = 0;
  static constexpr int kGradeList = 1;

  ChooseGradeViewController();
  ~ChooseGradeViewController() override;
  static void registerClass();

  void viewDidLoad() override;

  // Set before pushing.
  int chooseGradeType = kStageList;
  std::optional<std::string> gradeName;  // the stage of a grade list
  std::shared_ptr<UserExInfo> userExInfo;
  std::shared_ptr<User> currentUser;
  bool isNormalIn = true;

  // The row names of this level.
  std::vector<std::string> rows() const;

  void handleBack(UIControl& sender);

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // Outlets.
  const std::shared_ptr<UITableView>& myTableView() const { return myTableView_; }
  const std::shared_ptr<UIButton>& buttonBack() const { return buttonBack_; }
  const std::shared_ptr<UILabel>& labelTitle() const { return labelTitle_; }

 private:
  friend struct ChooseGradeInterfaceBuilder;

  std::shared_ptr<UITableView> myTableView_;
  std::shared_ptr<UIButton> buttonBack_;
  std::shared_ptr<UILabel> labelTitle_;
};

}  // namespace kelvo
