// A row of the on-screen log showing one item folded: its text on one line
// in the item's colour. Laid out by the interface file "LogFoldViewCell";
// made and reused by the log list's table. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class LogViewItem;
class UILabel;

inline constexpr const char* kCellReuseIdentifierLogFoldViewCell = "kCellReuseIdentifierLogFoldViewCell";

class LogFoldViewCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "LogFoldViewCell";

  using UITableViewCell::UITableViewCell;

  // Registers the interface file; calling it again changes nothing.
  static void registerNib();

  // Every folded row is as tall as one line of the system font 17 (rounded
  // up) plus 10 points, whatever the item.
  static CGFloat getCellHeight(const std::shared_ptr<LogViewItem>& item);

  // Shows the item's text in its colour; a null item (or a cell without its
  // label) changes nothing.
  void setLogItem(const std::shared_ptr<LogViewItem>& item);

  std::shared_ptr<UILabel> labelContent;
};

}  // namespace kelvo
