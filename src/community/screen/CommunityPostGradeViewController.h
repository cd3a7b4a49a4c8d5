// The post composer's board and grade picker: a theme button, which the
// composer places in its own content, names the choice; touching it rolls a
// panel of the boards down over the composer. The study board (2) opens a
// list of grades beside the boards and is chosen only together with a grade;
// any other board is chosen at once. A child screen of the composer, from
// the interface file "CommunityPostGradeViewController". Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "community/screen/CommunityGradeProvider.h"
#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class CommunityBlock;
class NSLayoutConstraint;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UIImageView;

class CommunityPostGradeViewController : public BaseViewController,
                                         public UITableViewDataSource,
                                         public UITableViewDelegate,
                                         public CommunityGradeProviderDelegate {
 public:
  static constexpr const char* kName = "CommunityPostGradeViewController";
  static constexpr const char* kBlockCellIdentifier = "CommunityPostBlockSelectingCell";
  static constexpr const char* kDismissKeyboardNotification = "DismissPostKeyboard";
  static constexpr std::int64_t kStudyBlock = 2;
  static constexpr CGFloat kBlockRowHeight = 40;
  static constexpr CGFloat kPanelTop = 74;
  static constexpr CGFloat kListMargin = 10;
  static constexpr double kRollSeconds = 0.3;
  static constexpr double kGradeListSeconds = 0.15;

  CommunityPostGradeViewController();
  ~CommunityPostGradeViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  std::int64_t selectedGradeID() const { return gradeProvider ? gradeProvider->selectedGradeID() : -1; }
  void setSelectedGradeID(std::int64_t gradeID) {
    if (gradeProvider) gradeProvider->setSelectedGradeID(gradeID);
  }
  std::int64_t selectedBlockID() const { return selectedBlockID_; }
  // Restores a draft's choice; board -1 leaves the titles as they are.
  void updateButtonTitleWithBlockId(std::int64_t blockId, std::int64_t gradeId);
  // "board grade", or the board alone without a grade name.
  void updateButtonTitleWithBlockName(const std::optional<std::string>& blockName,
                                      const std::optional<std::string>& gradeName);

  void onButtonBefore(UIControl& sender);
  void onButtonAfter(UIControl& sender);
  void onTapBackground(UIGestureRecognizer& recognizer);
  void rollDownAnimate();
  void rollUpAnimate();
  void showSecondLevelAnimate();
  void dismissSecondLevelAnimate();

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void communityGradeProviderDidSelectGrade(CommunityGradeProvider& provider, const std::string& gradeName) override;

  const std::vector<std::shared_ptr<CommunityBlock>>& allBlocks() const { return allBlocks_; }

  // Outlets.
  std::shared_ptr<UIButton> button, buttonAfter;
  std::shared_ptr<UIImageView> imageViewArrow, imageViewScrollBackground, imageViewArrowAnimation,
      imageViewSecondViewBackground;
  std::shared_ptr<UIView> viewBackground, viewSecondLevel;
  std::shared_ptr<UITableView> tableViewFirstLevel, tableViewSecondLevel;
  std::shared_ptr<NSLayoutConstraint> constraintScrollHeight, constraintTop, constraintFirstLevelTrailingToSuperView;
  std::shared_ptr<CommunityGradeProvider> gradeProvider;

 private:
  std::shared_ptr<CommunityPostGradeViewController> self() {
    return sharedFromThisAs<CommunityPostGradeViewController>();
  }
  std::optional<std::string> blockName(std::int64_t blockId) const;
  // The position of the board in allBlocks, or nullopt.
  std::optional<std::size_t> positionOfBlock(std::int64_t blockId) const;
  void deselectBlockRow(std::optional<std::size_t> position);
  CGFloat listHeight() const;

  std::vector<std::shared_ptr<CommunityBlock>> allBlocks_;
  std::int64_t selectedBlockID_ = -1;
};

}  // namespace kelvo
