// The expanded view of the on-screen log window: the filter field, the list
// of matching items (a tapped row opens in full, tapped again it folds), the
// follow-the-newest lock, fold and clear buttons, and an icon that closes the
// window on a triple tap. Laid out by the interface file named after the
// class; held by LogUtil, its view in the log window. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UIViewController.h"

namespace kelvo {

class LogFoldViewController;
class LogViewItem;
class UIButton;
class UIControl;

class LogUnfoldViewController : public UIViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate,
                                public UITextFieldDelegate,
                                public UIGestureRecognizerDelegate {
 public:
  static constexpr const char* kNibName = "LogUnfoldViewController";

  // Registers the interface files of this view, of its two cells and of the
  // folded handle, and declares the gesture actions of both views to the
  // hook registry; calling it again changes nothing. The constructor calls
  // it.
  static void registerNibs();

  LogUnfoldViewController();
  ~LogUnfoldViewController() override;

  // Follows the filter field's changes and the list's changes; the table
  // stays empty until the first of either.
  void viewDidLoad() override;

  void onLogViewDataSetChange();
  void textFieldDidChange();
  // Shows the items matching the filter; with the lock on and two or more
  // items shown, scrolls the last one to the bottom (animated).
  void updateTableView();

  // One section, one row per item shown: unfolded items in full, the others
  // on one line.
  std::int64_t tableViewNumberOfRowsInSection(UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) override;
  CGFloat tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  // Folds or unfolds the item.
  void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // Shrinks the window to the folded handle (keeping its right edge) and
  // puts the handle over this view.
  void clickedButtonFold(UIControl& sender);
  // Turns following the newest item on or off.
  void clickedButtonLock(UIControl& sender);
  // Empties the log list.
  void clickedButtonClear(UIControl& sender);
  // Ends editing of the filter field.
  void tapBackground(UIGestureRecognizer& recognizer);
  // Hides the log window.
  void tripleTapIcon(UIGestureRecognizer& recognizer);

  using UIGestureRecognizerDelegate::gestureRecognizer;
  // Refuses touches on a row's content so that taps on rows reach the
  // table instead of the background recogniser.
  bool gestureRecognizer(UIGestureRecognizer& recognizer, UITouch& touch) override;

  // Outlets.
  // Selected: follow the newest item.
  std::shared_ptr<UIButton> buttonLock;
  std::shared_ptr<UITableView> tableView;
  // The filter.
  std::shared_ptr<UITextField> textField;

  // The items shown, in list order.
  std::vector<std::shared_ptr<LogViewItem>> dataSource;
  // The folded handle, made anew at each folding.
  std::shared_ptr<LogFoldViewController> logFoldViewController;
};

}  // namespace kelvo
