// A row of the on-screen log showing one item unfolded: its whole text,
// wrapped, in the item's colour. Laid out by the interface file
// "LogUnfoldViewCell"; made and reused by the log list's table. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/Geometry.h"
#include "platform/uikit/UITableViewCell.h"

namespace kelvo {

class LogViewItem;
class UITextView;

inline constexpr const char* kCellReuseIdentifierLogUnfoldViewCell = "kCellReuseIdentifierLogUnfoldViewCell";

class LogUnfoldViewCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "LogUnfoldViewCell";

  using UITableViewCell::UITableViewCell;

  // Registers the interface file; calling it again changes nothing.
  static void registerNib();

  // The height of the item's text in the system font 14 wrapped by word at
  // 286 points (rounded up), plus 16; a null item counts as empty text.
  static CGFloat getCellHeight(const std::shared_ptr<LogViewItem>& item);

  // Shows the item's text in its colour; a null item changes nothing.
  void setLogItem(const std::shared_ptr<LogViewItem>& item);

  std::shared_ptr<UITextView> textView;
};

}  // namespace kelvo
