// The fixed list of ten questions with their answers: each question is a
// foldable section header, and opening one answer folds the one opened
// before, so at most one shows. Every visit starts folded. Made from its
// interface file "HelpViewController" and pushed by the settings home, the
// feedback screen and the page command that opens help. Main thread.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/uikit/UITableView.h"
#include "settings/screen/help/TableHeaderView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class UIButton;
class UIControl;
class UILabel;

class HelpViewController : public BaseViewController,
                           public UITableViewDataSource,
                           public UITableViewDelegate,
                           public TableHeaderViewDelegate {
 public:
  static constexpr const char* kName = "HelpViewController";
  static constexpr const char* kTitle = "帮助";
  static constexpr std::size_t kSectionCount = 10;
  static constexpr CGFloat kHeaderHeight = 45;
  static const std::array<const char*, kSectionCount> kSectionTitles;

  HelpViewController();
  ~HelpViewController() override;
  // Registers the screen and its interface file.
  static void registerClass();

  void viewDidLoad() override;
  void handleBack(UIControl& sender);

  std::int64_t numberOfSectionsInTableView(UITableView& tableView) override;
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForHeaderInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& tableView, std::int64_t section) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  bool tableHeaderViewIsOpen(TableHeaderView& header) override;
  void tableHeaderViewOpenSection(TableHeaderView& header, std::int64_t section) override;
  void tableHeaderViewCloseSection(TableHeaderView& header, std::int64_t section) override;

  bool isOpen(std::size_t section) const { return open_.at(section); }
  std::int64_t lastOpenedSection() const { return lastOpened_; }
  const std::shared_ptr<UITableView>& myTableView() const { return myTableView_; }
  const std::shared_ptr<TableHeaderView>& header(std::size_t section) const { return headers_.at(section); }
  const std::shared_ptr<UILabel>& labelStoreQuestion() const { return labelStoreQuestion_; }
  const std::shared_ptr<UILabel>& labelPibbet() const { return labelPibbet_; }

 private:
  friend struct HelpInterfaceBuilder;
  void initData();

  std::shared_ptr<UITableView> myTableView_;
  std::shared_ptr<UIButton> buttonBack_;
  // The answer cells in section order.
  std::array<std::shared_ptr<UITableViewCell>, kSectionCount> answerCells_;
  std::shared_ptr<UILabel> labelStoreQuestion_;
  std::shared_ptr<UILabel> labelPibbet_;
  std::array<bool, kSectionCount> open_{};
  std::array<CGFloat, kSectionCount> cellHeights_{};
  std::array<std::shared_ptr<TableHeaderView>, kSectionCount> headers_;
  std::int64_t lastOpened_ = -1;
};

}  // namespace kelvo
