// The row of a request for help (module 6): "<name> asked me about a
// <grade><course> question" with the subject coloured, and the date. Made
// from the interface file "AtAskCell" (reuse "AtAskCellIdentifier"), held by
// its table; 67 points high. Main thread.
#pragma once

#include <memory>
#include <string>

#include "messages/cells/BaseMessageCell.h"

namespace kelvo {

class AtAskMessage;
class UILabel;

class AtAskCell : public BaseMessageCell {
 public:
  static constexpr const char* kNibName = "AtAskCell";
  static constexpr const char* kReuseIdentifier = "AtAskCellIdentifier";
  static constexpr CGFloat kHeight = 67;

  explicit AtAskCell(UITableViewCellStyle style = UITableViewCellStyle::Default, std::string reuseIdentifier = {});
  ~AtAskCell() override;
  static void registerNib();

  void setCellContentWithAtAskMessage(const AtAskMessage& message);

  // Outlets.
  std::shared_ptr<UILabel> labelContent;
  std::shared_ptr<UILabel> labelTime;
};

}  // namespace kelvo
