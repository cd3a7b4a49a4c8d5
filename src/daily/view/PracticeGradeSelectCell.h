// A plain row of a grade drop-down: black centred 15-point text on a clear
// background that turns light grey while the row is highlighted or
// selected. The practice grade drop-down and the post board picker use it.
// Held by its table; main thread.
#pragma once

#include <string>

#include "kit/control/KXTableViewCell.h"
#include "platform/uikit/UIColor.h"

namespace kelvo {

class PracticeGradeSelectCell : public KXTableViewCell {
 public:
  explicit PracticeGradeSelectCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                   std::string reuseIdentifier = {});
  ~PracticeGradeSelectCell() override;
  static std::shared_ptr<PracticeGradeSelectCell> create(const std::string& reuseIdentifier) {
    return make<PracticeGradeSelectCell>(CGRectMake(0, 0, kDefaultWidth, kDefaultHeight), UITableViewCellStyle::Default,
                                         reuseIdentifier);
  }

  // #EBEFF1.
  static UIColor highlightColor();

  void setSelected(bool selected, bool animated = false) override;
  void setHighlighted(bool highlighted, bool animated = false) override;

 protected:
  void initWithFrame(CGRect frame) override;

 private:
  void showPressed(bool pressed);
};

}  // namespace kelvo
