// The choice of how pictures load: automatic data saving off Wi-Fi, always
// data saving, or always with pictures (modes 1 to 3, rows 0 to 2). The mode
// lives in user defaults; the screen keeps only its row texts. Made from its
// interface file "ImageModeSetViewController" and pushed by the settings
// home. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/UITableView.h"
#include "shell/base/BaseViewController.h"

namespace kelvo {

class UIButton;
class UIControl;

class ImageModeSetViewController : public BaseViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate {
 public:
  static constexpr const char* kName = "ImageModeSetViewController";
  static constexpr const char* kTitle = "图片模式";
  static constexpr const char* kCellNibName = "ImageModeCell";
  static constexpr const char* kCellIdentifier = "ImageModeCellID";
  // The subviews of a row by tag: its text, its check mark, its background.
  static constexpr std::int64_t kLabelTag = 1;
  static constexpr std::int64_t kCheckTag = 2;
  static constexpr std::int64_t kBackgroundTag = 10;

  ImageModeSetViewController();
  ~ImageModeSetViewController() override;
  static void registerClass();

  void viewDidLoad() override;
  void handleBack(UIControl& sender);

  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  const std::vector<std::string>& rowTexts() const { return rowTexts_; }
  const std::shared_ptr<UITableView>& localTableView() const { return localTableView_; }
  // The interface file of a row puts the cell here while it loads.
  std::shared_ptr<UITableViewCell> localCell;

 private:
  friend struct ImageModeInterfaceBuilder;

  std::vector<std::string> rowTexts_;
  std::shared_ptr<UITableView> localTableView_;
  std::shared_ptr<UIButton> buttonBack_;
};

}  // namespace kelvo
